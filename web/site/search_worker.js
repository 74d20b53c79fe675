// The page's search worker: the complete solver of the page's own module (nonogram.js, or
// nonogram_colour.js where the page runs it; its search functions of search_worker.cpp alone, the
// screens stay on the page), one search at a time, off the
// page's thread. The page posts { ticket, request } with the request's text; the worker posts
// { ready: true } once loaded, and { ticket, reply } with the reply's text, or an empty reply
// when the module could not load or failed inside the search (the page then drops this worker,
// and its next search starts another). The page ends a worker to cancel its search: a busy
// worker reads no message.
'use strict';

// The build the page runs (search.mjs names it): a colour grid's search needs the colour one.
const builds = ['nonogram.js', 'nonogram_colour.js'];
importScripts(builds.includes(self.name) ? self.name : builds[0]);

// A small search run once the module has loaded, before the page's first, so that the browser has
// compiled the search's functions by then (nonogram_search_warm_up).
const ready = createNonogramModule().then((module) => {
  try {
    module.ccall('nonogram_search_warm_up', null, [], []);
  } catch (error) {
    // the page's own searches say what went wrong
  }
  return module;
});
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
