// The message line: what the program writes in text mode (its warnings, an
// error, the closing text's first lines), in type a phone can read.
import { element } from './elements.js';
import { textSinceGraphics, write } from './text-screen.js';

const messageLine = element('message', HTMLParagraphElement);

let warnings = ''; // standard error: the program's warnings and what to do

/** Shows the text until the next message or run; an empty one hides the line. @param {string} text */
export function showMessage(text) {
  messageLine.textContent = text;
  messageLine.hidden = text === '';
}

/** A run begins: no message, no warning kept. */
export function clearMessages() {
  warnings = '';
  showMessage('');
}

/** One byte of standard error: on the text screen, and kept for the message line. @param {number | null | undefined} byte */
export function writeWarning(byte) {
  write(byte);
  if (byte !== null && byte !== undefined) warnings += String.fromCharCode(byte & 0xFF);
}

// A quiz whose files are not whole (a slide file cut short, an info file of
// the wrong size) still plays: the program warns, and the page says what to do.
export function showWarnings() {
  const text = warnings.trim();
  if (!text) return;
  showMessage(text + '\nThe quiz plays, but its files are not whole, so some slides may show black and ' +
              'some notes may be missing. Open the slide file and its info file again, or make the quiz anew ' +
              'with lumora-slides.');
}

/** The program ended in text mode: its first lines there (an error, the closing text), then its warnings. */
export function showLastText() {
  const lines = textSinceGraphics().split('\n').map((line) => line.trim()).filter((line) => line);
  const first = lines.slice(0, 3).join('\n');
  const extra = warnings.trim();
  showMessage(extra && !first.includes(extra) ? first + '\n' + extra : first);
}
