// The screens' platform in the browser, as the module calls it (library_browser.js): the Ui of
// the shown layout, every UI object found by its name in a map built once per layout; the
// layouts shown in place of one another; localStorage; the system (its kind, addresses, quitting,
// files offered, the module with colour grids loaded in place of the other); and the page's events
// handed to the shown layout or its screen.
import { guardBack, input } from './input.mjs';
import { keypadLayout } from './layout_keypad.mjs';
import { menuLayout } from './layout_menu.mjs';
import { cssColor, element, fitTitle, noLayout } from './layout_parts.mjs';
import { sizeChoiceLayout } from './layout_size_choice.mjs';
import { tutorialLayout } from './layout_tutorial.mjs';
import { colourBuild, moduleFactory, noteColourUsed, page, report, run } from './page.mjs';
import { pictures } from './pictures.mjs';
import { search } from './search.mjs';

export const menuScreen = 'Menu_principal';
const screenArea = document.getElementById('screen');

let names = new Map(); // UI object name -> element, for the shown layout
let shownScreen = '';
let shown = noLayout;
let sizeWatch = null; // the ResizeObserver of the shown layout

// ---- The layouts, one shown at a time ----

function showLayout(screenName, layout) {
  let made = null;
  if (layout && layout.kind === 'menu') made = menuLayout();
  else if (layout && layout.kind === 'size-choice') made = sizeChoiceLayout();
  else if (layout && layout.kind === 'tutorial') made = tutorialLayout(layout.width);
  else if (layout && layout.kind === 'keypad') made = keypadLayout(layout.width, layout.height);
  if (!made) return false;
  screenArea.replaceChildren(made.root);
  made.root.dataset.screen = screenName;
  names = new Map();
  for (const named of made.root.querySelectorAll('[data-name]')) {
    if (!names.has(named.dataset.name)) names.set(named.dataset.name, named);
  }
  shownScreen = screenName;
  shown = made;
  // The layout is placed once the page has laid the screen out, before it is painted, and again
  // whenever its size changes: no layout is forced here.
  if (sizeWatch) sizeWatch.disconnect();
  sizeWatch = null;
  if (made.sized && window.ResizeObserver) {
    sizeWatch = new ResizeObserver(() => made.fit());
    sizeWatch.observe(made.sized, { box: 'border-box' });
  } else {
    made.fit();
  }
  guardBack(shownScreen === menuScreen);
  return true;
}

// ---- The Ui of the shown screen ----

