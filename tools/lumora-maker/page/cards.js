// The cards: one a slide, each with its picture, name, info lines and fit,
// shown in order and kept in the browser after every change.
import { intoBytes, number, text, withBytes } from './maker-module.js';
import { addNote, note } from './notes.js';
import { clearStore, forget, keeping, restore, store, storeAll, storeSource, storeTexts } from './store.js';
import { forgetQueue, making, queue, startWorkers } from './workers.js';

/**
 * @typedef {object} Card
 * @property {number} id
 * @property {string} fileName the picture's, or the quiz's it was opened from
 * @property {string} name
 * @property {string[]} info its info lines
 * @property {number} fit
 * @property {boolean} fitChosen the maker chose the fit
 * @property {number} width the picture's, once decoded
 * @property {number} height
 * @property {Uint8Array<ArrayBuffer> | null} slide palette first, once made
 * @property {string} problem why it has no slide
 * @property {Blob | null} source the picture (none for a slide of an opened quiz)
 * @property {number} token which request for its slide is the latest
 * @property {boolean} working a worker is making its slide
 * @property {Omit<Card, 'previous' | 'id' | 'name' | 'info' | 'token' | 'working'> | null} previous
 *   its picture before Replace, kept until the new one proves to be one
 */

const InfoLines = 6;

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const titleInput = /** @type {HTMLInputElement} */ ($('title'));
const titleProblem = $('title-problem'), countLine = $('count'), infoWarning = $('info-warning');
const cardList = $('cards'), dropHint = $('drop-hint'), drop = $('drop');
const template = /** @type {HTMLTemplateElement} */ ($('card-template'));

/** @type {Card[]} */
let cards = [];
let title = '';
let nextId = 1;
/** @type {Map<number, HTMLLIElement & { drawn?: Uint8Array<ArrayBuffer> | null }>} card id: its list item */
const views = new Map();

/** The cards in order. */
export const allCards = () => cards;
export const quizTitle = () => title;

/** The module holds the texts and slides too, and answers for them. */
export function tellModule() {
  text('lumora_set_title', title);
  number('lumora_set_card_count', cards.length);
  cards.forEach((card, i) => {
    text('lumora_set_name', i, card.name);
    card.info.forEach((line, l) => text('lumora_set_info', i, l, line));
    if (card.slide) withBytes(card.slide, (at) => number('lumora_set_slide', i, at));
    else number('lumora_set_slide', i, 0);
  });
}

/** @param {HTMLCanvasElement} canvas @param {Uint8Array<ArrayBuffer> | null} slide */
function drawSlide(canvas, slide) {
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  if (!slide) {
    context.clearRect(0, 0, canvas.width, canvas.height);
    return;
  }
  const size = canvas.width * canvas.height * 4;
  const pixels = withBytes(slide, (at) => intoBytes(size, (out) => number('lumora_slide_pixels', at, out)));
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), canvas.width, canvas.height), 0, 0);
}

/** @param {Element} item @param {string} selector */
const within = (item, selector) => /** @type {HTMLElement} */ (item.querySelector(selector));

