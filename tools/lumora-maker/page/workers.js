// The workers that make the slides, each one slide at a time (as many as
// workerCount says), started once the page is ready (or by the first
// picture, if that comes first): their module is the larger one, so the
// page does not wait for it. Where none can start the page makes the slides
// itself, one at a time.
/* global createMakerSlides -- lumora-maker-slides.js, loaded before a worker is started from text */
import workerProgram from 'worker-program';
import { workerCount } from './card-state.js';
import { loadScript } from './maker-module.js';
import { heldBytes, pictureHeader } from './picture-size.js';
import { makeSlide } from './slide-job.js';

/** @typedef {import('./slide-job.js').SlideJob} SlideJob */
/** @typedef {import('./slide-job.js').SlideResult} SlideResult */
/**
 * A picture waiting for its slide, or being made into one.
 * @typedef {object} Pictured
 * @property {number} id
 * @property {number} token which of its requests is the latest
 * @property {Blob | null} source the picture, if it has one
 * @property {number} fit
 * @property {boolean} fitChosen
 * @property {import('./slide-job.js').Part} part
 * @property {boolean} working a worker is making its slide
 * @property {import('./picture-size.js').PictureHeader | null} [header] what the first bytes of `sized` say (null: they could not be read)
 * @property {Blob} [sized] the picture whose header that is
 * @property {Blob} [sizing] the picture whose header is being read
 */
/**
 * @typedef {object} Slot
 * @property {Worker | null} worker null: the page makes this slot's slides itself
 * @property {Pictured | null} card the one it is making a slide of
 * @property {boolean} used it has made a slide since it started
 * @property {number} held the bytes its pictures since it started held at most: a
 *   worker's memory grows to what it needs and never shrinks
 */

const WorkerCount = workerCount(navigator.hardwareConcurrency, 'deviceMemory' in navigator ? Number(navigator.deviceMemory) : undefined);
// A worker keeps the memory of its last photograph, so a few seconds after
// the last slide is made each is replaced by a fresh one.
const RestAfter = 5000;
// What all the workers may hold at once, as the module counts what each
// picture costs its worker (a photograph read reduced far less than one
// decoded whole), so that whatever is dropped the page stays well under 2 GB
// in all its processes. A picture is held back until it fits; one alone
// always goes.
const HeldBudget = 1.2e9;

/** @type {Slot[]} */
const slots = [];
/** @type {Pictured[]} */
const waiting = [];
let restTimer = 0;
let tokens = 0;
/** @type {string | null} where the worker's file cannot be loaded (a page opened from a file) */
let fromSource = null;
/** @type {Promise<void> | null} the workers being started */
let starting = null;

/** @type {(card: Pictured, result: SlideResult & { token: number }) => void} */
let finishedCard = () => {};
/** @type {(card: Pictured) => boolean} */
let stillWanted = () => true;
/** @type {() => void} */
let changed = () => {};

/** @param {Slot} slot */
function startWorker(slot) {
  try {
    slot.worker = new Worker(fromSource || 'make-worker.js');
  } catch {
    return false;
  }
  slot.worker.onmessage = (event) => finished(slot, event.data);
  slot.worker.onerror = (event) => { // this worker cannot run: its card goes to another, or to the page
    event.preventDefault();
    slots.splice(slots.indexOf(slot), 1);
    if (!slots.length) slots.push({ worker: null, card: null, used: false, held: 0 });
    if (slot.card) waiting.unshift(slot.card);
    pump();
  };
  return true;
}

/**
 * The workers' program as a script of the page's own, for where the browser
 * loads no worker's file (a page opened from a file): the module's program
 * (which expects the name of its script, here none) and its WebAssembly
 * before it.
 */
async function workerSource() {
  await loadScript('lumora-maker-slides.js');
  const wasm = 'lumora-maker-slides.wasm';
  const carried = /** @type {any} */ (self).lumoraModuleFiles;
  const source = ["'use strict';", 'var _scriptDir;',
                  carried && wasm in carried ? `self.lumoraModuleFiles = ${JSON.stringify({ [wasm]: carried[wasm] })};` : '',
                  'var createMakerSlides = ' + createMakerSlides + ';', workerProgram].join('\n');
  return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
}

/** The workers started, or the page's own slot where none starts. */
async function startSlots() {
  for (let i = 0; i < WorkerCount; ++i) {
    /** @type {Slot} */
    const slot = { worker: null, card: null, used: false, held: 0 };
    if (!startWorker(slot)) {
      if (fromSource || i > 0) break;
      try {
        fromSource = await workerSource();
      } catch {
        break;
      }
      if (!startWorker(slot)) break;
    }
    slots.push(slot);
  }
  if (!slots.length) slots.push({ worker: null, card: null, used: false, held: 0 });
}

/** Idle workers that have made a slide are replaced by fresh ones. */
function rest() {
  for (const slot of slots) if (!slot.card) restSlot(slot);
}

/** An idle worker that has made a slide is replaced by a fresh one. @param {Slot} slot */
function restSlot(slot) {
  if (!slot.worker || !slot.used) return; // a fresh worker holds nothing yet
  slot.worker.terminate();
  slot.used = false;
  slot.held = 0;
  if (!startWorker(slot)) slot.worker = null; // the page makes this slot's slides itself
}

