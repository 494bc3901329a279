// The cards: one a slide, each with its picture, name, info lines and fit,
// shown in order and kept in the browser after every change. The quiz
// itself (the order, the texts, the slides) is the module's (quiz.js); a
// card here holds what the browser alone has: its picture and fit, and how
// its slide is coming along.
import { offeredFits, stateText } from './card-state.js';
import { editPart } from './part-editor.js';
import { draggable } from './reorder.js';
import { number, quizShape, text } from './maker-module.js';
import { addNote, note, standingNote } from './notes.js';
import * as quiz from './quiz.js';
import { clearStore, forget, forgetSource, keeping, restore, store, storeAll, storeSources, storeTexts } from './store.js';
import { forgetQueue, making, queue, reportTo } from './workers.js';

/**
 * @typedef {object} Picture what a card's slide is made of
 * @property {Blob | null} source the picture (none for a slide of an opened quiz)
 * @property {string} fileName the picture's, or the quiz's it was opened from
 * @property {number} fit
 * @property {boolean} fitChosen the maker chose the fit
 * @property {import('./slide-job.js').Part} part what its slide keeps of the picture
 * @property {number} width the picture's, once decoded
 * @property {number} height
 * @property {string} problem why it makes no slide
 * @property {import('./store.js').Photo} photo where its picture is kept
 */
/**
 * @typedef {Picture & {
 *   id: number, token: number, working: boolean, made: number,
 *   previous: (Picture & { slide: Uint8Array<ArrayBuffer> | null }) | null
 * }} Card
 *   token: which request for its slide is the latest; working: a worker is
 *   making it; made: how many slides it has had (the view redraws on a new
 *   one); previous: its picture before Replace, until the new one proves to be one
 */

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const titleInput = /** @type {HTMLInputElement} */ ($('title'));
const titleProblem = $('title-problem'), countLine = $('count'), infoWarning = $('info-warning');
const cardList = $('cards'), dropHint = $('drop-hint'), drop = $('drop');
const template = /** @type {HTMLTemplateElement} */ ($('card-template'));

/** @type {Map<number, Card>} by id */
const work = new Map();
let nextId = 1;
/** @type {Map<number, HTMLLIElement & { drawn?: number }>} card id: its list item */
const views = new Map();

/** The cards in the quiz's order. */
const inOrder = () => quiz.cardIds().map((id) => /** @type {Card} */ (work.get(id)));

/** True while there are cards. */
export const hasCards = () => quiz.cardCount() > 0;

/** @param {HTMLCanvasElement} canvas @param {Uint8Array<ArrayBuffer> | null} slide */
function drawSlide(canvas, slide) {
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  if (!slide) {
    context.clearRect(0, 0, canvas.width, canvas.height);
    return;
  }
  context.putImageData(quiz.slideImage(slide), 0, 0);
}

/** @param {Element} item @param {string} selector */
const within = (item, selector) => /** @type {HTMLElement} */ (item.querySelector(selector));

/** @param {Card} card */
function makeView(card) {
  const shape = quizShape();
  const item = /** @type {HTMLLIElement} */ (/** @type {Element} */ (template.content.firstElementChild).cloneNode(true));
  item.dataset.id = String(card.id);
  const canvas = /** @type {HTMLCanvasElement} */ (within(item, 'canvas'));
  canvas.width = shape.slideWidth;
  canvas.height = shape.slideHeight;
  const name = /** @type {HTMLInputElement} */ (within(item, '.name'));
  const nameId = 'name-' + card.id;
  name.id = nameId;
  /** @type {HTMLLabelElement} */ (within(item, '.field label')).htmlFor = nameId;
  name.setAttribute('aria-describedby', 'problem-' + card.id);
  within(item, '.field .problem').id = 'problem-' + card.id;
  name.addEventListener('input', () => { quiz.setName(card.id, name.value); changed(card); });
  const info = within(item, '.info');
  for (let l = 0; l < shape.infoLines; ++l) {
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
    input.addEventListener('input', () => { quiz.setInfo(card.id, l, input.value); changed(card); });
    field.append(label, input, problem);
    info.append(field);
  }
  const fit = /** @type {HTMLSelectElement} */ (within(item, '.fit'));
  fit.id = 'fit-' + card.id;
  fit.append(...shape.fits.map((named, value) => new Option(named, String(value))));
  fit.addEventListener('change', () => {
    card.fit = Number(fit.value);
    card.fitChosen = true;
    if (card.source) remake(card);
    changed(card);
  });
  within(item, '.replace').addEventListener('click', () => replace(card));
  within(item, '.crop').addEventListener('click', () => choosePart(card));
  within(item, '.up').addEventListener('click', () => move(card, -1));
  draggable(order, within(item, '.grab'), card.id);
  within(item, '.down').addEventListener('click', () => move(card, 1));
  within(item, '.remove').addEventListener('click', () => dropCard(card));
  views.set(card.id, item);
  return item;
}

