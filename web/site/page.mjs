// What every part of the page shares: the module once it has started, the screens' operations run
// by name, the console line of a fault, and the two builds of the module.

/// The module once it has loaded, and the focus images' colours it gives: { focused, unfocused },
/// each [r, g, b, a].
export const page = { module: null, lineColors: null };

/// The page's module in two builds: a first visit's without colour grids, and the one with them
/// (about 43 KB gzipped more), which this browser starts from its first colour grid on.
export const plainBuild = 'nonogram.js';
export const colourBuild = 'nonogram_colour.js';
const colourFlagKey = 'colour_grids';
// The keys the colour screens keep their clues and results under.
const colourKeyPrefix = 'Couleur_';

/// True where this browser has used colour grids: the flag, or a key the colour screens keep.
export function colourUsed() {
  try {
    const storage = window.localStorage;
    if (storage.getItem(colourFlagKey) === '1') return true;
    for (let k = 0; k < storage.length; k += 1) {
      if (storage.key(k)?.startsWith(colourKeyPrefix)) return true;
    }
  } catch (error) {
    // storage turned off: nothing has been kept
  }
  return false;
}

/// Notes that this browser uses colour grids, for the next starts.
export function noteColourUsed() {
  try {
    window.localStorage.setItem(colourFlagKey, '1');
  } catch (error) {
    // a full quota or storage turned off: the next start loads the other build, which hands over again
  }
}

// Both builds name their factory createNonogramModule: each is taken as its script runs.
const factories = new Map();

/// The module factory of the build `script`, its script loaded once; rejected when it cannot load
/// (offline before it was ever kept), and tried again at the next call.
export function moduleFactory(script) {
  if (!factories.has(script)) {
    factories.set(script, new Promise((resolve, reject) => {
      const tag = document.createElement('script');
      tag.src = script;
      tag.addEventListener('load', () => resolve(window.createNonogramModule));
      tag.addEventListener('error', () => {
        factories.delete(script);
        tag.remove();
        reject(new Error(`${script} did not load`));
      });
      document.head.append(tag);
    }));
  }
  return factories.get(script);
}

/// Runs the operation `operation` of the shown layout with `argument` (a text, or a number in
/// decimal): "ran", "busy", "wrong screen", "failed", or "unbound" for one the layout lacks.
export function run(operation, argument) {
  if (!page.module) return 'unbound';
  return page.module.ccall('nonogram_run', 'string', ['string', 'string'], [operation, argument]);
}

export function report(line) {
  console.warn(`nonogram: ${line}`);
}
