// The page's messages: what was refused, saved or opened, one line each.

const notes = /** @type {HTMLElement} */ (document.getElementById('notes'));

/** A message's own line. @param {string} line */
const lineOf = (line) => Object.assign(document.createElement('p'), { textContent: line });

/** The messages, in place of those shown. @param {string[]} lines */
export function note(lines) {
  notes.replaceChildren(...lines.map(lineOf));
}

/**
 * A message about the page itself rather than the last thing done: said
 * again in its own place, not added each time.
 * @param {string} about @param {string} line
 */
export function standingNote(about, line) {
  const said = notes.querySelector(`p[data-about="${about}"]`);
  if (said) { said.textContent = line; return; }
  const shown = lineOf(line);
  shown.dataset.about = about;
  notes.append(shown);
}

/** One more message. @param {string} line */
export function addNote(line) {
  notes.append(lineOf(line));
}
