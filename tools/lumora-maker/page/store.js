// Kept in the browser (IndexedDB): the texts, each slide and each picture,
// written after every change, so that a reload finds the work as it was.
// Where the browser keeps nothing the page still works.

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

/** @type {IDBDatabase | null} */
let database = null;
/** @type {Set<Promise<void>>} */
const pending = new Set();
/** @type {() => void} */
let changed = () => {};

/** Opens the browser's store, if it has one. @param {() => void} keptChanged told as writes start and end */
export async function openStore(keptChanged) {
  changed = keptChanged;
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
    request.onerror = () => resolve(null); // nothing kept, the page still works
  });
}

/** True while a change is being written. */
export const keeping = () => pending.size > 0;

/** @param {(store: IDBObjectStore) => void} change */
function write(change) {
  if (!database) return Promise.resolve();
  const transaction = database.transaction('work', 'readwrite');
  change(transaction.objectStore('work'));
  /** @type {Promise<void>} */
  const done = new Promise((resolve) => {
    transaction.oncomplete = transaction.onerror = transaction.onabort = () => resolve();
  });
  pending.add(done);
  done.then(() => {
    pending.delete(done);
    changed();
  });
  changed();
  return done;
}

/** @param {KeptTexts} texts */
export const storeTexts = (texts) => write((store) => store.put(texts, 'texts'));

/** @param {number} id @param {Blob | null} source */
export const storeSource = (id, source) => write((store) => store.put(source, 'source-' + id));

/** @param {KeptTexts} texts @param {{ id: number, slide: Uint8Array<ArrayBuffer> | null }} [card] */
export function store(texts, card) {
  return write((store) => {
    store.put(texts, 'texts');
    if (card) store.put(card.slide, 'slide-' + card.id);
  });
}

/** @param {number} id */
export const forget = (id) => write((store) => { store.delete('slide-' + id); store.delete('source-' + id); });

export const clearStore = () => write((store) => store.clear());

/**
 * Every card's texts and slide, and the quiz they were opened from.
 * @param {KeptTexts} texts
 * @param {{ id: number, slide: Uint8Array<ArrayBuffer> | null }[]} cards
 * @param {OpenedQuiz | null} opened
 */
export function storeAll(texts, cards, opened) {
  return write((store) => {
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
