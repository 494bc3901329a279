// What the screen says, for a screen reader: the game's own words, spoken
// politely as each screen comes.
import { element } from './elements.js';

const said = element('said', HTMLParagraphElement);

/** @param {string} text what the screen now says */
export function announce(text) {
  said.textContent = text;
}
