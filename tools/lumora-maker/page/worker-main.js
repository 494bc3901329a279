// A worker's program: the workers' module started (and warmed up), then one
// slide made for each message. From a page opened from a file the page
// starts it from its own text, with the module's program and WebAssembly
// before it.
import { makeSlide } from './slide-job.js';
import { number, startSlides } from './slide-module.js';

const ready = startSlides().then(() => number('lumora_warm_up'));
self.onmessage = async (event) => {
  const job = event.data;
  /** @type {import('./slide-job.js').SlideResult} */
  let result;
  try {
    await ready;
    result = await makeSlide(job);
  } catch (error) {
    result = { problem: 'it could not be made into a slide (' + (error instanceof Error ? error.message : error) + ')' };
  }
  self.postMessage(Object.assign({ id: job.id, token: job.token }, result), { transfer: result.slide ? [result.slide.buffer] : [] });
};
