// The quiz being made, as the module holds it: the title and the cards in
// order, each with its name, info lines and slide. The page knows a card by
// the id it gave it; an index is good only until the next change.
import { intoBytes, number, quizShape, text, withBytes } from './maker-module.js';

export const title = () => text('lumora_title');
/** @param {string} value */
export const setTitle = (value) => text('lumora_set_title', value);

export const cardCount = () => number('lumora_card_count');
/** The cards' ids in order. */
export const cardIds = () => Array.from({ length: cardCount() }, (_, i) => number('lumora_card_id', i));
/** @param {number} id @returns {number} the card's index, -1 when it has gone */
export const indexOf = (id) => number('lumora_card_index', id);

/** A card without a name, info lines or slide, at the end. @param {number} id */
export const addCard = (id) => number('lumora_add_card', id);
/** @param {number} id */
export const removeCard = (id) => number('lumora_remove_card', indexOf(id));
/** @param {number} a @param {number} b indices */
export const swapCards = (a, b) => number('lumora_swap_cards', a, b);
export const clearQuiz = () => number('lumora_clear_quiz');
/**
 * The quiz of a slide file and its info file (empty: none) in place of this one.
 * @param {Uint8Array<ArrayBuffer>} slides @param {Uint8Array<ArrayBuffer>} lines
 * @returns {string} why it cannot be opened, or ""
 */
export const openQuiz = (slides, lines) =>
  withBytes(slides, (q) => withBytes(lines, (l) => text('lumora_open', q, slides.length, l, lines.length)));

/** @param {number} i */
export const nameOf = (i) => text('lumora_card_name', i);
/** @param {number} id @param {string} name */
export const setName = (id, name) => text('lumora_set_name', indexOf(id), name);

/** @param {number} i */
export const infoOf = (i) => Array.from({ length: quizShape().infoLines }, (_, l) => text('lumora_card_info', i, l));
/** @param {number} id @param {number} line @param {string} value */
export const setInfo = (id, line, value) => text('lumora_set_info', indexOf(id), line, value);

/** @param {number} i @returns {Uint8Array<ArrayBuffer> | null} the slide, palette first, once made */
export function slideOf(i) {
  if (!number('lumora_card_pictured', i)) return null;
  return intoBytes(quizShape().slideBytes, (out) => number('lumora_card_slide', i, out));
}
/** @param {number} id @param {Uint8Array<ArrayBuffer> | null} slide null: none yet */
export function setSlide(id, slide) {
  if (slide) withBytes(slide, (at) => number('lumora_set_slide', indexOf(id), at));
  else number('lumora_set_slide', indexOf(id), 0);
}

/**
 * The slide's pixels as the screen shows them, for a canvas of the slide's size.
 * @param {Uint8Array<ArrayBuffer>} slide palette first
 */
export function slideImage(slide) {
  const { slideWidth, slideHeight } = quizShape();
  const pixels = withBytes(slide, (at) => intoBytes(slideWidth * slideHeight * 4, (out) => number('lumora_slide_pixels', at, out)));
  return new ImageData(new Uint8ClampedArray(pixels.buffer), slideWidth, slideHeight);
}
