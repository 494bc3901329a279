// Served by a web server, the pages are kept for offline use by their
// service worker (offline.js); opened from a file there is none to have.

export function keepForOffline() {
  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('offline.js').catch(() => {}); // the page works without it, online
}
