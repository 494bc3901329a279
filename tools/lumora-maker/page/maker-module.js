// The slide pipeline's WebAssembly modules: the page's own (lumora-maker.js:
// the quiz, its texts, files and print-out), and the workers'
// (lumora-maker-slides.js: pictures to slides, slide-module.js), each
// answering through the same calls. Every rule, limit and message of the
// maker comes from them. Texts go in and out as UTF-8.
/* global createMaker -- lumora-maker.js, loaded before the page's script */

/**
 * A module's WebAssembly: fetched from beside the page where it is served;
 * opened from a file, where the browser fetches nothing, carried by
 * make-modules.js (loaded only then, and given to a worker started from the
 * page's own text before its program).
 * @param {(options: ModuleOptions) => Promise<MakerModule>} create the module's factory
 * @param {string} wasm its WebAssembly's file name
 * @returns {Promise<MakerModule>}
 */
export async function startModule(create, wasm) {
  const carried = await carriedBytes(wasm);
  return create(carried ? { wasmBinary: carried } : {});
}

/**
 * A module's WebAssembly as make-modules.js carries it, for a page opened
 * from a file; null where the page is served.
 * @param {string} wasm
 * @returns {Promise<Uint8Array<ArrayBuffer> | null>}
 */
async function carriedBytes(wasm) {
  if (typeof document !== 'undefined' && location.protocol === 'file:') await loadScript('make-modules.js');
  const carried = /** @type {any} */ (self).lumoraModuleFiles;
  if (!carried) return null;
  const wasmBinary = carriedFile('make-modules.js', carried, wasm);
  if (wasmBinary instanceof Error) throw wasmBinary;
  return wasmBinary;
}

/**
 * A file that a script beside a page opened from a file (make-modules.js,
 * make-player.js) carries in `files`, as base64 by its name; or an Error
 * when that script is of another release.
 * @param {string} script @param {Record<string, string>} files @param {string} name
 * @returns {Uint8Array<ArrayBuffer> | Error}
 */
export function carriedFile(script, files, name) {
  if (!(name in files)) return new Error(`${script} beside this page's file does not carry ${name}: copy the pages' files of one release together`);
  return Uint8Array.from(atob(files[name]), (c) => c.charCodeAt(0));
}

/**
 * A module's WebAssembly compiled, once, to be started in each worker: the
 * browser then compiles it once, not once a worker, and the code it makes
 * faster as it runs in one worker serves them all.
 * @param {string} wasm its WebAssembly's file name
 * @returns {Promise<WebAssembly.Module>}
 */
export async function compileModule(wasm) {
  const carried = await carriedBytes(wasm);
  if (carried) return WebAssembly.compile(carried);
  const response = fetch(wasm);
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    // A server that does not name its type as WebAssembly's.
    return WebAssembly.compile(await (await fetch(wasm)).arrayBuffer());
  }
}

/**
 * The module started from its WebAssembly compiled already.
 * @param {(options: ModuleOptions) => Promise<MakerModule>} create the module's factory
 * @param {WebAssembly.Module} compiled
 * @returns {Promise<MakerModule>}
 */
export function startCompiled(create, compiled) {
  return create({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    },
  });
}

/** @type {Map<string, Promise<void>>} */
const loaded = new Map();

/**
 * Loads the script beside the page once.
 * @param {string} name
 * @param {string} [beside] where it was looked for, as its message says
 * @returns {Promise<void>}
 */
export function loadScript(name, beside = 'this page') {
  if (!loaded.has(name)) {
    loaded.set(name, new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement('script'), { src: name });
      script.onload = () => resolve();
      script.onerror = () => {
        loaded.delete(name);
        reject(new Error(`${name} is missing beside ${beside}: copy it there with the other pages' files`));
      };
      document.head.append(script);
    }));
  }
  return /** @type {Promise<void>} */ (loaded.get(name));
}

/** @param {unknown[]} args */
const types = (args) => args.map((a) => (typeof a === 'string' ? 'string' : 'number'));

/**
 * The calls into the module `current` gives, once started.
 * @param {() => MakerModule} current
 */
export function moduleCalls(current) {
  return {
    /** A text the module answers. @param {string} name @param {...(string | number)} args @returns {string} */
    text: (name, ...args) => current().ccall(name, 'string', types(args), args),
    /** A number the module answers. @param {string} name @param {...(string | number)} args @returns {number} */
    number: (name, ...args) => current().ccall(name, 'number', types(args), args),
    /**
     * `use` given where the bytes lie in the module's memory, for the call alone.
     * @template T
     * @param {Uint8Array<ArrayBuffer>} bytes
     * @param {(at: number) => T} use
     * @returns {T}
     */
    withBytes(bytes, use) {
      const module = current();
      const at = module._malloc(bytes.length || 1);
      try {
        module.HEAPU8.set(bytes, at);
        return use(at);
      } finally {
        module._free(at);
      }
    },
    /**
     * `use` given room for `size` bytes in the module's memory, then a copy of
     * what it wrote there.
     * @param {number} size
     * @param {(at: number) => void} use
     * @returns {Uint8Array<ArrayBuffer>}
     */
    intoBytes(size, use) {
      const module = current();
      const at = module._malloc(size);
      try {
        use(at);
        return current().HEAPU8.slice(at, at + size);
      } finally {
        module._free(at);
      }
    },
    /** A copy of `size` bytes the module holds at `at`. @param {number} at @param {number} size */
    bytesAt: (at, size) => current().HEAPU8.slice(at, at + size),
    /** The module's memory as it is now (it moves as the memory grows). */
    memory: () => current().HEAPU8,
  };
}

/** @type {MakerModule} */
let maker;

/** Starts the page's module. @returns {Promise<MakerModule>} */
export async function startMaker() {
  maker = await startModule(createMaker, 'lumora-maker.wasm');
  return maker;
}

export const { text, number, withBytes, intoBytes, bytesAt, memory } = moduleCalls(() => maker);

/**
 * The quiz's shape as the module has it: the fits by number, slides and
 * their info lines, and how large a file the page opens as a quiz.
 * @typedef {object} QuizShape
 * @property {string[]} fits the fits' names, by number
 * @property {number} rawFit the fit that takes a picture as slide pixels
 * @property {number} slideWidth
 * @property {number} slideHeight
 * @property {number} slideCount
 * @property {number} infoLines
 * @property {number} slideBytes a slide's palette and pixels
 * @property {number} openLimit
 */
/** @type {QuizShape | null} */
let shape = null;

/** @returns {QuizShape} */
export function quizShape() {
  shape ||= {
    fits: Array.from({ length: number('lumora_fit_count') }, (_, fit) => text('lumora_fit_name', fit)),
    rawFit: number('lumora_raw_fit'),
    slideWidth: number('lumora_slide_width'),
    slideHeight: number('lumora_slide_height'),
    slideCount: number('lumora_slide_count'),
    infoLines: number('lumora_info_lines'),
    slideBytes: number('lumora_slide_bytes'),
    openLimit: number('lumora_open_limit'),
  };
  return shape;
}
