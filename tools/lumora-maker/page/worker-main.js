// A worker's program: the workers' module started from the WebAssembly the
// page compiled (and warmed up), then one slide made for each message, in
// turn. From a page opened from a file the page starts it from its own
// text, with the module's program and WebAssembly before it.
import { makeSlide } from './slide-job.js';
import { number, startSlides } from './slide-module.js';

// The page gives the module's WebAssembly compiled (or null, where it could
// not compile it) before or after the first picture.
/** @type {(compiled: WebAssembly.Module | null) => void} */
let given = () => {};
const ready = new Promise((resolve) => { given = resolve; }).then((compiled) => startSlides(compiled))
  .then(() => number('lumora_warm_up'));

/** @type {() => void} the page let this worker hold what it asked for */
let granted = () => {};
/** Asks the page to let this worker hold `bytes`, and waits. @param {number} bytes */
function mayHold(bytes) {
  self.postMessage({ asking: bytes });
  return /** @type {Promise<void>} */ (new Promise((resolve) => { granted = resolve; }));
}

/** The slide of one message's picture, or why there is none, back to the page. */
async function answer(/** @type {import('./slide-job.js').SlideJob} */ job) {
  /** @type {import('./slide-job.js').SlideResult} */
  let result;
  try {
    await ready;
    result = await makeSlide(job, mayHold);
  } catch (error) {
    result = { problem: 'it could not be made into a slide (' + (error instanceof Error ? error.message : error) + ')' };
  }
  self.postMessage(Object.assign({ id: job.id, token: job.token }, result), { transfer: result.slide ? [result.slide.buffer] : [] });
}

// The page may give the next picture before this one is done: one at a
// time, in turn, so that only one is ever held.
let line = Promise.resolve();
self.onmessage = (event) => {
  if ('compiled' in event.data) given(event.data.compiled);
  else if ('granted' in event.data) granted();
  else line = line.then(() => answer(event.data));
};
