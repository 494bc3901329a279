// The text screen in the picture's place: the program's bytes as they come,
// the latest 25 rows in view.
import { element } from './elements.js';

const consoleBox = element('console', HTMLPreElement);
const stage = element('stage', HTMLDivElement);

let consoleText = consoleBox.textContent || ''; // "Loading..." until the program starts
let clearedUpTo = 0; // the text mode set after graphics clears the screen, not the console's text
let loadingShown = true;
let consoleDirty = false;

function showConsole() {
  consoleDirty = false;
  if (clearedUpTo > 0) {
    const cleared = document.createElement('span');
    cleared.hidden = true;
    cleared.textContent = consoleText.slice(0, clearedUpTo);
    consoleBox.replaceChildren(cleared, consoleText.slice(clearedUpTo));
  } else {
    consoleBox.textContent = consoleText;
  }
  consoleBox.scrollTop = consoleBox.scrollHeight;
}

function changed() {
  if (consoleDirty) return;
  consoleDirty = true;
  queueMicrotask(showConsole);
}

/** @param {string} [text] what the screen shows until the program writes */
export function clearConsole(text = '') {
  consoleText = text;
  clearedUpTo = 0;
  loadingShown = text !== '';
  changed();
}

/** One byte the program wrote, in its own code page. @param {number | null | undefined} byte */
export function write(byte) {
  if (byte === null || byte === undefined) return;
  consoleText += String.fromCharCode(byte & 0xFF);
  changed();
}

/** The page's own lines, in the user's own characters. @param {string} line */
export function say(line) {
  if (loadingShown) clearConsole();
  consoleText += line + '\n';
  changed();
}

/** What the program wrote since it last left its graphics (or since it began). */
export function textSinceGraphics() {
  return consoleText.slice(clearedUpTo);
}

/** True once the program's graphics show in place of the text screen. */
export function inGraphics() {
  return stage.classList.contains('graphics');
}

/** @param {boolean} graphics */
export function showGraphics(graphics) {
  if (!graphics && inGraphics()) {
    clearedUpTo = consoleText.length;
    changed();
  }
  stage.classList.toggle('graphics', graphics);
}
