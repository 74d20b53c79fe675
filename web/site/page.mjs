// What every part of the page shares: the module once it has started, the screens' operations run
// by name, and the console line of a fault.

/// The module (nonogram.js) once it has loaded, and the focus images' colours it gives:
/// { focused, unfocused }, each [r, g, b, a].
export const page = { module: null, lineColors: null };

/// Runs the operation `operation` of the shown layout with `argument` (a text, or a number in
/// decimal): "ran", "busy", "wrong screen", "failed", or "unbound" for one the layout lacks.
export function run(operation, argument) {
  if (!page.module) return 'unbound';
  return page.module.ccall('nonogram_run', 'string', ['string', 'string'], [operation, argument]);
}

export function report(line) {
  console.warn(`nonogram: ${line}`);
}
