// Fitting and quantising a picture: the slow part, run in a worker so that
// the page never freezes, one slide at a time (or on the page itself where
// no worker starts), in the workers' module. The module decodes JPEG, PNG and WebP itself, as
// lumora-slides does; the browser decodes the other kinds, upright and in
// sRGB; transparent parts lie on black; the module fits and quantises it.
import { decodeInModule, firstSlice } from './module-decode.js';
import { intoBytes, memory, number, startSlides, text, withBytes } from './slide-module.js';

/**
 * @typedef {object} SlideJob
 * @property {number} id the card's
 * @property {number} token which of the card's requests this is
 * @property {Blob} blob the picture's file
 * @property {number} fit
 * @property {boolean} fitChosen the maker chose the fit
 * @property {Part} part the part of the picture kept
 * @property {number} [allowance] the bytes its worker may hold without asking
 *   (none: as many as it needs)
 */
/**
 * What a card keeps of its picture: turned clockwise by `turn` degrees (0,
 * 90, 180 or 270), then cropped to `crop` ([x, y, width, height] of the turned
 * picture), or all of it when `crop` is null.
 * @typedef {{ turn: number, crop: number[] | null }} Part
 */
/**
 * @typedef {object} SlideResult
 * @property {Uint8Array<ArrayBuffer>} [slide] the slide, palette first
 * @property {string} [problem] why there is none
 * @property {boolean} [refused] not a picture to make a slide of at all
 * @property {number} [width] the picture's, as decoded
 * @property {number} [height]
 * @property {number} [fit] the fit it was made with
 * @property {number} [held] the bytes it held meanwhile, as the module counts them
 */

/** @param {number} width @param {number} height */
const tooMany = (width, height) => text('lumora_picture_problem', 0, width, height);

/**
 * What the file's first bytes say, before anything is decoded: the
 * picture's size, checked, whether its pixels have a slide's shape and
 * whether the module decodes it; and the first of them, should the browser
 * not decode it.
 * @param {Uint8Array<ArrayBuffer>} first the file's first slice
 */
function fromHeader(first) {
  const head = first.subarray(0, 1 << 19);
  return withBytes(head, (at) => withBytes(new Uint8Array(8), (size) => {
    const problem = text('lumora_header_problem', at, head.length, size);
    const [width, height] = new Int32Array(memory().buffer.slice(size, size + 8));
    return {
      problem, width, height,
      slidePixels: number('lumora_slide_pixel_shape', at, head.length),
      inModule: number('lumora_module_decodes', at, head.length) === 1,
      head: head.slice(0, 4096),
      start: head.slice(0, number('lumora_held_start_bytes')),
    };
  }));
}

/**
 * Why the browser could not decode the file, as the module words it.
 * @param {Uint8Array<ArrayBuffer>} head @param {unknown} error
 */
function unreadable(head, error) {
  return withBytes(head, (at) => text('lumora_unreadable', at, head.length, String(error instanceof Error ? error.message : error)));
}

/**
 * The picture's pixels into the module's picture, a band of rows (about a
 * megabyte) at a time, so that the whole picture is never held twice: copied
 * from a video frame of it straight into the module's memory where the
 * browser can, else read back from a canvas (there laid on black already).
 * @param {ImageBitmap} bitmap
 */
