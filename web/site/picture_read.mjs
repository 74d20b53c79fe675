// The reading of a picture, loaded by pictures.mjs at the first read: the reading's Web Worker
// (reading/reading_worker.js), which decodes the picture and runs the reading job in the picture
// reader's module, and the character recognizer's worker (reading/recognizer.mjs), to which the
// page hands on the reading's batches. What a read comes to goes to pictures.mjs (`tell`).
import { report } from './page.mjs';
import { diagnosis, loadMessages, tell } from './pictures.mjs';

/// What the page says when the picture reader cannot read, by reason.
export const readingMessages = Object.freeze({
  ...loadMessages,
  crashed: 'The picture reader stopped unexpectedly: try again.',
});

// The stages of PictureReadProgress, as the module reads them.
const startingRecognizer = 1;
const recognizing = 2;

let reading = 0; // the read the worker runs, as pictures.mjs numbers them; 0 while none runs
let worker = null;
let recognizer = null; // made at the first read, kept: its worker keeps the engine loaded
let waitingForRecognizer = false; // the reading's batches wait for the recognizer's download

const tellOfRead = (event) => tell(reading, event);

function fail(message) {
  tellOfRead({ kind: 'failed', message });
  stopReading();
}

/// Ends the read's worker, if one runs: what it would tell goes nowhere.
export function stopReading() {
  if (worker) worker.terminate();
  worker = null;
  reading = 0;
  waitingForRecognizer = false;
}

async function theRecognizer() {
  if (!recognizer) {
    const { createRecognizer } = await import('./reading/recognizer.mjs');
    recognizer = createRecognizer({
      onProgress: ({ loaded, total }) => {
        if (waitingForRecognizer) tellOfRead({ kind: 'progress', stage: startingRecognizer, done: loaded, total });
      },
    });
  }
  return recognizer;
}

// Hands a batch of the reading to the recognizer and its answers back to the reading's worker.
function recognize(from, bytes) {
  waitingForRecognizer = true;
  theRecognizer()
    .then((made) => made.recognizeBytes(bytes))
    .then((answers) => {
      if (worker !== from) return;
      waitingForRecognizer = false;
      from.postMessage({ type: 'answers', bytes: answers }, [answers.buffer]);
    }, (error) => {
      if (worker !== from) return;
      waitingForRecognizer = false;
      // The recognizer's own sentence (offline before its first download, a file missing, ...).
      fail(error && error.reason ? error.message : readingMessages.crashed);
    });
}

function spawn() {
  const url = new URL('./reading/reading_worker.js', import.meta.url);
  const made = new Worker(url, { type: 'module' });
  made.addEventListener('message', (event) => {
    if (made !== worker) return;
    const message = event.data;
    if (message.type === 'requests') {
      tellOfRead({ kind: 'progress', stage: recognizing, done: message.done, total: message.total });
      recognize(made, message.bytes);
    } else if (message.type === 'result') {
      tellOfRead({ kind: 'result', bytes: new Uint8Array(message.bytes) });
      stopReading();
    } else if (message.type === 'failed') {
      fail(message.message || readingMessages[message.reason] || readingMessages.crashed);
    }
  });
  // The worker's scripts did not load, or it failed outside the reading.
  made.addEventListener('error', (event) => {
    event.preventDefault();
    if (made !== worker) return;
    report(`the picture reader failed: ${event.message || 'its script did not load'}`);
    diagnosis(url).then((reason) => {
      if (made === worker) fail(readingMessages[reason]);
    });
  });
  return made;
}

/// Reads `file` for the read `of` (pictures.mjs's number), in place of any read before.
export function readPicture(of, file) {
  stopReading();
  reading = of;
  try {
    worker = spawn();
  } catch (error) {
    fail(readingMessages.unavailable);
    return;
  }
  worker.postMessage({ type: 'read', file });
  // The recognizer's download (a first read's) goes on while the picture is decoded; the strip's
  // placement is fetched with it, so that it is there offline from then on.
  theRecognizer().then((made) => made.load()).catch(() => {});
  import('./read_strip.mjs').catch(() => {});
}
