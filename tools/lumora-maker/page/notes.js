// The page's messages: what was refused, saved or opened, one line each.

const notes = /** @type {HTMLElement} */ (document.getElementById('notes'));

/** The messages, in place of those shown. @param {string[]} lines */
export function note(lines) {
  notes.replaceChildren(...lines.map((line) => Object.assign(document.createElement('p'), { textContent: line })));
}

/** One more message. @param {string} line */
export function addNote(line) {
  notes.append(Object.assign(document.createElement('p'), { textContent: line }));
}
