// What a card shows of its state, from what it knows: pure, so that the
// rules read in one place.

/**
 * Which fits a card offers: a slide of an opened quiz has no picture to fit
 * again, so raw alone; a picture offers raw only at the slide's own size.
 * @param {number} fitCount
 * @param {number} rawFit
 * @param {{ pictured: boolean, width: number, height: number }} card pictured: it has its picture
 * @param {{ width: number, height: number }} slide the slide's size
 * @returns {boolean[]} by fit: offered
 */
export function offeredFits(fitCount, rawFit, card, slide) {
  const slideSized = card.width === slide.width && card.height === slide.height;
  return Array.from({ length: fitCount }, (_, fit) => (card.pictured ? fit !== rawFit || slideSized : fit === rawFit));
}

/**
 * The line under a card's slide. A slide with no photo here to fit or crop
 * again stays as it is, and says what to do and why: a quiz file holds the
 * slide alone, or the browser had no room to keep the photo, or would not.
 * @param {{ problem: string, slide: unknown, working: boolean,
 *   without?: '' | import('./store.js').Photo, fileName: string }} card without: why it has no photo here
 * @param {number} index from 0
 * @param {boolean} leftOut past the quiz's slides
 */
export function stateText(card, index, leftOut) {
  if (card.problem) return card.problem;
  if (leftOut) return `Slide ${index + 1}: left out`;
  if (card.slide && card.without === 'slide only')
    return `Slide ${index + 1} as saved: Replace to fit or crop anew (${card.fileName} holds the slide, not its photo)`;
  if (card.slide && (card.without === 'no room' || card.without === 'refused'))
    return `Slide ${index + 1} as made: Replace to fit or crop anew (this browser ` +
           `${card.without === 'no room' ? 'had no room to keep' : 'would not keep'} its photo)`;
  if (card.slide) return `Slide ${index + 1}`;
  return card.working ? 'Making the slide...' : 'Waiting...';
}

/**
 * How many workers make slides: one for every core but the page's own, as
 * long as the memory lasts. Each holds a whole photograph while it works
 * (about 100 MB at 12 megapixels), so one and a half a gigabyte the browser
 * reports, and 6 where it does not say; at least one.
 * @param {number | undefined} cores
 * @param {number | undefined} gigabytes
 */
export function workerCount(cores, gigabytes) {
  const memoryBound = gigabytes ? Math.floor(gigabytes * 1.5) : 6;
  return Math.max(1, Math.min((cores || 2) - 1, memoryBound));
}
