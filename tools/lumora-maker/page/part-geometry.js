// The crop frame's arithmetic, pure: a frame is [x, y, width, height] in
// the turned picture's pixels, of the slide window's shape as the screen
// shows it (4 by 3), and always within the picture.

/** Seen on screen the slide window is this much wider than tall. */
const FrameShape = 4 / 3;
/** No frame is smaller than this many pixels high. */
const Smallest = 12;

/** The picture's size once turned. @param {number} width @param {number} height @param {number} turn */
export function turnedSize(width, height, turn) {
  return turn === 90 || turn === 270 ? [height, width] : [width, height];
}

/**
 * The frame `high` pixels high centred on (cx, cy), moved within the picture
 * and made no larger than it.
 * @param {number} cx @param {number} cy @param {number} high
 * @param {number} pw @param {number} ph the turned picture's size
 */
function frameFor(cx, cy, high, pw, ph) {
  const tallest = Math.max(1, Math.min(ph, Math.floor(pw / FrameShape)));
  const h = Math.min(tallest, Math.max(Smallest, Math.round(high)));
  const w = Math.max(1, Math.min(pw, Math.round(h * FrameShape)));
  const x = Math.min(Math.max(0, Math.round(cx - w / 2)), pw - w), y = Math.min(Math.max(0, Math.round(cy - h / 2)), ph - h);
  return [x, y, w, h];
}

/** The largest frame, centred: what the crop fit keeps. @param {number} width @param {number} height @param {number} turn */
export function wholeFrame(width, height, turn) {
  const [pw, ph] = turnedSize(width, height, turn);
  return frameFor(pw / 2, ph / 2, ph, pw, ph);
}

/**
 * @param {number[]} frame @param {number} dx @param {number} dy
 * @param {number} width @param {number} height @param {number} turn
 */
export function movedFrame(frame, dx, dy, width, height, turn) {
  const [pw, ph] = turnedSize(width, height, turn);
  const [x, y, w, h] = frame;
  return [Math.min(Math.max(0, x + dx), pw - w), Math.min(Math.max(0, y + dy), ph - h), w, h];
}

/**
 * The frame `factor` times as large about its centre.
 * @param {number[]} frame @param {number} factor
 * @param {number} width @param {number} height @param {number} turn
 */
export function sizedFrame(frame, factor, width, height, turn) {
  const [pw, ph] = turnedSize(width, height, turn);
  const [x, y, w, h] = frame;
  return frameFor(x + w / 2, y + h / 2, h * factor, pw, ph);
}
