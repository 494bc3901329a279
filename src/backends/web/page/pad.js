// The answer pad: the board's choices as buttons a thumb can hit, in touch
// control on a touch screen. A tap on the pad is a tap on the canvas at that
// board button's middle, through the game's own touch input: the arrow moves
// there, then the button goes down and up, as a tap there would.
import { element } from './elements.js';
import { controlMode, choicesWait } from './keys.js';
import { fitStage } from './layout.js';

/**
 * A choice of the board, as the program gives it.
 * @typedef {object} BoardChoice
 * @property {string} name
 * @property {number} x its middle's screen pixel
 * @property {number} y
 */

const app = element('app', HTMLElement);
const canvas = element('screen', HTMLCanvasElement);
const pad = element('pad', HTMLDivElement);

const coarsePointer = matchMedia('(pointer: coarse)');
/** @type {BoardChoice[]} */
let choices = [];
let padNames = '';
let touches = 0;

// The input counts whole CSS pixels from the canvas's corner: the first whole
// one inside the screen pixel, and its middle.
/** @param {number} pixel @param {number} cssSize @param {number} pixels */
const within = (pixel, cssSize, pixels) => Math.ceil((pixel * cssSize) / pixels) + 0.5;

/** @param {BoardChoice} choice */
function tapBoard(choice) {
  const box = canvas.getBoundingClientRect();
  const clientX = box.left + within(choice.x, box.width, canvas.width);
  const clientY = box.top + within(choice.y, box.height, canvas.height);
  const touch = new Touch({ identifier: ++touches, target: canvas, clientX, clientY,
                            pageX: clientX + scrollX, pageY: clientY + scrollY });
  /** @param {string} type @param {Touch[]} touching */
  const send = (type, touching) => canvas.dispatchEvent(new TouchEvent(type, {
    bubbles: true, cancelable: true, touches: touching, targetTouches: touching, changedTouches: [touch] }));
  send('touchstart', [touch]);
  send('touchend', []);
}

/** Only the pad and ESC beside the picture, which is sized again for it. @param {boolean} padded */
function setPadded(padded) {
  if (app.classList.contains('padded') === padded) return;
  app.classList.toggle('padded', padded);
  fitStage();
}

/** The board's choices while a pick waits for one; none while it does not. @param {BoardChoice[]} list */
export function showChoices(list) {
  choices = list;
  const shown = list.length > 0 && controlMode() === 'F2' && coarsePointer.matches && typeof Touch === 'function';
  const names = list.map((choice) => choice.name).join('\n');
  if (shown && names !== padNames) {
    padNames = names;
    pad.replaceChildren(...list.map((choice, index) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = choice.name;
      button.addEventListener('pointerdown', (event) => event.preventDefault()); // the stage keeps the focus
      button.addEventListener('click', () => { if (choices.length) tapBoard(choices[index]); });
      return button;
    }));
  }
  pad.hidden = !shown;
  pad.classList.toggle('few', list.length <= 4); // the menu's and the score screen's, wider
  // A turn's names (and, on a screen on its side, the menu's buttons too) take
  // the room beside the picture, kept through the pauses so it holds still.
  const landscape = app.clientWidth > app.clientHeight;
  if (list.length) setPadded(shown && (list.length > 4 || (landscape && list.length > 1)));
  choicesWait(list.length > 0);
}

/** The program left its graphics: no board, and the page's buttons back beside the picture. */
export function hideChoices() {
  showChoices([]);
  setPadded(false);
}