/** @param {Card} card */
function makeView(card) {
  const item = /** @type {HTMLLIElement} */ (/** @type {Element} */ (template.content.firstElementChild).cloneNode(true));
  item.dataset.id = String(card.id);
  const name = /** @type {HTMLInputElement} */ (within(item, '.name'));
  const nameId = 'name-' + card.id;
  name.id = nameId;
  /** @type {HTMLLabelElement} */ (within(item, '.field label')).htmlFor = nameId;
  name.setAttribute('aria-describedby', 'problem-' + card.id);
  within(item, '.field .problem').id = 'problem-' + card.id;
  name.addEventListener('input', () => { card.name = name.value; changed(card); });
  const info = within(item, '.info');
  for (let l = 0; l < InfoLines; ++l) {
    const field = document.createElement('div');
    field.className = 'field';
    const label = document.createElement('label');
    const input = document.createElement('input');
    const problem = document.createElement('span');
    input.type = 'text';
    input.className = 'info-line';
    input.autocomplete = 'off';
    input.id = `info-${card.id}-${l}`;
    label.htmlFor = input.id;
    label.textContent = 'Line ' + (l + 1);
    problem.className = 'problem';
    problem.id = input.id + '-problem';
    input.setAttribute('aria-describedby', problem.id);
    input.addEventListener('input', () => { card.info[l] = input.value; changed(card); });
    field.append(label, input, problem);
    info.append(field);
  }
  const fit = /** @type {HTMLSelectElement} */ (within(item, '.fit'));
  fit.id = 'fit-' + card.id;
  fit.addEventListener('change', () => {
    card.fit = Number(fit.value);
    card.fitChosen = true;
    if (card.source) remake(card);
    changed(card);
  });
  within(item, '.replace').addEventListener('click', () => replace(card));
  within(item, '.up').addEventListener('click', () => move(card, -1));
  within(item, '.down').addEventListener('click', () => move(card, 1));
  within(item, '.remove').addEventListener('click', () => removeCard(card));
  views.set(card.id, item);
  return item;
}

/** @param {HTMLElement} input @param {HTMLElement} box @param {string} problem */
function showProblem(input, box, problem) {
  box.textContent = problem;
  input.classList.toggle('wrong', !!problem);
  input.setAttribute('aria-invalid', problem ? 'true' : 'false');
}

/** Busy while slides are made or changes kept: a screen reader waits, and so do the tests. */
export function showBusy() {
  drop.setAttribute('aria-busy', making() || keeping() ? 'true' : 'false');
}

/** Brings every card's view and every check up to date. */
export function render() {
  tellModule();
  const wanted = cards.map((card) => views.get(card.id) || makeView(card));
  for (const [id, item] of views)
    if (!cards.some((card) => card.id === id)) { item.remove(); views.delete(id); }
  wanted.forEach((item, i) => { if (cardList.children[i] !== item) cardList.insertBefore(item, cardList.children[i] || null); });
  cards.forEach((card, i) => renderCard(card, /** @type {HTMLLIElement} */ (views.get(card.id)), i));
  if (document.activeElement !== titleInput) titleInput.value = title;
  showProblem(titleInput, titleProblem, title ? text('lumora_title_problem') : '');
  countLine.textContent = text('lumora_count_text');
  infoWarning.textContent = text('lumora_info_warning');
  infoWarning.hidden = !infoWarning.textContent;
  dropHint.hidden = cards.length > 0;
  showBusy();
}

/** @param {Card} card @param {HTMLLIElement & { drawn?: Uint8Array<ArrayBuffer> | null }} item @param {number} i */
function renderCard(card, item, i) {
  const name = /** @type {HTMLInputElement} */ (within(item, '.name'));
  if (name.value !== card.name) name.value = card.name;
  showProblem(name, within(item, '.field .problem'), text('lumora_name_problem', i));
  item.querySelectorAll('.info-line').forEach((element, l) => {
    const input = /** @type {HTMLInputElement} */ (element);
    if (input.value !== card.info[l]) input.value = card.info[l];
    showProblem(input, /** @type {HTMLElement} */ (input.nextElementSibling), text('lumora_info_problem', i, l));
  });
  const fit = /** @type {HTMLSelectElement} */ (within(item, '.fit'));
  fit.value = String(card.fit);
  const rawOnly = !card.source;
  for (const option of fit.options)
    option.disabled = rawOnly ? option.value !== '3' : option.value === '3' && !(card.width === 160 && card.height === 100);
  fit.disabled = rawOnly;
  const leftOut = number('lumora_card_left_out', i) === 1;
  item.classList.toggle('left-out', leftOut);
  const canvas = /** @type {HTMLCanvasElement} */ (within(item, 'canvas'));
  canvas.setAttribute('aria-label', `Slide ${i + 1}: ${card.name || 'no name yet'}`);
  if (item.drawn !== card.slide) { drawSlide(canvas, card.slide); item.drawn = card.slide; }
  const progress = /** @type {HTMLProgressElement} */ (within(item, 'progress')), state = within(item, '.state');
  progress.hidden = !!card.slide || !!card.problem;
  if (card.working) progress.removeAttribute('value'); else progress.value = 0;
  state.textContent = card.problem ? card.problem : leftOut ? `Slide ${i + 1}: left out` :
                      card.slide ? `Slide ${i + 1}` : card.working ? 'Making the slide...' : 'Waiting...';
  state.classList.toggle('wrong', !!card.problem || leftOut);
  /** @type {HTMLButtonElement} */ (within(item, '.up')).disabled = i === 0;
  /** @type {HTMLButtonElement} */ (within(item, '.down')).disabled = i === cards.length - 1;
}