// Every card is brought up to date whenever one changes: only what differs
// is written, since a text or an attribute written again, even unchanged, has
// its card laid out anew.
/** @param {HTMLElement} element @param {string} value */
function setText(element, value) {
  if (element.textContent !== value) element.textContent = value;
}
/** @param {HTMLElement} element @param {string} name @param {string} value */
function setAttribute(element, name, value) {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

/** @param {HTMLElement} input @param {HTMLElement} box @param {string} problem */
function showProblem(input, box, problem) {
  setText(box, problem);
  input.classList.toggle('wrong', !!problem);
  setAttribute(input, 'aria-invalid', problem ? 'true' : 'false');
}

// How long one call may spend building new cards' views: twenty photographs
// chosen at once become cards over a few frames, and the page answers
// between them.
const BuildBudgetMs = 8;
/** Cards still without a view, built at the next frame. */
let unbuilt = 0;
/** The cards are to be brought up to date at the next frame. */
let renderPending = false;

/**
 * Busy while slides are made, cards built or shown anew, or changes kept: a
 * screen reader waits, and so do the tests.
 */
function showBusy() {
  drop.setAttribute('aria-busy', making() || keeping() || unbuilt > 0 || renderPending ? 'true' : 'false');
}

/**
 * Runs `then` before the next frame; a hidden page has no frames, so there
 * as soon as the page is free.
 * @param {() => void} then
 */
function beforeNextFrame(then) {
  if (document.hidden) setTimeout(then, 0);
  else requestAnimationFrame(then);
}

/**
 * The cards brought up to date before the next frame, once however often
 * it is asked for meanwhile: slides arriving together redraw the list once.
 */
function renderSoon() {
  if (renderPending) return;
  renderPending = true;
  beforeNextFrame(() => { renderPending = false; render(); });
}

/** Brings every card's view and every check up to date. */
export function render() {
  const cards = inOrder();
  let started = 0;
  for (const [id, item] of views)
    if (!work.has(id)) { item.remove(); views.delete(id); }
  // The cards with a view, and as many new ones as the time allows, in
  // order (at least one new one a call); the rest follow at the next frame.
  let at = 0;
  unbuilt = 0;
  cards.forEach((card, i) => {
    let item = views.get(card.id);
    if (!item) {
      if (unbuilt || (started && performance.now() - started > BuildBudgetMs)) { ++unbuilt; return; }
      started ||= performance.now();
      item = makeView(card);
    }
    if (cardList.children[at] !== item) cardList.insertBefore(item, cardList.children[at] || null);
    ++at;
    renderCard(card, item, i, cards.length);
  });
  if (unbuilt) renderSoon();
  const title = quiz.title();
  if (document.activeElement !== titleInput) titleInput.value = title;
  showProblem(titleInput, titleProblem, title ? text('lumora_title_problem') : '');
  setText(countLine, text('lumora_count_text'));
  setText(infoWarning, text('lumora_info_warning'));
  infoWarning.hidden = !infoWarning.textContent;
  dropHint.hidden = cards.length > 0;
  showBusy();
}

/**
 * @param {Card} card @param {HTMLLIElement & { drawn?: number }} item
 * @param {number} i its index @param {number} count of cards
 */
function renderCard(card, item, i, count) {
  const shape = quizShape();
  const name = /** @type {HTMLInputElement} */ (within(item, '.name'));
  const named = quiz.nameOf(i);
  if (name.value !== named) name.value = named;
  showProblem(name, within(item, '.field .problem'), text('lumora_name_problem', i));
  const info = quiz.infoOf(i);
  item.querySelectorAll('.info-line').forEach((element, l) => {
    const input = /** @type {HTMLInputElement} */ (element);
    if (input.value !== info[l]) input.value = info[l];
    showProblem(input, /** @type {HTMLElement} */ (input.nextElementSibling), text('lumora_info_problem', i, l));
  });
  const fit = /** @type {HTMLSelectElement} */ (within(item, '.fit'));
  if (fit.value !== String(card.fit)) fit.value = String(card.fit);
  const offered = offeredFits(shape.fits.length, shape.rawFit, { pictured: !!card.source, width: card.width, height: card.height },
                              { width: shape.slideWidth, height: shape.slideHeight });
  for (const option of fit.options) {
    option.disabled = !offered[Number(option.value)];
    // Raw, for a slide with no picture here, is the slide as it was saved.
    const named = shape.fits[Number(option.value)];
    const shown = !card.source && Number(option.value) === shape.rawFit ? 'as saved' : named;
    if (option.text !== shown) option.text = shown;
  }
  fit.disabled = !card.source;
  /** @type {HTMLButtonElement} */ (within(item, '.crop')).disabled = !card.source || !card.width || !!card.problem;
  const look = within(item, '.look');
  const [x, y, w, h] = card.part.crop || [0, 0, 0, 0];
  setText(look, card.source && card.width && !card.problem ?
    text('lumora_part_warning', card.fileName, card.width, card.height, card.fit, card.part.turn, x, y, w, h) : '');
  const leftOut = number('lumora_card_left_out', i) === 1;
  item.classList.toggle('left-out', leftOut);
  const canvas = /** @type {HTMLCanvasElement} */ (within(item, 'canvas'));
  setAttribute(canvas, 'aria-label', `Slide ${i + 1}: ${named || 'no name yet'}`);
  const pictured = number('lumora_card_pictured', i) === 1;
  if (item.drawn !== card.made) { drawSlide(canvas, quiz.slideOf(i)); item.drawn = card.made; }
  const progress = /** @type {HTMLProgressElement} */ (within(item, 'progress')), state = within(item, '.state');
  progress.hidden = pictured || !!card.problem;
  if (card.working) progress.removeAttribute('value'); else setAttribute(progress, 'value', '0');
  setText(state, stateText({ problem: card.problem, slide: pictured, working: card.working,
                            without: card.source ? '' : card.photo, fileName: card.fileName }, i, leftOut));
  state.classList.toggle('wrong', !!card.problem || leftOut);
  setAttribute(within(item, '.grab'), 'aria-label', `Move slide ${i + 1}: drag it, or Space to pick it up`);
  /** @type {HTMLButtonElement} */ (within(item, '.up')).disabled = i === 0;
  /** @type {HTMLButtonElement} */ (within(item, '.down')).disabled = i === count - 1;
}

/** What is kept of the quiz beside the slides and the pictures. */
function textsOf() {
  return { title: quiz.title(), nextId, cards: inOrder().map(({ id, fileName, fit, fitChosen, part, width, height, problem, photo }, i) =>
    ({ id, fileName, name: quiz.nameOf(i), info: quiz.infoOf(i), fit, fitChosen, part, width, height, problem, photo })) };
}

/** The card's slide as it is kept. @param {Card} card */
const keptSlide = (card) => ({ id: card.id, slide: quiz.slideOf(quiz.indexOf(card.id)) });

/** @param {Card} card */
function changed(card) {
  render();
  store(textsOf(), keptSlide(card));
}

/** @param {Card} card @param {Uint8Array<ArrayBuffer> | null} slide */
function showSlide(card, slide) {
  quiz.setSlide(card.id, slide);
  card.made++;
}

/** The cards' slides made anew from their pictures. @param {Card[]} remade */
function remake(...remade) {
  for (const card of remade) {
    showSlide(card, null);
    card.problem = '';
  }
  queue(...remade);
}

/** @param {Card} card */
function dropCard(card) {
  quiz.removeCard(card.id);
  work.delete(card.id);
  render();
  forget(card.id);
  storeTexts(textsOf());
}

/**
 * A slide made, or why not.
 * @param {Card} card
 * @param {import('./slide-job.js').SlideResult & { token: number }} result
 */
function slideMade(card, result) {
  if (work.get(card.id) !== card || card.token !== result.token) return;
  if (result.refused) { // not a picture to make a slide of: no card
    addNote(`${card.fileName}: ${result.problem}`);
    if (card.previous) { // a replacement refused: the card keeps its picture
      const { slide, ...picture } = card.previous;
      Object.assign(card, picture, { previous: null, working: false });
      showSlide(card, slide);
      render();
      keepPhoto(card);
      store(textsOf(), keptSlide(card));
    } else {
      dropCard(card);
    }
    return;
  }
  card.working = false;
  card.width = result.width || 0;
  card.height = result.height || 0;
  if (result.fit !== undefined) card.fit = result.fit;
  card.previous = null;
  if (result.slide) showSlide(card, new Uint8Array(result.slide));
  else card.problem = result.problem || '';
  renderSoon();
  store(textsOf(), keptSlide(card));
}

/**
 * The cards' photos kept beside them (or the old ones let go), so that after
 * a reload they can still be turned and cropped; where the browser has no
 * room the cards say so then, and the page says so now.
 * @param {Card[]} cards
 */
async function keepPhotos(cards) {
  const kept = cards.filter((card) => card.source).map((card) => ({ card, source: /** @type {Blob} */ (card.source) }));
  for (const card of cards) if (!card.source) forgetSource(card.id);
  if (!kept.length) return;
  for (const { card } of kept) card.photo = 'kept';
  const photos = await storeSources(kept.map(({ card, source }) => ({ id: card.id, source })));
  let unkept = false;
  kept.forEach(({ card, source }, i) => {
    if (photos[i] === 'kept' || card.source !== source || work.get(card.id) !== card) return;
    card.photo = photos[i];
    unkept = true;
  });
  if (!unkept) return;
  storeTexts(textsOf());
  photosUnkept();
}

/** @param {Card} card */
const keepPhoto = (card) => keepPhotos([card]);

// What a photo not kept costs, said once for all of them.
function photosUnkept() {
  const unkept = inOrder().filter((card) => card.source && (card.photo === 'no room' || card.photo === 'refused'));
  if (!unkept.length) return;
  const them = unkept.length === 1 ? ['one of them', 'its slide', 'it'] : [`${unkept.length} of them`, 'their slides', 'them'];
  const kept = unkept.every((card) => card.photo === 'no room') ? 'has no room for' : 'would not keep';
  standingNote('photos', `Keep your photos: this browser ${kept} ${them[0]}, so after a reload ${them[1]} cannot be ` +
                         `turned or cropped again until you Replace ${them[2]} (the quiz itself is kept)`);
}

/** What the store says of itself. @type {import('./store.js').Listener} */
export const storeListener = {
  changed: showBusy,
  photosDropped() {
    for (const card of work.values()) if (card.photo === 'kept') card.photo = 'no room';
    storeTexts(textsOf());
    photosUnkept();
  },
  unkept(why) {
    standingNote('quiz', why === 'no room' ? 'Save the quiz before you close this page: this browser has no room left to keep it'
                                           : 'Save the quiz before you close this page: this browser does not let the page keep it');
  },
};

/**
 * A card of the quiz and its picture.
 * @param {Partial<Card> & { fileName: string, source: Blob | null }} picture
 * @param {number} [id] the card's in the module already, else a new one at the end
 * @returns {Card}
 */
function addCard(picture, id) {
  /** @type {Card} */
  const card = Object.assign({ id: id ?? nextId++, fit: 0, fitChosen: false, part: { turn: 0, crop: null }, width: 0, height: 0, problem: '',
                               photo: picture.source ? 'kept' : 'slide only', token: 0, working: false, made: 0, previous: null },
                             picture);
  if (id === undefined) quiz.addCard(card.id);
  work.set(card.id, card);
  return card;
}

/**
 * Pictures in file-name order; anything the browser would not show as a
 * picture is named with the reason, without a card. Their slides are
 * started before any of their cards is drawn: the cards' views come in a
 * few a frame (render), the workers meanwhile already at work.
 * @param {File[]} files
 */
export function addFiles(files) {
  const refused = [];
  const pictures = [];
  for (const file of files) {
    const problem = text('lumora_picture_problem', file.size, 0, 0) || text('lumora_type_problem', file.type);
    if (problem) refused.push(`${file.name}: ${problem}`);
    else pictures.push(file);
  }
  pictures.sort((a, b) => (number('lumora_in_name_order', a.name, b.name) ? -1 :
                           number('lumora_in_name_order', b.name, a.name) ? 1 : 0));
  note(refused);
  const added = pictures.map((file) => {
    const card = addCard({ fileName: file.name, source: file });
    quiz.setName(card.id, text('lumora_name_from_file', file.name));
    return card;
  });
  remake(...added);
  renderSoon();
  keepPhotos(added);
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
  card.previous = { source: card.source, slide: keptSlide(card).slide, fileName: card.fileName, fit: card.fit,
                    fitChosen: card.fitChosen, part: card.part, width: card.width, height: card.height, problem: card.problem,
                    photo: card.photo };
  card.source = file;
  card.fileName = file.name;
  card.part = { turn: 0, crop: null }; // the frame was of the old picture
  if (card.fit === quizShape().rawFit) {
    card.fit = 0;
    card.fitChosen = false;
  }
  keepPhoto(card);
  remake(card);
  changed(card);
});