/** The bytes the workers hold now, but `slot`'s. @param {Slot} slot */
const heldBesides = (slot) => slots.reduce((sum, other) => sum + (other === slot ? 0 : other.held), 0);

/**
 * What the card's picture will cost its worker, once its header is read
 * (undefined before).
 * @param {Pictured} card
 */
function cost(card) {
  if (card.header === undefined || card.sized !== card.source) return undefined;
  return card.header ? heldBytes(card.header, card.fit, card.part) : 0; // unreadable: its worker says so at once
}

/**
 * Whether the next waiting card may go to `slot` now: its picture's header
 * is read and what it costs fits in what the workers hold, once idle ones
 * let theirs go.
 * @param {Slot} slot @param {Pictured} card
 * @returns {number | undefined} what the slot will hold with it, if it goes
 */
function fits(slot, card) {
  const bytes = cost(card);
  if (bytes === undefined) {
    if (card.source) sizeOf(card, card.source);
    return undefined;
  }
  const fitsNow = () => heldBesides(slot) + Math.max(slot.held, bytes) <= HeldBudget;
  if (fitsNow()) return Math.max(slot.held, bytes);
  // This one too, where what it kept of an earlier picture stands in the way.
  for (const idle of slots) if (!idle.card && (idle !== slot || slot.held > bytes)) restSlot(idle);
  return fitsNow() || !slots.some((other) => other.card) ? Math.max(slot.held, bytes) : undefined;
}

/** @type {{ card: Pictured, source: Blob }[]} the pictures whose headers are to be read, in order */
const unsized = [];
// Headers read at once: reading a file's first bytes costs the page a few
// milliseconds, so twenty started together would hold it up, and one at a
// time would keep the workers waiting on the file reads.
const HeaderReads = 4;
let readingHeaders = 0;

/** Reads the card's picture's size, then hands out cards again. @param {Pictured} card @param {Blob} source */
function sizeOf(card, source) {
  if (card.sizing === source) return;
  card.sizing = source;
  unsized.push({ card, source });
  if (readingHeaders < HeaderReads) readHeaders();
}

/** The headers waiting read in order, each in a task of its own. */
async function readHeaders() {
  ++readingHeaders;
  for (let next; (next = unsized.shift());) {
    const { card, source } = next;
    if (card.sizing !== source) continue; // replaced meanwhile: its new picture is further on
    const header = await pictureHeader(source).catch(() => null);
    if (card.sizing === source) card.sizing = undefined;
    if (card.source !== source) continue;
    card.header = header;
    card.sized = source;
    pump();
  }
  --readingHeaders;
}

/**
 * @param {Slot} slot
 * @param {SlideResult & { token: number }} result
 */
function finished(slot, result) {
  const card = slot.card;
  slot.card = null;
  if (card) finishedCard(card, result);
  pump();
}

function pump() {
  for (const slot of slots) {
    if (slot.card) continue;
    let card;
    while ((card = waiting[0]) && (!stillWanted(card) || !card.source)) waiting.shift();
    if (!card || !card.source) break;
    const held = fits(slot, card);
    if (held === undefined) break;
    waiting.shift();
    slot.card = card;
    slot.used = true;
    slot.held = held;
    card.working = true;
    /** @type {SlideJob} */
    const job = { id: card.id, token: card.token, blob: card.source, fit: card.fit, fitChosen: card.fitChosen, part: card.part };
    if (slot.worker) slot.worker.postMessage(job);
    else makeSlide(job).then((result) => finished(slot, Object.assign({ token: job.token }, result)));
  }
  changed();
  clearTimeout(restTimer);
  if (!making()) restTimer = setTimeout(rest, RestAfter);
}

/**
 * The hooks the workers report to; the workers start once the page is idle.
 * @param {object} hooks
 * @param {(card: Pictured, result: SlideResult & { token: number }) => void} hooks.finished a slide made or refused
 * @param {(card: Pictured) => boolean} hooks.wanted the card is still on the list
 * @param {() => void} hooks.changed the cards being made changed
 */
export function startWorkers(hooks) {
  finishedCard = hooks.finished;
  stillWanted = hooks.wanted;
  changed = hooks.changed;
  // Once the page is ready, while the maker chooses pictures.
  const start = () => { starting ??= startSlots().then(pump); };
  if (typeof requestIdleCallback === 'function') requestIdleCallback(start, { timeout: 1000 });
  else setTimeout(start, 0);
}

/**
 * The cards' slides made anew. Cards queued together are handed out and
 * shown once, not once a card: twenty photographs chosen at once would
 * otherwise redraw every card twenty times in one go.
 * @param {...Pictured} queued
 */
export function queue(...queued) {
  for (const card of queued) {
    card.token = ++tokens;
    if (!waiting.includes(card)) waiting.push(card);
    // Every header read in turn now, not each as its card comes to the front.
    if (card.source && card.sized !== card.source) sizeOf(card, card.source);
  }
  starting ??= startSlots().then(pump);
  pump();
}

/** No card waits for its slide any more. */
export function forgetQueue() {
  waiting.length = 0;
}

/** True while slides are waiting or being made. */
export function making() {
  return waiting.length > 0 || slots.some((slot) => slot.card);
}
