// What the page gives the browser tests and the benchmark, in the site of a build with
// NONOGRAM_TEST_EXPORTS alone (make_site.mjs --test-exports): the module's own answers, never a
// way around the DOM. It is copied beside the site's modules, which it imports.
import { page } from './page.mjs';
import { shownNames } from './platform.mjs';

const answer = (name, types = [], values = []) => page.module.ccall(name, 'string', types, values);

window.nonogram = {
  requiredObjects: (screen) => JSON.parse(answer('nonogram_required_objects', ['string'], [screen])),
  screenNames: () => JSON.parse(answer('nonogram_screen_names')),
  screenName: () => answer('nonogram_screen_name'),
  startTimings: () => JSON.parse(answer('nonogram_start_timings')),
  // The operations the layout of a screen may run, by their names in the screens' table.
  operations: (screen) => JSON.parse(answer('nonogram_operations', ['string'], [screen])),
  shownNames,
};
