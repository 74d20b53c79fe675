// The page around the module: the layouts of the six screens in the DOM, every UI object found by
// its name in a map built once per shown layout, localStorage, the keys and Back through the
// browser history, the frame step on every animation frame, and the service worker.
'use strict';

(() => {
  const menuScreen = 'Menu_principal';
  const tutorialScreen = 'Demo';
  const keypadSizes = { Niveau_X8: 8, Niveau_X10: 10, Niveau_X12: 12, SampleScene: 15 };
  const screenArea = document.getElementById('screen');

  let module = null;
  let shownScreen = '';
  let names = new Map(); // UI object name -> element, for the shown layout
  let fitShown = () => {}; // places the shown layout's board for the window's size
  let clueChanged = () => {}; // a clue label of the shown layout has a new text
  let sizeWatch = null; // the ResizeObserver of the shown layout's board

  // ---- Layouts ----

  function element(tag, className, attributes) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    for (const [key, value] of Object.entries(attributes || {})) made.setAttribute(key, value);
    return made;
  }

  function fromTemplate(id) {
    return document.getElementById(id).content.firstElementChild.cloneNode(true);
  }

  // The blocks of a clue text, without the empty parts that '.' typed in a row leaves.
  function blocks(clue) {
    return clue.split('.').filter((part) => part.length > 0);
  }

  function renderClue(label) {
    const parts = blocks(label.dataset.clue);
    label.textContent = parts.join(label.classList.contains('column') ? '\n' : ' ');
  }

  // Left (or top) edge of cell k of a line: one pixel of grid line between cells, two every five.
  function cellOffset(k, pitch) {
    return 1 + k * pitch + Math.floor(k / 5);
  }

  // The cells in rows of a flex layout whose gaps are the grid lines; an empty spacer after
  // every fifth cell and row adds one more gap. No cell carries a position of its own, so cells of
  // one colour share their whole style and a Go restyles 225 of them cheaply.
  function addCells(figure, n) {
    const cells = element('div', 'cells');
    for (let row = 0; row < n; ++row) {
      if (row > 0 && row % 5 === 0) cells.append(element('div', 'spacer-row'));
      const line = element('div', 'cell-row');
      for (let column = 0; column < n; ++column) {
        if (column > 0 && column % 5 === 0) line.append(element('span', 'spacer'));
        line.append(element('div', 'cell', { 'data-name': `Image1 (${row * n + column})`, 'data-image': '' }));
      }
      cells.append(line);
    }
    figure.append(cells);
    return cells;
  }

  function placeCells(cells, n, pitch, x, y) {
    const size = cellOffset(n - 1, pitch) + pitch;
    Object.assign(cells.style, { left: `${x}px`, top: `${y}px`, width: `${size}px`, height: `${size}px` });
    cells.style.setProperty('--cell', `${pitch - 1}px`);
    return size;
  }

  function menuLayout() {
    const root = fromTemplate('layout-menu');
    const heart = '0110110' + '1111111' + '1111111' + '0111110' + '0011100' + '0001000';
    const emblem = root.querySelector('.emblem');
    for (const bit of heart) emblem.append(element('span', bit === '1' ? 'on' : ''));
    return { root, fit: () => {} };
  }

  function keypadLayout(n) {
    const root = fromTemplate('layout-keypad');
    root.querySelector('.title').textContent = `${n} × ${n}`;
    const board = root.querySelector('.board');
    const figure = root.querySelector('.figure');
    const cells = addCells(figure, n);
    const columnClues = [];
    const rowClues = [];
    const columnMarks = [];
    const rowMarks = [];
    for (let k = 1; k <= n; ++k) {
      const clue = element('div', 'clue column', { 'data-name': `Column ${k}`, 'data-clue': '0' });
      renderClue(clue);
      columnClues.push(clue);
      const mark = element('div', 'mark', { 'data-name': `Image2 (${k})`, 'data-image': '' });
      if (k === 1) mark.style.backgroundColor = 'var(--focus-on)';
      columnMarks.push(mark);
    }
    for (let k = 1; k <= n; ++k) {
      const clue = element('div', 'clue row', { 'data-name': `Row ${k}`, 'data-clue': '0' });
      renderClue(clue);
      rowClues.push(clue);
      rowMarks.push(element('div', 'mark', { 'data-name': `Image2 (${n + k})`, 'data-image': '' }));
    }
    figure.append(...columnClues, ...rowClues, ...columnMarks, ...rowMarks);

    // The room for the clues: as many blocks as the longest clue shown holds, at least a fifth
    // of N; it grows while clues are typed (never shrinks while the screen is shown), so a short
    // phone keeps its cells large until a clue needs the room.
    let columnLines = Math.max(2, Math.ceil(n / 5));
    let rowBlocks = Math.max(2, Math.ceil(n / 5));
    const mark = 7;
    const markGap = 3;
    const fit = () => {
      const width = board.clientWidth - 8;
      const height = board.clientHeight - 8;
      const fixed = mark + 2 * markGap + Math.ceil(n / 5) + 2;
      const rowClueEms = rowBlocks * 0.62 + (rowBlocks - 1) * 0.32 + 0.3;
      const columnClueEms = columnLines * 1.05;
      // The clue font follows the cells, from 20 px down to 11 px (9 px where a short phone has no
      // more room), and never above the height of a row.
      let font = 20;
      let pitch = 4;
      for (let round = 0; round < 6; ++round) {
        pitch = Math.max(4, Math.floor(Math.min((width - fixed - rowClueEms * font) / n,
                                                (height - fixed - columnClueEms * font) / n)));
        font = Math.max(9, Math.min(20, pitch - 1, Math.max(11, Math.floor(pitch * 0.7))));
      }
      const rowClueWidth = Math.ceil(rowClueEms * font);
      const columnClueHeight = Math.ceil(columnClueEms * font);
      const x = rowClueWidth + mark + 2 * markGap;
      const y = columnClueHeight + mark + 2 * markGap;
      const size = placeCells(cells, n, pitch, x, y);
      Object.assign(figure.style, { width: `${x + size}px`, height: `${y + size}px`, fontSize: `${font}px` });
      for (let k = 0; k < n; ++k) {
        const offset = cellOffset(k, pitch);
        Object.assign(columnClues[k].style, { left: `${x + offset - 2}px`, top: '0px', width: `${pitch + 3}px`,
                                              height: `${columnClueHeight}px` });
        Object.assign(rowClues[k].style, { left: '0px', top: `${y + offset}px`, width: `${rowClueWidth}px`,
                                           height: `${pitch - 1}px` });
        Object.assign(columnMarks[k].style, { left: `${x + offset + 1}px`, top: `${columnClueHeight + markGap}px`,
                                              width: `${pitch - 3}px`, height: `${mark}px` });
        Object.assign(rowMarks[k].style, { left: `${rowClueWidth + markGap}px`, top: `${y + offset + 1}px`,
                                           width: `${mark}px`, height: `${pitch - 3}px` });
      }
      const results = root.querySelector('.results');
      results.style.fontSize = `${Math.max(5, Math.min(13, Math.floor((results.parentElement.clientWidth - 10) / (n * 0.62))))}px`;
    };
    const clueChanged = (label) => {
      const count = blocks(label.dataset.clue).length;
      if (label.classList.contains('column') && count > columnLines) {
        columnLines = count;
        fit();
      } else if (label.classList.contains('row') && count > rowBlocks) {
        rowBlocks = count;
        fit();
      }
    };
    return { root, fit, sized: board, clueChanged };
  }

  // The order in which a space typed into a field moves the typing focus: rows, then columns.
  const tutorialFields = [];
  for (let k = 1; k <= 15; ++k) tutorialFields.push(`Ligne${k}`);
  for (let k = 1; k <= 15; ++k) tutorialFields.push(`Colonne${k}`);
  function nextField(name) {
    return tutorialFields[(tutorialFields.indexOf(name) + 1) % tutorialFields.length];
  }

  function tutorialLayout() {
    const n = 15;
    const root = fromTemplate('layout-tutorial');
    const figure = root.querySelector('.picture .figure');
    const cells = addCells(figure, n);
    for (const group of root.querySelectorAll('.field-group')) {
      for (let k = 1; k <= n; ++k) {
        const name = `${group.dataset.prefix}${k}`;
        const row = element('div', 'field-row');
        const label = element('label', '', { for: `field-${name}` });
        label.textContent = `${group.dataset.label} ${k}`;
        const field = element('input', '', {
          id: `field-${name}`, 'data-name': name, 'data-field': '', type: 'text', placeholder: '0',
          autocomplete: 'off', autocorrect: 'off', autocapitalize: 'off', spellcheck: 'false', enterkeyhint: 'next',
        });
        row.append(label, field);
        group.append(row);
      }
    }
    const fit = () => {
      const width = root.clientWidth - 16;
      // The picture takes at most about 60 % of the width and 28 % of the height.
      const pitch = Math.max(8, Math.floor(Math.min(17, (width * 0.62 - 5) / n, (root.clientHeight * 0.28) / n)));
      const size = placeCells(cells, n, pitch, 0, 0);
      Object.assign(figure.style, { width: `${size}px`, height: `${size}px` });
      const results = root.querySelector('.results');
      results.style.fontSize = `${Math.max(5, Math.min(13, Math.floor((width - size - 20) / (n * 0.62 + 1))))}px`;
      root.querySelector('.picture .result-panel').style.height = `${size}px`;
    };
    return { root, fit, sized: root };
  }

  function showLayout(screenName) {
    let made = null;
    if (screenName === menuScreen) made = menuLayout();
    else if (screenName === tutorialScreen) made = tutorialLayout();
    else if (keypadSizes[screenName]) made = keypadLayout(keypadSizes[screenName]);
    if (!made) return false;
    screenArea.replaceChildren(made.root);
    made.root.dataset.screen = screenName;
    names = new Map();
    for (const named of made.root.querySelectorAll('[data-name]')) {
      if (!names.has(named.dataset.name)) names.set(named.dataset.name, named);
    }
    shownScreen = screenName;
    fitShown = made.fit;
    clueChanged = made.clueChanged || (() => {});
    // The board is placed once the page has laid the screen out, before it is painted, and again
    // whenever its size changes: no layout is forced here.
    if (sizeWatch) sizeWatch.disconnect();
    sizeWatch = null;
    if (made.sized && window.ResizeObserver) {
      sizeWatch = new ResizeObserver(() => fitShown());
      sizeWatch.observe(made.sized);
    } else {
      fitShown();
    }
    guardBack();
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
    setText(name, text) {
      const found = names.get(name);
      if (!found || found.hasAttribute('data-image')) return;
      if (found.tagName === 'INPUT') {
        found.value = text;
      } else if (found.hasAttribute('data-clue')) {
        found.dataset.clue = text;
        renderClue(found);
        clueChanged(found);
      } else {
        found.textContent = text;
      }
    },
    setColor(name, r, g, b, a) {
      const found = names.get(name);
      if (found) found.style.backgroundColor = `rgba(${r}, ${g}, ${b}, ${a / 255})`;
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

  // ---- Input: Escape and Back held in the current frame, the space as typed ----

  const keysDown = new Set();
  let escapeThisFrame = false; // down at some moment since the last frame step
  let backThisFrame = false; // Back through the history since the last frame step
  let spaceTyped = false; // while the change of a field that received a space is handled

  window.addEventListener('keydown', (event) => {
    if (event.repeat) return;
    keysDown.add(event.key);
    if (event.key === 'Escape') escapeThisFrame = true;
  });
  window.addEventListener('keyup', (event) => keysDown.delete(event.key));
  window.addEventListener('blur', () => keysDown.clear());

  const input = {
    escapeHeld: () => keysDown.has('Escape') || escapeThisFrame || backThisFrame,
    buttonHeld: (name) => name === 'space' && (keysDown.has(' ') || spaceTyped),
    endFrame() {
      escapeThisFrame = keysDown.has('Escape');
      backThisFrame = false;
    },
  };

  // Back on a phone (the gesture or the button) goes back in the history. While a screen other
  // than the menu is shown, one entry of the app's own stands on top: going back from it is the
  // Back key, which the frame step sees. On the menu there is none, so Back leaves the app.
  let guarded = window.history.state && window.history.state.nonogram === 'back';
  let droppingGuard = false;

  function guardBack() {
    if (shownScreen !== menuScreen && !guarded) {
      window.history.pushState({ nonogram: 'back' }, '');
      guarded = true;
    } else if (shownScreen === menuScreen && guarded && !droppingGuard) {
      droppingGuard = true;
      window.history.back();
    }
  }

  window.addEventListener('popstate', (event) => {
    const onGuard = Boolean(event.state && event.state.nonogram === 'back');
    if (droppingGuard) {
      droppingGuard = false;
      guarded = onGuard;
      guardBack();
      return;
    }
    if (!onGuard && guarded) {
      guarded = false;
      backThisFrame = true;
    }
  });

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

  function report(line) {
    console.warn(`nonogram: ${line}`);
  }

  // ---- Operations from the layouts ----

  function run(operation, argument) {
    if (!module) return 'unbound';
    return module.ccall('nonogram_run', 'string', ['string', 'string'], [operation, argument]);
  }

  screenArea.addEventListener('click', (event) => {
    const control = event.target.closest('[data-op]');
    if (!control || control.disabled || !screenArea.contains(control)) return;
    run(control.dataset.op, control.dataset.arg || '');
  });

  screenArea.addEventListener('input', (event) => {
    const field = event.target;
    if (!field.hasAttribute || !field.hasAttribute('data-field')) return;
    const name = field.dataset.name;
    spaceTyped = typeof event.data === 'string' && event.data.includes(' ');
    try {
      run('Verification_clavier', name);
      run('Verification_focus', nextField(name));
    } finally {
      spaceTyped = false;
    }
  });

  window.addEventListener('resize', () => {
    if (!sizeWatch) fitShown();
  });

  function frame() {
    if (module && module.ccall('nonogram_frame', 'number', [], []) === 1) {
      input.endFrame();
      guardBack();
    }
    window.requestAnimationFrame(frame);
  }

  function showProblem(text) {
    const problem = document.getElementById('problem');
    problem.textContent = text;
    problem.hidden = false;
  }

  async function start() {
    const storePage = document.querySelector('meta[name="nonogram-store-page"]')?.content || '';
    try {
      const created = await window.createNonogramModule({
        browser: { ui, showLayout, storage, input, system, report },
      });
      const problem = created.ccall('nonogram_start', 'string', ['string', 'string'], [menuScreen, storePage]);
      module = created;
      if (problem) showProblem(problem);
    } catch (error) {
      showProblem(`The app could not start: ${error && error.message ? error.message : error}`);
      return;
    }
    // Started: the first screen has been laid out and painted.
    window.requestAnimationFrame(() => window.setTimeout(() => {
      document.documentElement.dataset.started = performance.now().toFixed(1);
    }, 0));
    window.requestAnimationFrame(frame);
    prepareCombinations();
  }

  // The combination files, one width at a time while the page is idle, so that the first screen
  // shows at once and a Go finds its files made; a Go that comes first makes its width itself.
  function prepareCombinations() {
    const later = window.requestIdleCallback
      ? (step) => window.requestIdleCallback(step, { timeout: 1000 })
      : (step) => window.setTimeout(step, 50);
    const step = () => {
      if (module.ccall('nonogram_prepare', 'number', [], []) === 1) later(step);
      else document.documentElement.dataset.prepared = performance.now().toFixed(1);
    };
    later(step);
  }

  // For the browser tests and the benchmark: the module's own answers, never a way around the DOM.
  window.nonogram = {
    requiredObjects: (screen) => JSON.parse(module.ccall('nonogram_required_objects', 'string', ['string'], [screen])),
    screenNames: () => JSON.parse(module.ccall('nonogram_screen_names', 'string', [], [])),
    screenName: () => module.ccall('nonogram_screen_name', 'string', [], []),
    startTimings: () => JSON.parse(module.ccall('nonogram_start_timings', 'string', [], [])),
    shownNames: () => [...names.keys()],
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => report(`no offline copy: ${error}`));
    });
  }

  start();
})();