const ui = {
  exists: (name) => names.has(name),
  text(name) {
    const found = names.get(name);
    if (!found || found.hasAttribute('data-image')) return null;
    if (found.tagName === 'INPUT') return found.value;
    if (found.hasAttribute('data-clue')) return found.dataset.clue;
    return found.textContent;
  },
  // A clue label keeps its text, which the screens read back, and shows the form the module hands
  // with it: the labels above the grid their text stacked.
  setText(name, text, stacked) {
    const found = names.get(name);
    if (!found || found.hasAttribute('data-image')) return;
    if (found.tagName === 'INPUT') {
      found.value = text;
    } else if (found.hasAttribute('data-clue')) {
      found.dataset.clue = text;
      found.shownText = stacked === null ? text : stacked;
    } else {
      found.textContent = text;
    }
    if (found.classList.contains('warning')) fitTitle(found);
    shown.textChanged(found);
  },
  // A colour grid's clue: its numbers in their colours, as the module marks them up (font
  // elements around digits, '.' and line breaks, nothing else: screens/colour_clues.h), shown in
  // place of the text, which the label keeps; an empty markup shows the text again.
  setNumberMarkup(name, markup) {
    const found = names.get(name);
    if (!found || found.hasAttribute('data-image')) return;
    if (found.hasAttribute('data-clue')) {
      found.numberMarkup = markup;
      shown.textChanged(found);
    } else if (markup !== '') {
      found.innerHTML = markup;
    }
  },
  setColor(name, r, g, b, a) {
    const found = names.get(name);
    if (!found) return;
    found.style.backgroundColor = cssColor([r, g, b, a]);
    shown.colorChanged(found, [r, g, b, a]);
  },
  // An outline just inside the image's edge, of the width the cells' pitch gives; none while
  // transparent. A clue label's (a line read from a picture with doubt) is tinted too.
  setOutline(name, r, g, b, a) {
    const found = names.get(name);
    if (!found) return;
    found.style.boxShadow = a > 0 ? `inset 0 0 0 var(--outline, 2px) ${cssColor([r, g, b, a])}` : '';
    if (found.hasAttribute('data-clue')) {
      found.toggleAttribute('data-marked', a > 0);
      found.style.setProperty('--mark', cssColor([r, g, b, a]));
    }
  },
  // A grey picture for the canvas of that name: the layout draws it (read_strip.mjs).
  setPicture(name, pixels, width, height) {
    const found = names.get(name);
    if (!found) return;
    found.picture = { pixels, width, height };
    shown.pictureChanged(found);
  },
  setInteractive(name, interactive) {
    const found = names.get(name);
    if (!found) return;
    if ('disabled' in found) found.disabled = !interactive;
    else found.toggleAttribute('aria-disabled', !interactive);
  },
  setVisible(name, visible) {
    const found = names.get(name);
    if (found) found.hidden = !visible;
  },
  activateField(name) {
    const found = names.get(name);
    if (!found) return;
    found.focus({ preventScroll: false });
    if (typeof found.select === 'function') found.select();
    found.scrollIntoView({ block: 'nearest' });
  },
};


// ---- Settings over localStorage ----

const storage = {
  read(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (error) {
      return null; // storage turned off: nothing is stored
    }
  },
  write(key, value) {
    try {
      window.localStorage.setItem(key, value);
      return true;
    } catch (error) {
      return false; // the quota is full, or storage is turned off
    }
  },
  remove(key) {
    try {
      window.localStorage.removeItem(key);
      return true;
    } catch (error) {
      return false;
    }
  },
};

// ---- System ----

function platform() {
  const agent = navigator.userAgent || '';
  if (/Android/i.test(agent)) return 1;
  if (/iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1)) return 3;
  if (/Macintosh/.test(agent)) return 2;
  return 0;
}

function webAddress(address) {
  try {
    const url = new URL(address);
    return (url.protocol === 'https:' || url.protocol === 'http:') && url.hostname.length > 0 ? url : null;
  } catch (error) {
    return null;
  }
}

const system = {
  platform,
  openUrl(address) {
    const url = webAddress(address);
    if (url) window.open(url.href, '_blank', 'noopener,noreferrer');
  },
  // A page cannot end the browser. It closes its window where the browser lets it (a window
  // opened for the app by a script, an installed app's own window); otherwise it goes back to
  // the page before the app, as Back on the menu does.
  quit() {
    window.close();
    window.setTimeout(() => {
      if (!window.closed) window.history.back();
    }, 100);
  },
};

// ---- The module's two builds ----

const storePage = document.querySelector('meta[name="nonogram-store-page"]')?.content || '';
const warningName = 'Texte_avertissement';
const loadingSentence = 'Loading colour puzzles…';
const offlineSentence = 'Colour puzzles need a download once: connect to the internet and try again.';

/// The build `script` of the module, loaded and compiled; rejected when it cannot load.
export async function createModule(script) {
  const factory = await moduleFactory(script);
  return factory({ browser });
}

/// Starts `created`, the build `script` of the module, on the screen `screenName`: its search
/// worker loads the same build. Hands back "" once the screen is shown, else why not.
export function startModule(script, created, screenName) {
  page.lineColors = JSON.parse(created.ccall('nonogram_line_colors', 'string', [], []));
  search.useModule(script);
  page.module = created;
  const problem = created.ccall('nonogram_start', 'string', ['string', 'string'], [screenName, storePage]);
  page.onStart?.();
  return problem;
}

