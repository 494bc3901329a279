// The workers that make the slides, each one slide at a time (as many as
// workerCount says), started with the page: their module is the larger one,
// compiled once on the page for all of them, and the page does not wait for
// it. Where none can start the page makes the slides itself, one at a time.
/* global createMakerSlides -- lumora-maker-slides.js, loaded before a worker is started from text */
import workerProgram from 'worker-program';
import { workerCount } from './card-state.js';
import { loadScript } from './maker-module.js';
import { makeSlide } from './slide-job.js';
import { compileSlides } from './slide-module.js';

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
 */
/**
 * @typedef {object} Slot
 * @property {Worker | null} worker null: the page makes this slot's slides itself
 * @property {Pictured | null} card the one it is making a slide of
 * @property {Pictured | null} next the one its worker makes next, already given to it
 * @property {boolean} used it has made a slide since it started
 * @property {number} kept the most its pictures since it started held: a worker's
 *   memory grows to what it needs and never shrinks
 * @property {number} allowed what the pictures given to it may hold without asking
 * @property {number} asking the bytes it asks to hold for its picture, more than
 *   it may without asking (0: none); it holds no more than it kept meanwhile
 */

const WorkerCount = workerCount(navigator.hardwareConcurrency, 'deviceMemory' in navigator ? Number(navigator.deviceMemory) : undefined);
// A worker keeps the memory of its last photograph, so a few seconds after
// the last slide is made each is replaced by a fresh one.
const RestAfter = 5000;
// What all the workers may hold at once, so that whatever is dropped the
// page stays well under 2 GB in all its processes. Each worker may hold its
// share without asking; one whose picture needs more (as its module counts
// it: a photograph read reduced needs far less than one decoded whole) asks,
// and waits until the others leave it room; one alone may always go on.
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
/** @type {Promise<WebAssembly.Module | null> | null} their module, compiled once for all (null: it could not be) */
let compiled = null;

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
  const worker = slot.worker;
  compiled ??= compileSlides().catch(() => null); // then each worker compiles its own
  compiled.then((module) => worker.postMessage({ compiled: module }));
  worker.onmessage = (event) => {
    if ('asking' in event.data) asked(slot, event.data.asking);
    else finished(slot, event.data);
  };
  worker.onerror = (event) => { // this worker cannot run: its card goes to another, or to the page
    event.preventDefault();
    slots.splice(slots.indexOf(slot), 1); // and with it what it asked for
    if (!slots.length) slots.push(pageSlot());
    for (const card of [slot.next, slot.card]) if (card) waiting.unshift(card);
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

/** A slot with no worker yet: where none starts, the page's own. @returns {Slot} */
const pageSlot = () => ({ worker: null, card: null, next: null, used: false, kept: 0, allowed: 0, asking: 0 });

/** The workers started, or the page's own slot where none starts. */
async function startSlots() {
  for (let i = 0; i < WorkerCount; ++i) {
    /** @type {Slot} */
    const slot = pageSlot();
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
  if (!slots.length) slots.push(pageSlot());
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
  slot.kept = slot.allowed = slot.asking = 0;
  if (!startWorker(slot)) slot.worker = null; // the page makes this slot's slides itself
}

/** What the slot's worker may hold now. @param {Slot} slot */
const claim = (slot) => Math.max(slot.kept, slot.asking ? 0 : slot.allowed);

/** What the workers may hold now, but `slot`'s. @param {Slot} slot */
const heldBesides = (slot) => slots.reduce((sum, other) => sum + (other === slot ? 0 : claim(other)), 0);

/** A worker's share of what all may hold. */
const share = () => HeldBudget / slots.length;

/**
 * Whether `slot` may hold `bytes` beside what the others may, once idle
 * ones let go of what they kept; with no other at work, always.
 * @param {Slot} slot @param {number} bytes
 */
function mayHold(slot, bytes) {
  const fitsNow = () => heldBesides(slot) + Math.max(slot.kept, bytes) <= HeldBudget;
  if (fitsNow()) return true;
  // This one too, where what it kept of an earlier picture stands in the way.
  for (const idle of slots) if (!idle.card && (idle !== slot || slot.kept > bytes)) restSlot(idle);
  return fitsNow() || !slots.some((other) => other !== slot && other.card);
}

/** Workers that asked to hold more are let, as far as there is room. */
function giveRoom() {
  for (const slot of slots) {
    if (!slot.asking || !slot.worker || !mayHold(slot, slot.asking)) continue;
    slot.kept = Math.max(slot.kept, slot.asking);
    slot.asking = 0;
    slot.worker.postMessage({ granted: true });
  }
  // Every worker at work waits for room, and what the others kept stands
  // in its way: all but the first start afresh, their pictures queued again.
  const busy = slots.filter((slot) => slot.card), asking = busy.filter((slot) => slot.asking);
  if (asking.length < 2 || asking.length < busy.length) return;
  for (const slot of asking.slice(1)) {
    for (const card of [slot.next, slot.card]) if (card) { card.working = false; waiting.unshift(card); }
    slot.card = slot.next = null;
    restSlot(slot);
  }
  giveRoom();
}

/** The worker asks to hold more for its picture. @param {Slot} slot @param {number} bytes */
function asked(slot, bytes) {
  slot.asking = bytes;
  pump();
}

/**
 * @param {Slot} slot
 * @param {SlideResult & { token: number }} result
 */
function finished(slot, result) {
  const card = slot.card;
  slot.card = slot.next;
  slot.next = null;
  slot.kept = Math.max(slot.kept, result.held || 0);
  if (!slot.card) slot.allowed = 0;
  if (slot.card) slot.card.working = true; // its worker is on it already
  if (card) finishedCard(card, result);
  pump();
}

/** The first waiting card still wanted, with a picture. */
function nextWaiting() {
  let card;
  while ((card = waiting[0]) && (!stillWanted(card) || !card.source)) waiting.shift();
  return card;
}

/**
 * Lets workers that asked hold more, as room allows, then hands out
 * waiting cards: first to idle workers, then one more to each busy worker,
 * which it starts on as soon as it is done, so that it never waits for the
 * page to answer its slide (the page may be drawing cards). While a worker
 * waits for room nothing more is handed out, so that it gets it in the end.
 */
function pump() {
  giveRoom();
  handOut: for (const ahead of [false, true]) {
    for (const slot of slots) {
      if (slots.some((other) => other.asking)) break handOut;
      if (ahead ? !slot.card || slot.next || !slot.worker : slot.card) continue;
      const card = nextWaiting();
      if (!card || !card.source) break handOut;
      if (!mayHold(slot, share())) break handOut;
      const allowed = Math.max(slot.kept, share()); // what its memory holds already costs nothing more
      waiting.shift();
      if (ahead) slot.next = card;
      else slot.card = card;
      slot.used = true;
      slot.allowed = Math.max(slot.allowed, allowed);
      card.working = !ahead;
      /** @type {SlideJob} */
      const job = { id: card.id, token: card.token, blob: card.source, fit: card.fit, fitChosen: card.fitChosen, part: card.part };
      if (slot.worker) slot.worker.postMessage(Object.assign(job, { allowance: allowed }));
      else makeSlide(job).then((result) => finished(slot, Object.assign({ token: job.token }, result)));
    }
  }
  changed();
  clearTimeout(restTimer);
  if (!making()) restTimer = setTimeout(rest, RestAfter);
}

/**
 * Starts the workers now, beside the page's own start: a worker takes a
 * while to start and warm up, and the maker may choose pictures as soon as
 * the page is ready.
 */
export function startWorkers() {
  starting ??= startSlots().then(pump);
}

/**
 * The hooks the workers report to, once the page is started.
 * @param {object} hooks
 * @param {(card: Pictured, result: SlideResult & { token: number }) => void} hooks.finished a slide made or refused
 * @param {(card: Pictured) => boolean} hooks.wanted the card is still on the list
 * @param {() => void} hooks.changed the cards being made changed
 */
export function reportTo(hooks) {
  finishedCard = hooks.finished;
  stillWanted = hooks.wanted;
  changed = hooks.changed;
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
