// The workers' module (lumora-maker-slides.js): a picture file in, its
// slide out, with the tool's decoders, fit and quantiser. It is the larger
// of the two, so the page loads it only once it has a picture: in each
// worker, or on the page itself where no worker starts.
/* global createMakerSlides -- lumora-maker-slides.js, loaded by startSlides (or before the program of a worker started from text) */
import { loadScript, moduleCalls, startModule } from './maker-module.js';

/** @type {MakerModule} */
let slides;
/** @type {Promise<void> | null} */
let starting = null;

/** Starts the module, once. */
export function startSlides() {
  starting ??= (async () => {
    if (typeof createMakerSlides === 'undefined') {
      if (typeof document === 'undefined') importScripts('lumora-maker-slides.js');
      else await loadScript('lumora-maker-slides.js');
    }
    slides = await startModule(createMakerSlides, 'lumora-maker-slides.wasm');
  })();
  return starting;
}

export const { text, number, withBytes, intoBytes, memory } = moduleCalls(() => slides);
