// The answers of the game being played, one judged turn after another, in
// their box beside the picture or opened over the whole page.
import { element } from './elements.js';

const answerList = element('answer-list', HTMLOListElement);
const answersNone = element('answers-none', HTMLParagraphElement);
const answersBox = element('answers', HTMLElement);
const reviewOpener = element('review', HTMLButtonElement);
const reviewBack = element('review-back', HTMLButtonElement);
const stage = element('stage', HTMLDivElement);

/**
 * A turn as the program judged it.
 * @typedef {object} JudgedTurn
 * @property {number} number the turn's number, from 1
 * @property {boolean} right
 * @property {string} rightName
 * @property {string} chosenName
 * @property {number} score right answers so far
 * @property {number} width
 * @property {number} height
 * @property {Uint8ClampedArray<ArrayBuffer>} pixels the slide as RGBA
 */

export function clearAnswers() {
  answerList.replaceChildren();
  answersNone.hidden = false;
  reviewOpener.hidden = true;
  answersBox.classList.remove('open');
}

/**
 * One judged turn: its number, the slide small, the right name and the chosen one, the mark, the score.
 * @param {JudgedTurn} turn
 */
export function addAnswer(turn) {
  if (turn.number === 1) clearAnswers();
  answersNone.hidden = true;
  const item = document.createElement('li');
  item.className = turn.right ? 'right' : 'wrong';
  const picture = document.createElement('canvas');
  picture.width = turn.width;
  picture.height = turn.height;
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', turn.rightName);
  picture.getContext('2d')?.putImageData(new ImageData(turn.pixels, turn.width, turn.height), 0, 0);
  const text = document.createElement('div');
  const title = document.createElement('div');
  const mark = document.createElement('span');
  mark.className = 'mark';
  mark.textContent = turn.right ? '\u2713 Right' : '\u2717 Wrong';
  title.append(turn.number + '. ' + turn.rightName + ' ', mark);
  const chosen = document.createElement('div');
  chosen.textContent = 'You chose: ' + turn.chosenName;
  const score = document.createElement('div');
  score.textContent = 'Score: ' + turn.score + ' of ' + turn.number;
  text.append(title, chosen, score);
  item.append(picture, text);
  answerList.append(item);
  reviewOpener.hidden = false;
}

// Where its box beside the picture is too small, Your answers opens the
// review over the whole page; Back to the game (or ESC) closes it.
function openReview() {
  answersBox.classList.add('open');
  reviewBack.focus();
}

function closeReview() {
  answersBox.classList.remove('open');
  stage.focus();
}

export function offerReview() {
  reviewOpener.addEventListener('click', openReview);
  reviewBack.addEventListener('click', closeReview);
  answersBox.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && answersBox.classList.contains('open')) {
      event.preventDefault();
      closeReview();
    }
  });
}