/** Turns and crops the card's picture, then makes its slide again. @param {Card} card */
async function choosePart(card) {
  if (!card.source || !card.width) return;
  const label = `slide ${quiz.indexOf(card.id) + 1} (${card.fileName})`;
  await editPart({ source: card.source, width: card.width, height: card.height, part: card.part, label }, (part) => {
    card.part = part;
    remake(card);
    changed(card);
    within(/** @type {HTMLLIElement} */ (views.get(card.id)), '.crop').focus();
  });
}

/** What the Move handles ask of the cards. @type {import('./reorder.js').Order} */
const order = {
  indexOf: quiz.indexOf,
  count: quiz.cardCount,
  moveTo(id, index) {
    for (let i = quiz.indexOf(id); i !== index; i += Math.sign(index - i)) quiz.swapCards(i, i + Math.sign(index - i));
    render();
    storeTexts(textsOf());
  },
  label: (id) => quiz.nameOf(quiz.indexOf(id)) || `slide ${quiz.indexOf(id) + 1}`,
  view: (id) => views.get(id),
};

/** Up and Down. @param {Card} card @param {number} by */
function move(card, by) {
  const j = quiz.indexOf(card.id) + by;
  if (j < 0 || j >= quiz.cardCount()) return;
  order.moveTo(card.id, j);
  within(/** @type {HTMLLIElement} */ (views.get(card.id)), by < 0 ? '.up' : '.down').focus();
}

