// The keys a touch screen lacks, typed into the stage as the keyboard would.
import { element } from './elements.js';
import { inGraphics } from './text-screen.js';

const EscapeConfirmMs = 3000;

const stage = element('stage', HTMLDivElement);
const keys = element('keys', HTMLDivElement);
const cursorKeys = element('cursor-keys', HTMLDivElement);
const escapeKey = element('escape', HTMLButtonElement);
const escapeAsk = element('escape-ask', HTMLSpanElement);

/** @type {string | null} the control chosen on the first screen: F1 keyboard, F2 mouse */
let controlChosen = null;
let escapeTimer = 0;
let escapeHeld = false; // confirmed, waiting for the game to take a key
let boardWaiting = false; // a pick waits for a choice: the game takes keys

/** Keyboard control (F1) is played by touch with the cursor keys and RETURN. @param {string | null} key */
export function chooseControl(key) {
  controlChosen = key;
  cursorKeys.hidden = key !== 'F1';
}

/** The control chosen on the first screen (F1 keyboard, F2 mouse), or null before. */
export function controlMode() {
  return controlChosen;
}

/** @param {string} code @param {string} key */
function typeKey(code, key) {
  const init = { code, key, bubbles: true, cancelable: true };
  stage.dispatchEvent(new KeyboardEvent('keydown', init));
  stage.dispatchEvent(new KeyboardEvent('keyup', init));
}

function disarmEscape() {
  clearTimeout(escapeTimer);
  escapeTimer = 0;
  escapeHeld = false;
  escapeAsk.textContent = '';
}

// The game takes keys again once its board waits for a choice: a held ESC goes then.
function sendHeldEscape() {
  if (!escapeHeld) return;
  disarmEscape();
  setTimeout(() => typeKey('Escape', 'Escape'), 0); // once the pick has begun
}

/** Whether the board waits for a choice, as the program tells. @param {boolean} waiting */
export function choicesWait(waiting) {
  boardWaiting = waiting;
  if (waiting) sendHeldEscape();
}

// ESC quits the game: a tap asks first, a second tap within 3 s sends it,
// held through a result's pause until the next choice.
function escapeTapped() {
  if (escapeHeld) return;
  if (!inGraphics()) {
    disarmEscape();
    typeKey('Escape', 'Escape');
    return;
  }
  if (escapeTimer) {
    clearTimeout(escapeTimer);
    escapeTimer = 0;
    escapeHeld = true;
    if (boardWaiting) sendHeldEscape();
    return;
  }
  escapeAsk.textContent = 'Tap ESC again to quit';
  escapeTimer = setTimeout(disarmEscape, EscapeConfirmMs);
}

export function offerKeys() {
  const touchFirst = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  if (touchFirst || navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) keys.hidden = false;
  if (touchFirst) {
    element('key-f1', HTMLButtonElement).textContent = 'F1 Keys';
    element('key-f2', HTMLButtonElement).textContent = 'F2 Touch';
  }
  stage.addEventListener('keydown', (event) => {
    if (controlChosen === null && inGraphics() && (event.code === 'F1' || event.code === 'F2'))
      chooseControl(event.code);
  });
  for (const button of keys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault()); // the stage keeps the focus
    button.addEventListener('click', () => {
      if (button === escapeKey) escapeTapped();
      else typeKey(button.dataset.code || '', button.dataset.key || '');
    });
  }
}
