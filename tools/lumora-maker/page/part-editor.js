// The part of a card's picture its slide keeps: the picture turned by
// quarter turns, and a frame of the slide window's shape over it, moved by
// dragging or the arrow keys and sized by pinch, the wheel, + and - or the
// buttons. What is chosen goes to the module as the manifest's "turn" and
// "crop" would, in the turned picture's pixels.
import { movedFrame, sizedFrame, turnedSize, wholeFrame } from './part-geometry.js';

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const dialog = /** @type {HTMLDialogElement} */ ($('part-editor'));
const canvas = /** @type {HTMLCanvasElement} */ ($('part-picture'));
const frameBox = $('part-frame'), status = $('part-status'), heading = $('part-title');

/** @typedef {import('./slide-job.js').Part} Part */
/**
 * @typedef {object} Editing
 * @property {ImageBitmap} bitmap the picture, upright, at most the view's size
 * @property {number} width the picture's own, upright
 * @property {number} height
 * @property {number} turn
 * @property {number[]} frame [x, y, width, height] of the turned picture
 * @property {boolean} whole no crop: the fit decides
 * @property {(part: Part) => void} done
 */
/** @type {Editing | null} */
let editing = null;

/** The turned picture's pixels to the canvas's CSS pixels. */
function scale() {
  if (!editing) return 1;
  const [w] = turnedSize(editing.width, editing.height, editing.turn);
  return canvas.getBoundingClientRect().width / w;
}

function draw() {
  if (!editing) return;
  const { bitmap, turn } = editing;
  const [w, h] = turnedSize(bitmap.width, bitmap.height, turn);
  canvas.width = w, canvas.height = h;
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.translate(w / 2, h / 2);
  context.rotate(turn * Math.PI / 180);
  context.drawImage(bitmap, -bitmap.width / 2, -bitmap.height / 2);
  place();
}

/** The frame where it stands, and its words for a screen reader. */
function place() {
  if (!editing) return;
  const [x, y, w, h] = editing.frame, s = scale();
  const view = canvas.getBoundingClientRect(), box = /** @type {HTMLElement} */ (canvas.parentElement).getBoundingClientRect();
  Object.assign(frameBox.style, { left: `${view.left - box.left + x * s}px`, top: `${view.top - box.top + y * s}px`,
                                  width: `${w * s}px`, height: `${h * s}px` });
  frameBox.classList.toggle('whole', editing.whole);
  frameBox.dataset.crop = editing.whole ? '' : editing.frame.join(' ');
  const [pw, ph] = turnedSize(editing.width, editing.height, editing.turn);
  status.textContent = (editing.turn ? `Turned ${editing.turn}°. ` : '') +
    (editing.whole ? `The whole picture, ${pw} by ${ph} pixels, fitted as the card's fit says.` :
      `The frame keeps ${w} by ${h} pixels from ${x} across and ${y} down, of ${pw} by ${ph}.`);
}

/** @param {number[]} frame */
function setFrame(frame) {
  if (!editing) return;
  editing.frame = frame;
  editing.whole = false;
  place();
}

/** @param {number} by degrees */
function turnBy(by) {
  if (!editing) return;
  editing.turn = (editing.turn + by + 360) % 360;
  editing.frame = wholeFrame(editing.width, editing.height, editing.turn);
  draw();
}

/** @param {number} factor */
function sizeBy(factor) {
  if (editing) setFrame(sizedFrame(editing.frame, factor, editing.width, editing.height, editing.turn));
}

/** @param {number} dx @param {number} dy in the turned picture's pixels */
function moveBy(dx, dy) {
  if (editing) setFrame(movedFrame(editing.frame, dx, dy, editing.width, editing.height, editing.turn));
}

/**
 * Opens the editor on a card's picture.
 * @param {{ source: Blob, width: number, height: number, part: Part, label: string }} card
 * @param {(part: Part) => void} done with the part chosen (not on Cancel)
 */