function forgetCards() {
  for (const item of views.values()) item.remove();
  views.clear();
  work.clear();
}

/**
 * The slides of the quiz the module opened, in place of the cards.
 * @param {string} fileName
 * @param {import('./store.js').OpenedQuiz} opened the slide file and its info file (empty: none)
 */
export async function openedCards(fileName, opened) {
  await clearStore();
  forgetCards();
  number('lumora_cards_from_opened', nextId);
  for (const id of quiz.cardIds()) {
    addCard({ fileName, source: null, fit: quizShape().rawFit, width: quizShape().slideWidth, height: quizShape().slideHeight }, id);
    nextId = Math.max(nextId, id + 1);
  }
  render();
  await storeAll(textsOf(), inOrder().map(keptSlide), opened);
}

/** No cards and no title: a new quiz. */
export async function clearCards() {
  forgetCards();
  quiz.clearQuiz();
  forgetQueue();
  number('lumora_forget_opened');
  note([]);
  await clearStore();
  render();
}

/** @param {string} value */
export function setTitle(value) {
  quiz.setTitle(value);
  render();
  storeTexts(textsOf());
}

/** The cards as they were kept, their slides queued where they have none yet. */
export async function restoreCards() {
  const kept = await restore();
  if (!kept) return;
  const opened = kept.opened;
  if (opened) quiz.openQuiz(opened.slides, opened.lines);
  quiz.setTitle(kept.texts.title);
  nextId = kept.texts.nextId;
  const pending = [];
  for (const { name, info, slide, ...picture } of kept.cards) {
    // A photo the browser has let go since is as good as one it had no room for.
    const photo = picture.source ? 'kept' : picture.photo === 'kept' ? 'no room' : picture.photo || 'slide only';
    const card = addCard({ ...picture, photo });
    quiz.setName(card.id, name);
    info.forEach((line, l) => quiz.setInfo(card.id, l, line));
    if (slide) showSlide(card, slide);
    else if (!card.problem && card.source) pending.push(card);
  }
  nextId = Math.max(nextId, ...quiz.cardIds().map((id) => id + 1));
  render();
  remake(...pending);
}

export function startMakingSlides() {
  reportTo({
    finished: (card, result) => slideMade(/** @type {Card} */ (card), result),
    wanted: (card) => work.get(card.id) === card,
    changed: renderSoon,
  });
}
