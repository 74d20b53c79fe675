// The service worker: keeps every file of this version of the site in a cache of its own, so that
// the app starts and solves with the network gone once it has been opened. make_site.mjs writes
// the version and the file list; a changed site changes this file, which the browser installs in
// the background, and from the next start on the new version is served.
'use strict';

const version = '@VERSION@';
const files = @FILES@;
const cacheName = `nonogram-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Each file revalidated against the browser's HTTP cache: what the page has just loaded costs
    // an answer without a body, not a second download, and a changed file comes from the network.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('nonogram-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page itself, kept once as "./", by any of its addresses ("./index.html", "./?from=home").
    const cached = request.mode === 'navigate'
      ? await cache.match('./')
      : await cache.match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
