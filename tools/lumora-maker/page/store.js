// Kept in the browser (IndexedDB): the texts, each slide and each picture,
// written after every change, so that a reload finds the work as it was.
// The quiz comes first: when the browser has no room for both, the photos
// go (their slides stay, only they cannot be cropped anew). Where the
// browser keeps nothing the page still works.

/**
 * What is kept of a card beside its slide and its picture.
 * @typedef {object} KeptCard
 * @property {number} id
 * @property {string} fileName
 * @property {string} name
 * @property {string[]} info
 * @property {number} fit
 * @property {boolean} fitChosen
 * @property {import('./slide-job.js').Part} [part] (none in work kept before cropping came)
 * @property {Photo} [photo] (none in work kept before: its photo is kept, if it had one)
 * @property {number} width
 * @property {number} height
 * @property {string} problem
 */
/**
 * @typedef {object} KeptTexts
 * @property {string} title
 * @property {number} nextId
 * @property {KeptCard[]} cards
 */
/** @typedef {{ slides: Uint8Array<ArrayBuffer>, lines: Uint8Array<ArrayBuffer> }} OpenedQuiz the quiz file the work started from */
/**
 * Where a card's photo is: 'kept' in the browser beside the project;
 * 'slide only' when the card came from a quiz file, which holds no photo;
 * 'no room' when the browser had no room to keep it, 'refused' when it
 * would not keep it (a private window may keep no files).
 * @typedef {'kept' | 'slide only' | 'no room' | 'refused'} Photo
 */
/**
 * What the store tells the page.
 * @typedef {object} Listener
 * @property {() => void} changed as writes start and end
 * @property {() => void} photosDropped every photo kept was let go to make room for the quiz
 * @property {(why: 'no room' | 'refused') => void} unkept the quiz itself could not be kept
 */

/** @type {IDBDatabase | null} */
let database = null;
/** @type {Set<Promise<string>>} the writes not yet done */
const pending = new Set();
/** @type {Listener} */
let told = { changed: () => {}, photosDropped: () => {}, unkept: () => {} };

/** Opens the browser's store, if it has one. @param {Listener} listener */
export async function openStore(listener) {
  told = listener;
  database = await new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open('lumora-maker', 1);
    } catch {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore('work');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
  if (!database) told.unkept('refused'); // nothing kept, the page still works
}

/** True while a change is being written. */
export const keeping = () => pending.size > 0;

/**
 * One change in one transaction.
 * @param {(store: IDBObjectStore) => void} change
 * @returns {Promise<string>} '' once written, else the browser's reason
 *   ('QuotaExceededError' when it has no room)
 */
function attempt(change) {
  if (!database) return Promise.resolve('');
  /** @type {IDBTransaction} */
  let transaction;
  try {
    transaction = database.transaction('work', 'readwrite');
    change(transaction.objectStore('work'));
  } catch (error) {
    return Promise.resolve(error instanceof DOMException ? error.name : 'UnknownError');
  }
  return new Promise((resolve) => {
    transaction.oncomplete = () => resolve('');
    transaction.onabort = () => resolve(transaction.error ? transaction.error.name : 'AbortError');
  });
}

/** @type {Promise<string>} */
let last = Promise.resolve('');
/**
 * Writes one after another, a second try included, so that no older change
 * lands after a newer one.
 * @param {() => Promise<string>} task
 */
function inTurn(task) {
  const done = last.then(task);
  last = done;
  pending.add(done);
  done.then(() => {
    pending.delete(done);
    told.changed();
  });
  told.changed();
  return done;
}

/** @param {(store: IDBObjectStore) => void} change */
const write = (change) => inTurn(() => attempt(change));

const photoKeys = () => IDBKeyRange.bound('source-', 'source-\uffff');

/**
 * A change to the quiz itself (its texts, slides, the file it came from).
 * Should the browser have no room, the photos are let go and it is tried
 * once more: the quiz matters more than cropping it anew.
 * @param {(store: IDBObjectStore) => void} change
 */
function keep(change) {
  return inTurn(async () => {
    let why = await attempt(change);
    if (why === 'QuotaExceededError' && !(await attempt((store) => store.delete(photoKeys())))) {
      told.photosDropped();
      why = await attempt(change);
    }
    if (why) told.unkept(why === 'QuotaExceededError' ? 'no room' : 'refused');
    return why;
  });
}

/** @param {KeptTexts} texts */
export const storeTexts = (texts) => keep((store) => store.put(texts, 'texts'));

/** @param {string} why a write's outcome @returns {Photo} where its photo is now */
const photoAfter = (why) => (!why ? 'kept' : why === 'QuotaExceededError' ? 'no room' : 'refused');

/**
 * The cards' photos beside them, so that they can be cropped anew after a
 * reload: in one go, as twenty photographs chosen at once are written far
 * sooner together than one after another; should the browser have no room
 * for all, one by one, so that those that fit are kept.
 * @param {{ id: number, source: Blob }[]} photos
 * @returns {Promise<Photo[]>} where each is now
 */
export async function storeSources(photos) {
  /** @type {string[]} */
  let outcomes = [];
  await inTurn(async () => {
    const why = await attempt((store) => { for (const { id, source } of photos) store.put(source, 'source-' + id); });
    outcomes = photos.map(() => why);
    if (why !== 'QuotaExceededError' || photos.length < 2) return why;
    for (const [i, { id, source }] of photos.entries()) outcomes[i] = await attempt((store) => store.put(source, 'source-' + id));
    return '';
  });
  return outcomes.map(photoAfter);
}

/** @param {KeptTexts} texts @param {{ id: number, slide: Uint8Array<ArrayBuffer> | null }} [card] */
export function store(texts, card) {
  return keep((store) => {
    store.put(texts, 'texts');
    if (card) store.put(card.slide, 'slide-' + card.id);
  });
}

/** The card gone: its slide and its photo with it. @param {number} id */
export const forget = (id) => write((store) => { store.delete('slide-' + id); store.delete('source-' + id); });

/** The card's photo alone gone (its slide stays). @param {number} id */
export const forgetSource = (id) => write((store) => store.delete('source-' + id));

export const clearStore = () => write((store) => store.clear());

/**
 * Every card's texts and slide, and the quiz they were opened from.
 * @param {KeptTexts} texts
 * @param {{ id: number, slide: Uint8Array<ArrayBuffer> | null }[]} cards
 * @param {OpenedQuiz | null} opened
 */
export function storeAll(texts, cards, opened) {
  return keep((store) => {
    store.put(texts, 'texts');
    for (const card of cards) store.put(card.slide, 'slide-' + card.id);
    if (opened) store.put(opened, 'opened');
    else store.delete('opened');
  });
}

/** @param {string} key @returns {Promise<any>} */
function read(key) {
  return new Promise((resolve) => {
    if (!database) { resolve(undefined); return; }
    const request = database.transaction('work').objectStore('work').get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(undefined);
  });
}

/**
 * The work as it was kept, if any.
 * @returns {Promise<{ texts: KeptTexts, opened: OpenedQuiz | null,
 *   cards: (KeptCard & { slide: Uint8Array<ArrayBuffer> | null, source: Blob | null })[] } | null>}
 */
export async function restore() {
  /** @type {KeptTexts | undefined} */
  const texts = await read('texts');
  if (!texts) return null;
  const opened = (await read('opened')) || null;
  const cards = [];
  for (const saved of texts.cards)
    cards.push(Object.assign({}, saved, { slide: (await read('slide-' + saved.id)) || null,
                                          source: (await read('source-' + saved.id)) || null }));
  return { texts, opened, cards };
}
