// Fitting and quantising a picture: the slow part, run in a worker so that
// the page never freezes, one slide at a time. The page itself loads this
// file too: where a worker cannot load it (a page opened from a file), the
// page starts one from these functions' own text (workerSource), and where
// no worker starts at all it runs the same job itself.
'use strict';

// The browser decodes the picture upright and in sRGB; transparent parts lie
// on black; the module fits and quantises it. Resolves { slide, width,
// height, fit } or { problem }.
// The module carries its WebAssembly inline; it would first try to fetch
// that data: address, which a strict Content-Security-Policy refuses (and
// reports), so while it starts it finds no fetch and reads its own bytes.
function startMaker() {
  const realFetch = self.fetch;
  self.fetch = undefined;
  try {
    return createMaker();
  } finally {
    self.fetch = realFetch;
  }
}

function tooMany(maker, width, height) {
  return maker.ccall('lumora_picture_problem', 'string', ['number', 'number', 'number'], [0, width, height]);
}

// What the file's first bytes say, before anything is decoded: the
// picture's size, checked, whether its pixels have a slide's shape, and
// whether it can be transparent; and the first of them, should the browser
// not decode it.
async function fromHeader(maker, blob) {
  const head = new Uint8Array(await blob.slice(0, 1 << 19).arrayBuffer());
  const at = maker._malloc(head.length + 1), size = maker._malloc(8);
  try {
    maker.HEAPU8.set(head, at);
    return {
      problem: maker.ccall('lumora_header_problem', 'string', ['number', 'number', 'number'], [at, head.length, size]),
      slidePixels: maker.ccall('lumora_slide_pixel_shape', 'number', ['number', 'number'], [at, head.length]),
      opaque: maker.ccall('lumora_header_opaque', 'number', ['number', 'number'], [at, head.length]),
      head: head.subarray(0, 4096),
    };
  } finally {
    maker._free(at);
    maker._free(size);
  }
}

// Why the browser could not decode the file, as the module words it.
function unreadable(maker, head, error) {
  const at = maker._malloc(head.length + 1);
  try {
    maker.HEAPU8.set(head, at);
    return maker.ccall('lumora_unreadable', 'string', ['number', 'number', 'string'],
                       [at, head.length, String(error && error.message || error)]);
  } finally {
    maker._free(at);
  }
}

// The picture's pixels into the module's picture, a band of rows (about a
// megabyte) at a time, so that the whole picture is never held twice: copied
// from a video frame of it straight into the module's memory where the
// browser can, else read back from a canvas (there laid on black already).
async function readPicture(maker, bitmap) {
  const width = bitmap.width, height = bitmap.height;
  const bandRows = Math.max(1, Math.floor((1 << 18) / width));
  const band = maker.ccall('lumora_picture_start', 'number', ['number', 'number', 'number'], [width, height, bandRows]);
  if (!band) return; // for want of memory: the module says so when asked for the slide
  const take = (y, rows) => maker.ccall('lumora_picture_band', null, ['number', 'number'], [y, rows]);
  if (typeof VideoFrame === 'function') {
    let frame;
    try {
      frame = new VideoFrame(bitmap, { timestamp: 0 });
      for (let y = 0; y < height; y += bandRows) {
        const rows = Math.min(bandRows, height - y);
        await frame.copyTo(maker.HEAPU8.subarray(band, band + width * rows * 4),
                           { rect: { x: 0, y, width, height: rows }, format: 'RGBA' });
        take(y, rows);
      }
      return;
    } catch (error) {
      // This browser cannot copy a frame out as RGBA: the canvas does.
    } finally {
      if (frame) frame.close();
    }
  }
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', { willReadFrequently: true, colorSpace: 'srgb' });
  context.fillStyle = '#000';
  context.fillRect(0, 0, width, height);
  context.drawImage(bitmap, 0, 0);
  for (let y = 0; y < height; y += bandRows) {
    const rows = Math.min(bandRows, height - y);
    maker.HEAPU8.set(context.getImageData(0, y, width, rows, { colorSpace: 'srgb' }).data, band);
    take(y, rows);
  }
  canvas.width = canvas.height = 0; // the canvas would hold its pixels until it is collected
}

async function makeSlideJob(maker, job) {
  const tooLarge = maker.ccall('lumora_picture_problem', 'string', ['number', 'number', 'number'], [job.blob.size, 0, 0]);
  if (tooLarge) return { problem: tooLarge, refused: true };
  const header = await fromHeader(maker, job.blob);
  if (header.problem) return { problem: header.problem, refused: true };
  // A slide exported as it is goes in raw, unless the maker chose its fit.
  const fit = header.slidePixels && !job.fitChosen ? 3 : job.fit;
  let bitmap;
  try {
    // Colours apart from alpha, as the module lays them on black.
    bitmap = await createImageBitmap(job.blob, { imageOrientation: 'from-image', colorSpaceConversion: 'default',
                                                premultiplyAlpha: header.opaque ? 'default' : 'none' });
  } catch (error) {
    return { problem: unreadable(maker, header.head, error), refused: true };
  }
  const width = bitmap.width, height = bitmap.height;
  const problem = tooMany(maker, width, height) ||
                  maker.ccall('lumora_fit_problem', 'string', ['number', 'number', 'number'], [width, height, fit]);
  if (problem) {
    bitmap.close();
    return { problem, width, height, fit, refused: !!tooMany(maker, width, height) };
  }
  await readPicture(maker, bitmap);
  bitmap.close();
  const slideBytes = maker.ccall('lumora_slide_bytes', 'number', [], []);
  const output = maker._malloc(slideBytes);
  try {
    // Not started for want of memory: the module says so.
    const why = maker.ccall('lumora_make_slide', 'string', ['number', 'number', 'number'], [fit, header.slidePixels, output]);
    if (why) return { problem: why, width, height, fit };
    return { slide: maker.HEAPU8.slice(output, output + slideBytes), width, height, fit };
  } finally {
    maker._free(output);
  }
}

// The worker's side: the module started (and warmed up), then one slide
// made for each message.
function serveSlides() {
  const ready = startMaker().then((maker) => {
    maker.ccall('lumora_warm_up', null, [], []);
    return maker;
  });
  self.onmessage = async (event) => {
    const job = event.data;
    let result;
    try {
      result = await makeSlideJob(await ready, job);
    } catch (error) {
      result = { problem: 'it could not be made into a slide (' + (error && error.message || error) + ')' };
    }
    self.postMessage(Object.assign({ id: job.id, token: job.token }, result),
                     result.slide ? [result.slide.buffer] : []);
  };
}

// A worker's whole program as one text, from the functions the page has
// loaded: the module's (which expects the name of its script, here none)
// and this file's.
function workerSource() {
  return ["'use strict';", 'var _scriptDir;', 'var createMaker = ' + createMaker + ';',
          startMaker, tooMany, fromHeader, unreadable, readPicture, makeSlideJob, serveSlides, 'serveSlides();'].join('\n');
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope && typeof createMaker === 'undefined') {
  importScripts('lumora-maker.js');
  serveSlides();
}
