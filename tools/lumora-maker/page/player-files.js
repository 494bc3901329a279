// The player's files, for Try it and Share as one page: fetched from beside
// a served page (or its service worker's copy, offline); opened from a file,
// where the browser fetches nothing, read from make-player.js, which carries
// them and is loaded only then.

import { carriedFile, loadScript } from './maker-module.js';

const CarriedScript = 'make-player.js';

/** @returns {Promise<Record<string, string>>} */
async function carried() {
  await loadScript(CarriedScript, "this page's file");
  return /** @type {any} */ (window).lumoraPlayerFiles || {};
}

export const fromFile = () => location.protocol === 'file:';

/**
 * Each named file's bytes, or an Error that says whether the network, the
 * web server or the file beside this page is to blame.
 * @param {string[]} names
 * @returns {Promise<Uint8Array<ArrayBuffer>[] | Error>}
 */
export async function playerFiles(names) {
  if (fromFile()) {
    let files;
    try { files = await carried(); } catch (error) { return /** @type {Error} */ (error); }
    const parts = names.map((name) => carriedFile(CarriedScript, files, name));
    return parts.find((part) => part instanceof Error) || /** @type {Uint8Array<ArrayBuffer>[]} */ (parts);
  }
  const parts = [];
  for (const name of names) {
    let response;
    try {
      response = await fetch(name);
    } catch {
      return new Error(`${name} could not be fetched: the network or the web server did not answer; try again when online`);
    }
    if (!response.ok) return new Error(`the web server has no ${name} beside this page (${response.status} ${response.statusText}): put the player's files beside it`);
    parts.push(new Uint8Array(await response.arrayBuffer()));
  }
  return parts;
}
