// The page's side of the character recognizer: a Web Worker of its own (recognizer_worker.js),
// started at the first batch or load(), which downloads Tesseract and the English model from
// this site (about 4 MB, once: the service worker keeps them) and then answers batches. Every
// promise settles: a load that cannot finish rejects with a RecognizerError whose message is one
// sentence for the page to show, and the next call starts again with a new worker.
//
//   const recognizer = createRecognizer({ onProgress: ({ loaded, total }) => ... });
//   const answers = await recognizer.recognize([{ id: 1, mode: 'SingleLine', whitelist: '0123456789',
//                                                 crop: { width, height, pixels } }]);
//   const bytes = await recognizer.recognizeBytes(requestBytes);  // the codec's layout both ways
//
// This module is installed with the site; the worker's scripts and the codec are fetched at the
// first read (the service worker keeps them then), so it imports nothing else up front.

/// What the page says when the recognizer cannot read, by reason.
export const recognizerMessages = Object.freeze({
  offline: 'The character recognizer must be downloaded once: connect to the internet and try again.',
  stalled: 'The character recognizer\'s download stopped: check the connection and try again.',
  missing: 'The character recognizer\'s files are missing from this site.',
  damaged: 'The character recognizer\'s files are damaged: reload the page and try again.',
  memory: 'There is not enough memory for the character recognizer: close other apps or tabs and try again.',
  unsupported: 'This browser cannot run the character recognizer: a recent Chrome, Safari or Firefox can.',
  unavailable: 'The character recognizer could not start: reload the page and try again.',
  crashed: 'The character recognizer stopped unexpectedly: try again.',
  malformed: 'The character recognizer was handed a batch it cannot read.',
});

// The service worker keeps the files the worker fetched through it; this covers a worker it did
// not control (started before it took the page, or on a reload that bypassed it). A first read
// may come before the service worker is active: the request waits for it, rather than go to no
// one and leave the reader unkept.
function keepOffline(paths) {
  navigator.serviceWorker?.ready.then((registration) => {
    registration.active?.postMessage({ type: 'keep-ocr-files', paths });
  }, () => {});
}

// Why a script of the recognizer did not load: the network gone, the file missing, or neither.
async function diagnosis(url) {
  try {
    return (await fetch(url)).ok ? 'unavailable' : 'missing';
  } catch {
    return 'offline';
  }
}

// The codec, loaded at the first batch given as objects.
async function codecModule() {
  const url = new URL('./recognition_codec.js', import.meta.url);
  try {
    await import(url.href);
  } catch (error) {
    throw new RecognizerError(await diagnosis(url), error.message);
  }
  return globalThis.nonogramRecognitionCodec;
}

export class RecognizerError extends Error {
  constructor(reason, detail) {
    super(recognizerMessages[reason] || recognizerMessages.crashed);
    this.name = 'RecognizerError';
    this.reason = reason;
    this.detail = detail; // for a developer's console, not the page
  }
}

/// Options: onProgress({ loaded, total }) while downloading; stallSeconds, how long a download
/// may go without a byte before it is given up (30); workerUrl, where the worker script is; core,
/// the build of Tesseract to prefer where the browser runs it (the benchmark compares them).
export function createRecognizer({ onProgress, stallSeconds = 30, workerUrl, core = '' } = {}) {
  const url = workerUrl || new URL('./recognizer_worker.js', import.meta.url);
  const stallMs = stallSeconds * 1000;
  let worker = null;
  let ready = null; // settles when the engine is loaded, or fails with the reason
  let loaded = false;
  let watchdog = 0;
  let nextId = 1;
  const pending = new Map(); // batch id -> { resolve, reject }
  const loadCallbacks = [];

  function stop(error) {
    clearTimeout(watchdog);
    if (worker) worker.terminate();
    worker = null;
    ready = null;
    loaded = false;
    for (const { reject } of pending.values()) reject(error);
    pending.clear();
    for (const { reject } of loadCallbacks.splice(0)) reject(error);
  }

  // While loading, a worker that says nothing for longer than a download may stall (it reports
  // every chunk) is given up, so that no promise waits on a worker that will not answer.
  function armWatchdog() {
    clearTimeout(watchdog);
    if (!loaded) watchdog = setTimeout(() => stop(new RecognizerError('stalled', 'the worker went silent')), stallMs + 30000);
  }

  function start() {
    try {
      worker = new Worker(url);
    } catch (error) {
      const failure = new RecognizerError('unavailable', error.message);
      return Promise.reject(failure);
    }
    let heard = false;
    worker.addEventListener('message', (event) => {
      heard = true;
      armWatchdog();
      const message = event.data;
      if (message.type === 'progress') {
        onProgress?.({ loaded: message.loaded, total: message.total });
      } else if (message.type === 'ready') {
        loaded = true;
        clearTimeout(watchdog);
        keepOffline(message.paths);
        for (const { resolve } of loadCallbacks.splice(0)) resolve({ core: message.core, loadMs: message.loadMs });
      } else if (message.type === 'answers') {
        const waiting = pending.get(message.id);
        pending.delete(message.id);
        waiting?.resolve(new Uint8Array(message.batch));
      } else if (message.type === 'failed') {
        const error = new RecognizerError(message.reason, message.detail);
        if (message.id === null || message.reason !== 'malformed') {
          // A load that failed, or an engine that did: this worker is done.
          stop(error);
        } else {
          const waiting = pending.get(message.id);
          pending.delete(message.id);
          waiting?.reject(error);
        }
      }
    });
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      const detail = event.message || 'the worker failed';
      if (heard) stop(new RecognizerError('crashed', detail));
      // A worker that never started: its scripts did not load, or did not run.
      else diagnosis(url).then((reason) => stop(new RecognizerError(reason, detail)));
    });
    worker.addEventListener('messageerror', () => stop(new RecognizerError('crashed', 'a message that does not clone')));
    armWatchdog();
    worker.postMessage({ type: 'load', stallMs, core });
    return new Promise((resolve, reject) => loadCallbacks.push({ resolve, reject }));
  }

  /// Loads the engine now (at once for the next batch); resolves to { core, loadMs }.
  function load() {
    if (!ready) {
      ready = start();
      // A failure reaches every caller through their own promise; this one need not be awaited.
      ready.catch(() => {});
    }
    return ready;
  }

  /// A batch in the codec's layout in, its answers in the codec's layout out.
  async function recognizeBytes(bytes) {
    const batch = bytes instanceof Uint8Array ? bytes.slice() : new Uint8Array(bytes).slice();
    const loading = load();
    if (!worker) await loading; // a worker that could not be made: its reason
    const id = nextId++;
    const answer = new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    worker.postMessage({ type: 'recognize', id, batch: batch.buffer }, [batch.buffer]);
    return answer;
  }

  /// Requests as objects ({ id, mode, whitelist, crop: { width, height, pixels } }) in, answers
  /// as objects out ({ id, text, symbols: [{ text, box, confidence, choices }] }).
  async function recognize(requests) {
    const codec = await codecModule();
    return codec.decodeAnswers(await recognizeBytes(codec.encodeRequests(requests)));
  }

  /// Ends the worker; what waits on it fails.
  function close() {
    stop(new RecognizerError('crashed', 'closed'));
  }

  return { load, recognize, recognizeBytes, close };
}