// The shown layout's fields and the labels marked data-carried, which the screens read back: a
// screen started afresh in the other build shows what the user had chosen.
function carriedTexts() {
  return [...names].filter(([, found]) => found.tagName === 'INPUT' || found.hasAttribute('data-carried'))
    .map(([name]) => [name, ui.text(name)]);
}

// The build without colour grids met one: the build with them is started in its place on the same
// screen, its fields as they were, and runs the operation again, so that the user lands where the
// operation leads. Nothing runs while it loads; where it cannot load, the first build goes on, as
// it was, and the warning says why.
let loadingColour = false;
system.loadColourGrids = (screenName, operation, argument) => {
  if (loadingColour) return;
  loadingColour = true;
  const before = page.module;
  const carried = carriedTexts();
  ui.setText(warningName, loadingSentence, null);
  page.module = null;
  (async () => {
    let created;
    try {
      created = await createModule(colourBuild);
    } catch (error) {
      report(`the module with colour grids did not load: ${error && error.message ? error.message : error}`);
      page.module = before;
      ui.setText(warningName, offlineSentence, null);
      loadingColour = false;
      return;
    }
    noteColourUsed();
    navigator.serviceWorker?.ready.then((registration) => {
      registration.active?.postMessage({ type: 'keep-colour-files' });
    }, () => {});
    const problem = startModule(colourBuild, created, screenName);
    if (problem) report(problem);
    for (const [name, text] of carried) if (text !== null) ui.setText(name, text, null);
    run(operation, argument);
    loadingColour = false;
  })().catch((error) => {
    report(`the module with colour grids failed: ${error && error.message ? error.message : error}`);
    loadingColour = false;
  });
};

// A file the app made: to the share sheet where the browser shares files, else a download.
function download(file) {
  const address = URL.createObjectURL(file);
  const link = element('a', '', { href: address, download: file.name });
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(address), 60000);
}
system.offerFile = (name, type, bytes) => {
  let file;
  try {
    file = new File([bytes], name, { type });
  } catch (error) {
    return 0;
  }
  if (navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
    // A share the user cancels is over; one the browser refuses becomes a download.
    navigator.share({ files: [file], title: name }).catch((error) => {
      if (!error || error.name !== 'AbortError') download(file);
    });
    return 1;
  }
  download(file);
  return 2;
};

// ---- The page's events ----

// Keys and pastes go to the shown layout, which hands them to its screen as it takes them.
window.addEventListener('keydown', (event) => {
  if (page.module) shown.keydown(event);
});
document.addEventListener('paste', (event) => {
  if (page.module) shown.paste(event);
});

screenArea.addEventListener('click', (event) => {
  const control = event.target.closest('[data-op]');
  if (!control && page.module) shown.pressed(event);
  if (!control || control.disabled || !screenArea.contains(control)) return;
  run(control.dataset.op, control.dataset.arg || '');
});

// Buttons never take the typing focus, so a key typed after a press goes to the screen (or to
// the field that has the focus), not to the button pressed last.
screenArea.addEventListener('mousedown', (event) => {
  if (event.target.closest('button')) event.preventDefault();
});

screenArea.addEventListener('input', (event) => shown.input(event.target, event));

window.addEventListener('resize', () => {
  if (!sizeWatch) shown.fit();
});

/// What the module calls: the platform interfaces, each method the browser side of one.
export const browser = { ui, showLayout, storage, input, system, report, search, pictures };

/// After each frame step that ran: the keys of the frame are over, and Back's history entry is
/// kept for the screen shown now.
export function frameEnded() {
  input.endFrame();
  guardBack(shownScreen === menuScreen);
}

/// The names of the shown layout's UI objects.
export function shownNames() {
  return [...names.keys()];
}
