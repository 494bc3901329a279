// Pictures the module decodes itself (JPEG, PNG, WebP) with lumora-slides'
// own decoders, so that their orientation, colour profiles and JPEG
// decoding come out as the tool's do; the browser decodes the others.
import { memory, number, text } from './slide-module.js';

// The file goes into the module's memory in slices this large, so that it
// is never held whole outside it.
const SliceBytes = 4 << 20;

/**
 * The file's first slice: its header, and all of most photographs, read
 * once for both.
 * @param {Blob} blob
 */
export const firstSlice = async (blob) => new Uint8Array(await blob.slice(0, SliceBytes).arrayBuffer());

/**
 * Decodes the picture's file into the module's picture, ready for its
 * slide of this fit and the part the module was given, no larger than that
 * needs: its size with every pixel, upright, or why there is none, in the
 * tool's words. The module holds the file, then the picture: never both for
 * long.
 * @param {Blob} blob @param {Uint8Array<ArrayBuffer>} first its first slice (firstSlice)
 * @param {number} width @param {number} height the header's, 0 when it does not say
 * @param {number} fit
 * @returns {Promise<{ width: number, height: number } | { problem: string }>}
 */
export async function decodeInModule(blob, first, width, height, fit) {
  const at = number('lumora_file_start', blob.size, width, height);
  if (!at) return { width, height }; // for want of memory: the module says so when asked for the slide
  memory().set(first, at);
  for (let from = first.length; from < blob.size; from += SliceBytes) {
    const slice = new Uint8Array(await blob.slice(from, from + SliceBytes).arrayBuffer());
    memory().set(slice, at + from);
  }
  const problem = text('lumora_decode_file', fit);
  return problem ? { problem } : { width: number('lumora_picture_width'), height: number('lumora_picture_height') };
}