const textsOf = () => ({ title, nextId, cards: cards.map(({ id, fileName, name, info, fit, fitChosen, width, height, problem }) =>
                                                            ({ id, fileName, name, info, fit, fitChosen, width, height, problem })) });

/** @param {Card} [card] */
function changed(card) {
  render();
  store(textsOf(), card);
}

/** The cards' slides made anew from their pictures. @param {Card[]} remade */
function remake(...remade) {
  for (const card of remade) {
    card.slide = null;
    card.problem = '';
  }
  queue(...remade);
}

/**
 * A slide made, or why not.
 * @param {Card} card
 * @param {import('./slide-job.js').SlideResult & { token: number }} result
 */
function slideMade(card, result) {
  if (!cards.includes(card) || card.token !== result.token) return;
  if (result.refused) { // not a picture to make a slide of: no card
    addNote(`${card.fileName}: ${result.problem}`);
    if (card.previous) { // a replacement refused: the card keeps its picture
      Object.assign(card, card.previous, { previous: null, working: false });
      render();
      storeSource(card.id, card.source);
      store(textsOf(), card);
    } else {
      cards = cards.filter((c) => c !== card);
      render();
      forget(card.id);
      storeTexts(textsOf());
    }
    return;
  }
  card.working = false;
  card.width = result.width || 0;
  card.height = result.height || 0;
  if (result.fit !== undefined) card.fit = result.fit;
  card.previous = null;
  if (result.slide) card.slide = new Uint8Array(result.slide);
  else card.problem = result.problem || '';
  render();
  store(textsOf(), card);
}

/** @param {File} file @returns {Card} */
function newCard(file) {
  return { id: nextId++, fileName: file.name, name: text('lumora_name_from_file', file.name),
           info: Array(InfoLines).fill(''), fit: 0, fitChosen: false, width: 0, height: 0, slide: null, problem: '',
           source: file, token: 0, working: false, previous: null };
}

/**
 * Pictures in file-name order; anything the browser would not show as a
 * picture is named with the reason, without a card.
 * @param {File[]} files
 */
export function addFiles(files) {
  const refused = [];
  const pictures = [];
  for (const file of files) {
    const tooLarge = text('lumora_picture_problem', file.size, 0, 0);
    if (tooLarge) refused.push(`${file.name}: ${tooLarge}`);
    else if (file.type && !file.type.startsWith('image/')) refused.push(`${file.name}: it is not a picture (${file.type})`);
    else pictures.push(file);
  }
  pictures.sort((a, b) => (number('lumora_in_name_order', a.name, b.name) ? -1 :
                           number('lumora_in_name_order', b.name, a.name) ? 1 : 0));
  const added = pictures.map(newCard);
  cards.push(...added);
  note(refused);
  render();
  added.forEach((card) => storeSource(card.id, card.source));
  remake(...added);
  storeTexts(textsOf());
}