async function readPicture(bitmap) {
  const width = bitmap.width, height = bitmap.height;
  const bandRows = Math.max(1, Math.floor((1 << 18) / width));
  const band = number('lumora_picture_start', width, height, bandRows);
  if (!band) return; // for want of memory: the module says so when asked for the slide
  /** @param {number} y @param {number} rows */
  const take = (y, rows) => number('lumora_picture_band', y, rows);
  if (typeof VideoFrame === 'function') {
    let frame;
    try {
      frame = new VideoFrame(bitmap, { timestamp: 0 });
      for (let y = 0; y < height; y += bandRows) {
        const rows = Math.min(bandRows, height - y);
        await frame.copyTo(memory().subarray(band, band + width * rows * 4),
                           { rect: { x: 0, y, width, height: rows }, format: 'RGBA' });
        take(y, rows);
      }
      return;
    } catch {
      // This browser cannot copy a frame out as RGBA: the canvas does.
    } finally {
      if (frame) frame.close();
    }
  }
  const canvas = new OffscreenCanvas(width, height);
  const context = /** @type {OffscreenCanvasRenderingContext2D} */ (
    canvas.getContext('2d', { willReadFrequently: true, colorSpace: 'srgb' }));
  context.fillStyle = '#000';
  context.fillRect(0, 0, width, height);
  context.drawImage(bitmap, 0, 0);
  for (let y = 0; y < height; y += bandRows) {
    const rows = Math.min(bandRows, height - y);
    memory().set(context.getImageData(0, y, width, rows, { colorSpace: 'srgb' }).data, band);
    take(y, rows);
  }
  canvas.width = canvas.height = 0; // the canvas would hold its pixels until it is collected
}

/**
 * The picture decoded by the browser into the module's picture: its size,
 * upright, or why there is none.
 * @param {Blob} blob
 * @param {{ head: Uint8Array<ArrayBuffer> }} header
 * @returns {Promise<{ width: number, height: number } | { problem: string }>}
 */
async function decodeInBrowser(blob, header) {
  let bitmap;
  try {
    // Colours apart from alpha, as the module lays them on black.
    bitmap = await createImageBitmap(blob, { imageOrientation: 'from-image', colorSpaceConversion: 'default',
                                            premultiplyAlpha: 'none' });
  } catch (error) {
    return { problem: unreadable(header.head, error) };
  }
  const width = bitmap.width, height = bitmap.height;
  if (!tooMany(width, height)) await readPicture(bitmap);
  bitmap.close();
  return { width, height };
}

/**
 * What making the slide will hold, as the module counts it.
 * @param {SlideJob} job @param {{ start: Uint8Array<ArrayBuffer>, width: number, height: number }} header
 * @param {number} fit
 */
function heldFor(job, header, fit) {
  const [x, y, w, h] = job.part.crop || [0, 0, 0, 0];
  return withBytes(header.start, (at) => number('lumora_held_bytes', at, header.start.length, job.blob.size, header.width,
                                                 header.height, fit, job.part.turn, x, y, w, h));
}

/**
 * The slide of a picture, or why there is none.
 * @param {SlideJob} job
 * @param {(bytes: number) => Promise<void>} [mayHold] resolves once the
 *   page lets the worker hold more than its allowance
 * @returns {Promise<SlideResult>}
 */
export async function makeSlide(job, mayHold = async () => {}) {
  await startSlides();
  const tooLarge = text('lumora_picture_problem', job.blob.size, 0, 0);
  if (tooLarge) return { problem: tooLarge, refused: true };
  const first = await firstSlice(job.blob);
  const header = fromHeader(first);
  if (header.problem) return { problem: header.problem, refused: true };
  // A slide exported as it is goes in raw, unless the maker chose its fit.
  const fit = header.slidePixels && !job.fitChosen ? number('lumora_raw_fit') : job.fit;
  const held = heldFor(job, header, fit);
  if (job.allowance !== undefined && held > job.allowance) await mayHold(held);
  const [x, y, w, h] = job.part.crop || [0, 0, 0, 0];
  number('lumora_set_part', job.part.turn, x, y, w, h);
  const decoded = header.inModule ? await decodeInModule(job.blob, first, header.width, header.height, fit)
                                   : await decodeInBrowser(job.blob, header);
  if ('problem' in decoded) return { problem: decoded.problem, refused: true, held };
  const { width, height } = decoded;
  const problem = tooMany(width, height) || text('lumora_fit_problem', width, height, fit);
  if (problem) return { problem, width, height, fit, held, refused: !!tooMany(width, height) };
  let why = '';
  // Not started for want of memory: the module says so.
  const slide = intoBytes(number('lumora_slide_bytes'), (output) => {
    why = text('lumora_make_slide', fit, header.slidePixels, output);
  });
  if (why) return { problem: why, width, height, fit, held };
  return { slide, width, height, fit, held };
}
