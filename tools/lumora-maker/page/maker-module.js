// The slide pipeline's WebAssembly module (lumora-maker.js), one for the
// page and one for each worker: every rule, limit and message of the maker
// comes from it. Texts go in and out as UTF-8.
/* global createMaker -- lumora-maker.js, loaded before the page's script and the worker's */

/** @type {MakerModule} */
let maker;

/**
 * Starts the module. It carries its WebAssembly inline; it would first try
 * to fetch that data: address, which a strict Content-Security-Policy
 * refuses (and reports), so while it starts it finds no fetch and reads its
 * own bytes.
 * @returns {Promise<MakerModule>}
 */
export async function startMaker() {
  const realFetch = self.fetch;
  /** @type {any} */ (self).fetch = undefined;
  let started;
  try {
    started = createMaker();
  } finally {
    self.fetch = realFetch;
  }
  maker = await started;
  return maker;
}

/** @param {unknown[]} args */
const types = (args) => args.map((a) => (typeof a === 'string' ? 'string' : 'number'));

/** A text the module answers. @param {string} name @param {...(string | number)} args @returns {string} */
export const text = (name, ...args) => maker.ccall(name, 'string', types(args), args);

/** A number the module answers. @param {string} name @param {...(string | number)} args @returns {number} */
export const number = (name, ...args) => maker.ccall(name, 'number', types(args), args);

/**
 * `use` given where the bytes lie in the module's memory, for the call alone.
 * @template T
 * @param {Uint8Array<ArrayBuffer>} bytes
 * @param {(at: number) => T} use
 * @returns {T}
 */
export function withBytes(bytes, use) {
  const at = maker._malloc(bytes.length || 1);
  try {
    maker.HEAPU8.set(bytes, at);
    return use(at);
  } finally {
    maker._free(at);
  }
}

/**
 * `use` given room for `size` bytes in the module's memory, then a copy of
 * what it wrote there.
 * @param {number} size
 * @param {(at: number) => void} use
 * @returns {Uint8Array<ArrayBuffer>}
 */
export function intoBytes(size, use) {
  const at = maker._malloc(size);
  try {
    use(at);
    return maker.HEAPU8.slice(at, at + size);
  } finally {
    maker._free(at);
  }
}

/** A copy of `size` bytes the module holds at `at`. @param {number} at @param {number} size */
export const bytesAt = (at, size) => maker.HEAPU8.slice(at, at + size);

/** The module's memory as it is now (it moves as the memory grows). */
export const memory = () => maker.HEAPU8;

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
