// What a picture will cost the worker that makes its slide, from its file's
// first bytes, before any worker is given it: the queue holds back pictures
// while the ones being made would hold too much at once.
import { memory, number, withBytes } from './maker-module.js';

/**
 * What the file's first bytes say of it: its size (0 by 0 when they do not
 * say) and the first few, which tell how its decoder reads it.
 * @typedef {{ start: Uint8Array<ArrayBuffer>, bytes: number, width: number, height: number }} PictureHeader
 */

/**
 * @param {Blob} blob
 * @returns {Promise<PictureHeader>}
 */
export async function pictureHeader(blob) {
  const head = new Uint8Array(await blob.slice(0, 1 << 19).arrayBuffer());
  const [width, height] = withBytes(head, (at) => withBytes(new Uint8Array(8), (size) => {
    number('lumora_header_problem', at, head.length, size);
    return [...new Int32Array(memory().buffer.slice(size, size + 8))];
  }));
  return { start: head.slice(0, number('lumora_held_start_bytes')), bytes: blob.size, width, height };
}

/**
 * The bytes a worker holds at most while it makes the picture's slide of
 * this fit and part.
 * @param {PictureHeader} header @param {number} fit @param {import('./slide-job.js').Part} part
 */
export function heldBytes(header, fit, part) {
  const [x, y, w, h] = part.crop || [0, 0, 0, 0];
  return withBytes(header.start, (at) => number('lumora_held_bytes', at, header.start.length, header.bytes, header.width,
                                                 header.height, fit, part.turn, x, y, w, h));
}
