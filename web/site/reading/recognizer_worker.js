// The character recognizer's worker: loads Tesseract (tesseract_engine.js) the first time it is
// asked, then answers every batch with the same engine. Batches come and go in the codec's
// layout (recognition_codec.js), transferred, not copied.
//
// Messages in:  { type: 'load', stallMs, core }              start loading, if not yet (core: a
//                                                            name to prefer, where it runs)
//               { type: 'recognize', id, batch: ArrayBuffer } requests
// Messages out: { type: 'progress', loaded, total }           bytes of the download so far
//               { type: 'ready', core, loadMs, paths }      the files it loaded
//               { type: 'answers', id, batch: ArrayBuffer, ms }
//               { type: 'failed', id, reason, detail }        id null for a failed load
// A failed load is told to every batch waiting for it; the next batch tries again.
'use strict';

importScripts('recognition_codec.js', 'tesseract_engine.js');

const codec = self.nonogramRecognitionCodec;
const { load, isMemoryError } = self.nonogramTesseractEngine;
const siteRoot = new URL('..', self.location.href);

let stallMs = 30000;
let preferredCore = '';
let engine = null;
let loading = null;
let queue = Promise.resolve();

function failed(id, error) {
  const reason = error && error.reason ? error.reason : isMemoryError(error) ? 'memory' : 'crashed';
  self.postMessage({ type: 'failed', id, reason, detail: String(error && error.message) });
}

function ensureLoaded() {
  if (engine) return Promise.resolve();
  if (!loading) {
    const started = performance.now();
    const onProgress = ({ loaded, total }) => self.postMessage({ type: 'progress', loaded, total });
    loading = load({ siteRoot, stallMs, core: preferredCore, onProgress }).then((loaded) => {
      engine = loaded;
      self.postMessage({ type: 'ready', core: engine.core, loadMs: performance.now() - started, paths: engine.paths });
    }, (error) => {
      loading = null;
      throw error;
    });
  }
  return loading;
}

async function recognizeBatch(id, batch) {
  let requests;
  try {
    requests = codec.decodeRequests(new Uint8Array(batch));
  } catch (error) {
    self.postMessage({ type: 'failed', id, reason: 'malformed', detail: error.message });
    return;
  }
  try {
    await ensureLoaded();
  } catch (error) {
    failed(id, error);
    return;
  }
  try {
    const started = performance.now();
    const bytes = codec.encodeAnswers(engine.recognize(requests));
    self.postMessage({ type: 'answers', id, batch: bytes.buffer, ms: performance.now() - started }, [bytes.buffer]);
  } catch (error) {
    // An engine that failed inside is not trusted again: the page starts a new worker.
    failed(id, error);
    self.close();
  }
}

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'load') {
    if (Number.isFinite(message.stallMs) && message.stallMs > 0) stallMs = message.stallMs;
    if (typeof message.core === 'string') preferredCore = message.core;
    queue = queue.then(() => ensureLoaded().catch((error) => failed(null, error)));
  } else if (message.type === 'recognize') {
    queue = queue.then(() => recognizeBatch(message.id, message.batch));
  }
});
