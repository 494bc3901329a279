// The workers' module (lumora-maker-slides.js): a picture file in, its
// slide out, with the tool's decoders, fit and quantiser. It is the larger
// of the two, so the page loads it only once it has a picture: in each
// worker, or on the page itself where no worker starts.
/* global createMakerSlides -- lumora-maker-slides.js, loaded by startSlides (or before the program of a worker started from text) */
import { compileModule, loadScript, moduleCalls, startCompiled, startModule } from './maker-module.js';

const Wasm = 'lumora-maker-slides.wasm';

/** @type {MakerModule} */
let slides;
/** @type {Promise<void> | null} */
let starting = null;

/**
 * Starts the module, once: from its WebAssembly compiled already where the
 * page gives it (`compiled`), else fetched and compiled here.
 * @param {WebAssembly.Module | null} [compiled]
 */
export function startSlides(compiled = null) {
  starting ??= (async () => {
    if (typeof createMakerSlides === 'undefined') {
      if (typeof document === 'undefined') importScripts('lumora-maker-slides.js');
      else await loadScript('lumora-maker-slides.js');
    }
    slides = compiled ? await startCompiled(createMakerSlides, compiled) : await startModule(createMakerSlides, Wasm);
  })();
  return starting;
}

/** The module's WebAssembly compiled, for the workers to share. */
export const compileSlides = () => compileModule(Wasm);

export const { text, number, withBytes, intoBytes, memory } = moduleCalls(() => slides);
