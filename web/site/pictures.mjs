// The page's side of Read picture (the module's BrowserPictureReader calls it): the pictures the
// size choice's file input chose or a paste gave, held by the name the screen is handed, and what
// a read comes to, which waits here until the module's frame step takes it (`next`). The reading
// itself (picture_read.mjs: the reading's Web Worker and the recognizer's) is loaded at the first
// read, so that a first visit downloads none of it; a read that cannot load it says why.

/// What the page says when the picture reader cannot load, by reason (picture_read.mjs has the
/// rest).
export const loadMessages = Object.freeze({
  offline: 'The picture reader must be downloaded once: connect to the internet and try again.',
  missing: 'The picture reader\'s files are missing from this site.',
  unavailable: 'The picture reader could not start: reload the page and try again.',
});

const held = new Map(); // name -> File or Blob: the picture chosen last
let serial = 0;

/// Holds a picture file for a read, in place of the one held before, and gives the name the
/// screen's read_picture is run with.
export function holdPicture(file) {
  held.clear();
  serial += 1;
  const name = `picture ${serial}`;
  held.set(name, file);
  return name;
}

// Why a script of the reader did not load: the network gone, the file missing, or neither.
export async function diagnosis(url) {
  try {
    return (await fetch(url)).ok ? 'unavailable' : 'missing';
  } catch {
    return 'offline';
  }
}

let told = []; // what the read started last has come to, oldest first
let reads = 0;
let read = 0; // the read started last, by its number; 0 while none runs
let reader = null; // picture_read.mjs, once loaded

/// What a read comes to, from picture_read.mjs: told for the read `of` alone while it runs, and a
/// result or a failure ends it.
export function tell(of, event) {
  if (of !== read || read === 0) return;
  told.push(event);
  if (event.kind !== 'progress') read = 0;
}

/// What the module calls (library_browser.js).
export const pictures = {
  /// Reads the picture held by `name`, in place of a read still running.
  start(name) {
    pictures.end();
    reads += 1;
    read = reads;
    const started = read;
    const file = held.get(name);
    if (!file) {
      tell(started, { kind: 'failed', message: 'The picture is no longer at hand: choose it again.' });
      return;
    }
    const url = new URL('./picture_read.mjs', import.meta.url);
    import(url.href).then((loaded) => {
      reader = loaded;
      if (started === read) reader.readPicture(started, file);
    }, () => diagnosis(url).then((reason) => tell(started, { kind: 'failed', message: loadMessages[reason] })));
  },
  /// The next thing the read has come to: { kind: 'progress', stage, done, total },
  /// { kind: 'result', bytes } or { kind: 'failed', message }; null when nothing new.
  next() {
    return told.shift() || null;
  },
  /// Drops the read, if one runs, with its worker.
  end() {
    read = 0;
    told = [];
    reader?.stopReading();
  },
};
