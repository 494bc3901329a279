// The pages' service worker (served as offline.js, after the list of the
// pages' own files that the build puts before this): it keeps the player's
// and the maker's files, so that a page visited once opens, tries and shares
// a quiz with no network. It answers for those files alone; every other
// request goes to the network untouched. Fresh files are taken whenever the
// network answers, so a new release lands on the next visit.

const Kept = 'lumora-pages';
/** @type {string[]} */
const pageFiles = /** @type {any} */ (self).lumoraPageFiles;
const kept = new Set(pageFiles.map((file) => new URL(file, self.location.href).href));

self.addEventListener('install', (event) => {
  const installing = /** @type {any} */ (event);
  installing.waitUntil(caches.open(Kept).then((cache) => cache.addAll(pageFiles))
    .then(() => /** @type {any} */ (self).skipWaiting()));
});

self.addEventListener('activate', (event) => {
  /** @type {any} */ (event).waitUntil(/** @type {any} */ (self).clients.claim());
});

/** @param {Request} request */
async function answer(request) {
  const cache = await caches.open(Kept);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const saved = await cache.match(request, { ignoreSearch: true });
    if (saved) return saved;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const fetching = /** @type {any} */ (event);
  /** @type {Request} */
  const request = fetching.request;
  const url = new URL(request.url);
  url.search = '';
  if (request.method !== 'GET' || !kept.has(url.href)) return;
  fetching.respondWith(answer(request));
});
