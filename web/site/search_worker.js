// The page's search worker: the complete solver of the search module (nonogram_search.js), one
// search at a time, off the page's thread. The page posts { ticket, request } with the request's
// text; the worker posts { ready: true } once loaded, and { ticket, reply } with the reply's text,
// or an empty reply when the module could not load or failed inside the search (the page then
// starts a fresh worker). The page ends a worker to cancel its search: a busy worker reads no
// message.
'use strict';

importScripts('nonogram_search.js');

const ready = createSearchModule();
// Told once the module has loaded, so the page knows a search would start at once.
ready.then(() => self.postMessage({ ready: true }), () => {});

self.addEventListener('message', (event) => {
  const { ticket, request } = event.data;
  ready.then((module) => {
    let reply = '';
    try {
      reply = module.ccall('nonogram_search', 'string', ['string'], [request]);
    } catch (error) {
      reply = ''; // an abort inside the module, out of memory most likely
    }
    self.postMessage({ ticket, reply });
  }, () => self.postMessage({ ticket, reply: '' }));
});
