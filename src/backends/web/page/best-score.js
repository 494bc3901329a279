// The best score for each quiz, kept in the browser and shown above the review.
import { element } from './elements.js';

const bestLine = element('best', HTMLParagraphElement);

/** The storage key of a quiz: its slide file's length and FNV-1a hash. @param {Uint8Array} slide */
function bestKey(slide) {
  let h = 2166136261;
  for (let i = 0; i < slide.length; ++i) h = Math.imul(h ^ slide[i], 16777619) >>> 0;
  return 'lumora.best.' + slide.length + '.' + h.toString(16);
}

/** @param {Uint8Array} slide @returns {number | null} */
function storedBest(slide) {
  try {
    const value = Number(localStorage.getItem(bestKey(slide)));
    return Number.isInteger(value) && value > 0 ? value : null;
  } catch {
    return null; // storage refused: no best is kept
  }
}

/** @param {number | null} best */
function showBest(best) {
  bestLine.hidden = best === null;
  bestLine.textContent = best === null ? '' : 'Your best for this quiz: ' + best + ' of 20';
}

/** A quiz begins: its best so far, if any. @param {Uint8Array} slide */
export function showBestFor(slide) {
  showBest(storedBest(slide));
}

/** A game of this quiz ended with this score. @param {Uint8Array} slide @param {number} score */
export function keepBest(slide, score) {
  const best = Math.max(score, storedBest(slide) || 0);
  try {
    localStorage.setItem(bestKey(slide), String(best));
  } catch {
    // storage refused: the best shows for this visit alone
  }
  showBest(best || null);
}
