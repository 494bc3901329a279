// The player's files, for Try it and Share as one page: fetched from beside
// a served page (or its service worker's copy, offline); opened from a file,
// where the browser fetches nothing, read from make-player.js, which carries
// them and is loaded only then.

const CarriedScript = 'make-player.js';

/** @type {Promise<Record<string, string>> | null} */
let carrying = null;

/** @returns {Promise<Record<string, string>>} */
function carried() {
  carrying ??= new Promise((resolve, reject) => {
    const script = Object.assign(document.createElement('script'), { src: CarriedScript });
    script.onload = () => resolve(/** @type {any} */ (window).lumoraPlayerFiles || {});
    script.onerror = () => {
      carrying = null;
      reject(new Error(`${CarriedScript} is missing beside this page's file: copy it there with the other pages' files`));
    };
    document.head.append(script);
  });
  return carrying;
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
    const missing = names.find((name) => !(name in files));
    if (missing) return new Error(`${CarriedScript} beside this page's file does not carry ${missing}: copy the pages' files of one release together`);
    return names.map((name) => Uint8Array.from(atob(files[name]), (c) => c.charCodeAt(0)));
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
