// The service worker: keeps every file of this version of the site in a cache of its own, so that
// the app starts and solves with the network gone once it has been opened. make_site.mjs writes
// the version and the file list; a changed site changes this file, which the browser installs in
// the background, and from the next start on the new version is served.
// The character recognizer stays out of a first visit: its worker's scripts (readingFiles) and
// its files (ocr/) are kept when the first picture read fetches them, the scripts with this
// version's files, the recognizer's files in a cache named by their own contents, which a new
// version of the site keeps as long as they are unchanged. A new version installs the scripts
// with the rest where pictures have been read before.
// The module with colour grids (colourFiles) is kept the same way when the page first loads it, and
// a new version installs it with the rest where the old one had it.
'use strict';

const version = '@VERSION@';
const files = @FILES@;
const readingFiles = @READING_FILES@;
const colourFiles = @COLOUR_FILES@;
const cacheName = `nonogram-${version}`;
const ocrCacheName = 'nonogram-ocr-@OCR_VERSION@';
const ocrPath = new URL('ocr/', self.registration.scope).pathname;
const pathOf = (file) => new URL(file, self.registration.scope).pathname;
const keptPaths = new Set([...readingFiles, ...colourFiles].map(pathOf));

// True when a cache of an earlier version holds the module with colour grids.
async function colourUsedBefore() {
  for (const name of await caches.keys()) {
    if (name.startsWith('nonogram-') && await (await caches.open(name)).match(colourFiles[1])) return true;
  }
  return false;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const readBefore = (await caches.keys()).some((name) => name.startsWith('nonogram-ocr-'));
    // Each file revalidated against the browser's HTTP cache: what the page has just loaded costs
    // an answer without a body, not a second download, and a changed file comes from the network.
    const wanted = [...files, ...(readBefore ? readingFiles : []), ...(await colourUsedBefore() ? colourFiles : [])];
    await cache.addAll(wanted.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('nonogram-') && name !== cacheName && name !== ocrCacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A file from the cache `name`, else from the network, kept there once it has come whole.
async function kept(event, name) {
  const cache = await caches.open(name);
  const cached = await cache.match(event.request, { ignoreSearch: true });
  if (cached) return cached;
  const response = await fetch(event.request);
  if (response.ok) event.waitUntil(cache.put(event.request, response.clone()).catch(() => {}));
  return response;
}

// The page asks for the recognizer files it has loaded to be kept, and the worker's scripts, for
// a worker of its that this service worker did not control (one started before it took the
// page, or past it): revalidated against the browser's cache, they cost no second download. So
// with the module with colour grids, loaded by a page this worker may not have controlled yet.
self.addEventListener('message', (event) => {
  let wanted;
  if (event.data?.type === 'keep-colour-files') {
    wanted = colourFiles.map((file) => [new URL(file, self.registration.scope), cacheName]);
  } else if (event.data?.type === 'keep-ocr-files' && Array.isArray(event.data.paths)) {
    wanted = [...event.data.paths.map((path) => new URL(path, self.registration.scope))
      .filter((url) => url.pathname.startsWith(ocrPath)).map((url) => [url, ocrCacheName]),
    ...readingFiles.map((file) => [new URL(file, self.registration.scope), cacheName])];
  } else {
    return;
  }
  event.waitUntil((async () => {
    for (const [url, name] of wanted) {
      const cache = await caches.open(name);
      if (await cache.match(url)) continue;
      await cache.add(new Request(url, { cache: 'no-cache' })).catch(() => {});
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const path = new URL(request.url).pathname;
  if (path.startsWith(ocrPath)) {
    event.respondWith(kept(event, ocrCacheName));
    return;
  }
  if (keptPaths.has(path)) {
    event.respondWith(kept(event, cacheName));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page itself, kept once as "./", by any of its addresses ("./index.html", "./?from=home").
    const cached = request.mode === 'navigate'
      ? await cache.match('./')
      : await cache.match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
