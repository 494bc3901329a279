// How many pixels a picture will decode to, from its file's first bytes,
// before any worker is given it: the queue holds back pictures while the
// ones being made would hold too many at once.
import { memory, number, text, withBytes } from './maker-module.js';

/**
 * The picture's pixels as its header says, or the most a picture may have
 * when it does not say.
 * @param {Blob} blob
 * @returns {Promise<number>}
 */
export async function picturePixels(blob) {
  const head = new Uint8Array(await blob.slice(0, 1 << 19).arrayBuffer());
  const [width, height] = withBytes(head, (at) => withBytes(new Uint8Array(8), (size) => {
    text('lumora_header_problem', at, head.length, size);
    return [...new Int32Array(memory().buffer.slice(size, size + 8))];
  }));
  const most = number('lumora_pixel_limit');
  return width > 0 && height > 0 ? Math.min(width * height, most) : most;
}