export async function editPart(card, done) {
  // A copy of the view's size is all that is drawn: a photograph is far larger.
  const most = 1200, shrink = Math.min(1, most / Math.max(card.width, card.height));
  const bitmap = await createImageBitmap(card.source, { imageOrientation: 'from-image',
    resizeWidth: Math.max(1, Math.round(card.width * shrink)), resizeHeight: Math.max(1, Math.round(card.height * shrink)) });
  const { turn, crop } = card.part;
  editing = { bitmap, width: card.width, height: card.height, turn, whole: !crop, done,
              frame: crop ? crop.slice() : wholeFrame(card.width, card.height, turn) };
  heading.textContent = `The part of ${card.label} kept`;
  dialog.showModal();
  draw();
  frameBox.focus();
}

function close() {
  if (!editing) return;
  editing.bitmap.close();
  editing = null;
  if (dialog.open) dialog.close();
}

$('part-left').addEventListener('click', () => turnBy(-90));
$('part-right').addEventListener('click', () => turnBy(90));
$('part-larger').addEventListener('click', () => sizeBy(1.25));
$('part-smaller').addEventListener('click', () => sizeBy(0.8));
$('part-whole').addEventListener('click', () => {
  if (!editing) return;
  editing.whole = true;
  editing.frame = wholeFrame(editing.width, editing.height, editing.turn);
  place();
});
$('part-done').addEventListener('click', () => {
  if (!editing) return;
  const { done, turn, whole, frame } = editing;
  close();
  done({ turn, crop: whole ? null : frame.slice() });
});
$('part-cancel').addEventListener('click', close);
dialog.addEventListener('close', close);
window.addEventListener('resize', place);

frameBox.addEventListener('keydown', (event) => {
  if (!editing) return;
  const [pw, ph] = turnedSize(editing.width, editing.height, editing.turn);
  const step = Math.max(1, Math.round((event.shiftKey ? 0.1 : 0.01) * Math.max(pw, ph)));
  /** @type {Record<string, () => void>} */
  const keys = { ArrowLeft: () => moveBy(-step, 0), ArrowRight: () => moveBy(step, 0), ArrowUp: () => moveBy(0, -step),
                 ArrowDown: () => moveBy(0, step), '+': () => sizeBy(1.1), '=': () => sizeBy(1.1), '-': () => sizeBy(1 / 1.1) };
  const act = keys[event.key];
  if (!act) return;
  event.preventDefault();
  act();
});

// Dragging with one pointer moves the frame; two pointers pinch it larger or smaller.
/** @type {Map<number, { x: number, y: number }>} */
const pointers = new Map();
const spread = () => {
  const [a, b] = [...pointers.values()];
  return Math.hypot(a.x - b.x, a.y - b.y);
};
// A pinch sizes the frame it began with, by how far the fingers are now from
// how far they were: sized step by step, the rounding to whole pixels would
// walk the frame off its middle.
/** @type {{ frame: number[], spread: number } | null} */
let pinching = null;
frameBox.addEventListener('pointerdown', (event) => {
  frameBox.setPointerCapture(event.pointerId);
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  pinching = pointers.size === 2 && editing ? { frame: editing.frame.slice(), spread: spread() } : null;
});
frameBox.addEventListener('pointermove', (event) => {
  const was = pointers.get(event.pointerId);
  if (!was || !editing) return;
  pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
  if (pointers.size === 2) {
    if (pinching && pinching.spread > 0)
      setFrame(sizedFrame(pinching.frame, spread() / pinching.spread, editing.width, editing.height, editing.turn));
    return;
  }
  const s = scale();
  const dx = Math.round((event.clientX - was.x) / s), dy = Math.round((event.clientY - was.y) / s);
  if (!dx && !dy) { pointers.set(event.pointerId, was); return; } // under a picture pixel: kept for the next move
  pointers.set(event.pointerId, { x: was.x + dx * s, y: was.y + dy * s });
  moveBy(dx, dy);
});
/** @param {PointerEvent} event */
const lifted = (event) => {
  pointers.delete(event.pointerId);
  pinching = null;
};
frameBox.addEventListener('pointerup', lifted);
frameBox.addEventListener('pointercancel', lifted);
/** @type {HTMLElement} */ (canvas.parentElement).addEventListener('wheel', (event) => {
  if (!editing) return;
  event.preventDefault();
  sizeBy(event.deltaY < 0 ? 1.1 : 1 / 1.1);
}, { passive: false });