/** @type {Card | null} */
let replacing = null;
const replaceInput = /** @type {HTMLInputElement} */ ($('replace-file'));
/** @param {Card} card */
function replace(card) {
  replacing = card;
  replaceInput.click();
}
replaceInput.addEventListener('change', () => {
  const file = replaceInput.files && replaceInput.files[0];
  replaceInput.value = '';
  if (!file || !replacing) return;
  const card = replacing;
  replacing = null;
  const tooLarge = text('lumora_picture_problem', file.size, 0, 0);
  if (tooLarge) { note([`${file.name}: ${tooLarge}`]); return; }
  card.previous = { source: card.source, slide: card.slide, fileName: card.fileName, fit: card.fit, fitChosen: card.fitChosen,
                    width: card.width, height: card.height, problem: card.problem };
  card.source = file;
  card.fileName = file.name;
  if (card.fit === 3) {
    card.fit = 0;
    card.fitChosen = false;
  }
  storeSource(card.id, card.source);
  remake(card);
  changed(card);
});

/** @param {Card} card @param {number} by */
function move(card, by) {
  const i = cards.indexOf(card), j = i + by;
  if (j < 0 || j >= cards.length) return;
  [cards[i], cards[j]] = [cards[j], cards[i]];
  render();
  storeTexts(textsOf());
  within(/** @type {HTMLLIElement} */ (views.get(card.id)), by < 0 ? '.up' : '.down').focus();
}

/** @param {Card} card */
function removeCard(card) {
  cards = cards.filter((c) => c !== card);
  render();
  forget(card.id);
  storeTexts(textsOf());
}

/** @param {Card} card */
function forgetView(card) {
  const item = views.get(card.id);
  if (item) item.remove();
  views.delete(card.id);
}

/**
 * The 20 slides of a quiz the module opened, in place of the cards.
 * @param {string} fileName
 * @param {Uint8Array<ArrayBuffer>} slides the slide file
 * @param {Uint8Array<ArrayBuffer>} lines the info file (empty: none)
 */
export async function openedCards(fileName, slides, lines) {
  await clearStore();
  cards.forEach(forgetView);
  title = text('lumora_opened_title');
  cards = [];
  const slideBytes = number('lumora_slide_bytes');
  for (let i = 0; i < 20; ++i) {
    const slide = intoBytes(slideBytes, (out) => number('lumora_opened_slide', i, out));
    cards.push({ id: nextId++, fileName, name: text('lumora_opened_name', i),
                 info: Array.from({ length: InfoLines }, (_, l) => text('lumora_opened_info', i, l)),
                 fit: 3, fitChosen: false, width: 160, height: 100, slide, problem: '', source: null,
                 token: 0, working: false, previous: null });
  }
  render();
  await storeAll(textsOf(), cards, { slides, lines });
}

/** No cards and no title: a new quiz. */
export async function clearCards() {
  cards.forEach(forgetView);
  cards = [];
  title = '';
  forgetQueue();
  number('lumora_forget_opened');
  note([]);
  await clearStore();
  render();
}

/** @param {string} value */
export function setTitle(value) {
  title = value;
  render();
  storeTexts(textsOf());
}

/** The cards as they were kept, their slides queued where they have none yet. */
export async function restoreCards() {
  const kept = await restore();
  if (!kept) return;
  const opened = kept.opened;
  if (opened) withBytes(opened.slides, (q) => withBytes(opened.lines, (l) => text('lumora_open', q, opened.slides.length, l, opened.lines.length)));
  title = kept.texts.title;
  nextId = kept.texts.nextId;
  cards = kept.cards.map((card) => Object.assign({ token: 0, working: false, previous: null }, card));
  render();
  remake(...cards.filter((card) => !card.slide && !card.problem && card.source));
}

export function startMakingSlides() {
  startWorkers({
    finished: (card, result) => slideMade(/** @type {Card} */ (card), result),
    wanted: (card) => cards.includes(/** @type {Card} */ (card)),
    changed: render,
  });
}

