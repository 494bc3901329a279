// What the page takes as a quiz: files of a slide file's size, named by a
// path of this site or picked by the player.

export const MaxFileBytes = 1 << 20; // a slide file is 336 035 bytes; anything much larger is not one

/** @param {number} bytes */
export const mebibytes = (bytes) => (bytes / (1 << 20)).toFixed(1) + ' MiB';

/** An info file goes beside its slide file under the same name and .INF. @param {string} name */
export const isInfoName = (name) => /\.inf$/i.test(name);

/** A file name that stays inside the quiz folder. @param {string} name */
export const safeName = (name) => (name.split(/[\\/]/).pop()?.replace(/[^\x21-\x7E]/g, '_') || 'QUIZ.LUM');

/**
 * ?quiz= names a file of this site relative to the page, at or below its folder.
 * @param {string} value the parameter as given, decoded
 * @param {string} page the page's own address
 * @returns {{ url: string, name: string } | { error: string }}
 */
export function quizAddress(value, page) {
  /** @param {string} why */
  const fail = (why) => ({ error: `lumora: ?quiz=${value} cannot be opened: ${why}. ` +
    'Name a quiz file on this site by its path from this page, such as ?quiz=quizzes/FLAGS.LUM' });
  if (/^data:/i.test(value.trim())) return fail('a data: address is not a file of this site');
  if (/^[a-z][a-z0-9+.-]*:/i.test(value.trim())) return fail('it is an address of its own, not a path on this site');
  if (/^[\\/]{2}/.test(value)) return fail('it names another site');
  if (value.includes('\\')) return fail('a path here uses / between folders, not \\');
  if (value.startsWith('/')) return fail('the path must be relative to this page, without a leading /');
  /** @type {string[]} */
  const parts = [];
  for (const part of value.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (!parts.length) return fail('it leads above the page\'s folder');
      parts.pop();
    } else {
      parts.push(part);
    }
  }
  if (!parts.length) return fail('it names no file');
  const url = new URL(parts.map(encodeURIComponent).join('/'), page);
  if (url.origin !== new URL(page).origin) return fail('it names another site');
  return { url: url.href, name: parts.join('/') };
}

/**
 * The slide file and the info file among files picked or dropped together.
 * @template {{ name: string }} F
 * @param {F[]} files
 * @returns {{ slide: F | undefined, info: F | undefined }}
 */
export function quizFiles(files) {
  return { slide: files.find((file) => !isInfoName(file.name)), info: files.find((file) => isInfoName(file.name)) };
}
