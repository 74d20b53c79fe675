// A keypad screen's layout, built for its grid: the board of the W x H cells with the clue labels
// and the focus marks around them, zoomed (the buttons, two fingers, Ctrl and the wheel) as
// geometry.mjs lays them out; zoomed in, the grid scrolls under its clue areas, which stay at the
// board's top and left edges. The keys, the assist buttons, the printed grid and the erase
// question are the page's (index.html). Keys typed and pastes go to the screen.
import * as Geometry from './geometry.mjs';
import {
  addCells, cssColor, element, emsOf, fitPrinted, fitTitle, fromTemplate, noLayout, placeCells,
} from './layout_parts.mjs';
import { page, run } from './page.mjs';
import { search } from './search.mjs';

// The name of a key as the screens read it: the browser's, held modifiers first ("Shift+Tab",
// "Ctrl+v").
const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph']);
function keyName(event) {
  if (modifierKeys.has(event.key)) return event.key;
  let prefix = '';
  if (event.ctrlKey) prefix += 'Ctrl+';
  if (event.altKey) prefix += 'Alt+';
  if (event.metaKey) prefix += 'Meta+';
  if (event.shiftKey) prefix += 'Shift+';
  return prefix + event.key;
}

export function keypadLayout(width, height) {
  const root = fromTemplate('layout-keypad');
  // A colour grid's palette: the colour of the next number, one tap to change. Every button stays
  // hidden on a black-and-white grid.
  const palette = element('span', 'palette');
  for (let k = 1; k <= 26; ++k) {
    const name = `Colour ${k}`;
    const button = element('button', 'colour', { 'data-name': name, 'data-op': 'choose_colour', 'data-arg': name,
                                                 'aria-label': `Colour ${k}` });
    button.hidden = true;
    palette.append(button);
  }
  root.querySelector('.focus-bar').append(palette);
  // A colour grid (its palette shown) fills its cells with the clues' colours: the legend says so.
  const legend = root.querySelector('.result-panel .hint');
  const blackAndWhite = legend.innerHTML;
  const colourLegend = 'Type every clue in its colour (the palette above picks it), then press Go.<br><br>'
    + 'Colours: filled<br>White: empty<br>Yellow: unknown';
  new MutationObserver(() => {
    legend.innerHTML = [...palette.children].some((button) => !button.hidden) ? colourLegend : blackAndWhite;
  }).observe(palette, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
  const title = root.querySelector('.title');
  title.textContent = `${width} × ${height}`;
  const results = root.querySelector('.results');
  const question = root.querySelector('[data-name="Erase question"]');
  // Why reads "Done" while a press on a cell explains it.
  const why = root.querySelector('[data-name="Why"]');
  const whyOff = why.textContent;
  const explanation = root.querySelector('[data-name="Explanation"]');
  // The erase question over the whole screen keeps keys, pastes and pinches from what is under it.
  const asking = () => !question.hidden;
  const board = clueBoard(root, width, height, asking);
  const panel = results.parentElement;
  // The strip of the picture a line was read from: placed by a module of its own, loaded with the
  // first picture read, so that a first visit downloads none of it.
  const stripElement = root.querySelector('[data-name="Read strip"]');
  let strip = null;
  search.warm();

  return {
    ...noLayout,
    root,
    sized: board.element,
    fit() {
      board.fit();
      fitTitle(title);
      fitPrinted(panel, width, height);
      fitExplanation(explanation);
      strip?.fit();
    },
    pictureChanged(changed) {
      if (changed !== stripElement) return;
      if (strip) strip.draw();
      else import('./read_strip.mjs').then(({ readStrip }) => { strip = strip || readStrip(root); strip.draw(); }, () => {});
    },
    textChanged(changed) {
      if (changed === why) why.setAttribute('aria-pressed', String(why.textContent !== whyOff));
      if (changed === results) fitPrinted(panel, width, height);
      if (changed === explanation) fitExplanation(explanation);
      if (changed.dataset.clue !== undefined) board.clueChanged(changed);
    },
    colorChanged(changed, rgba) {
      if (changed.lineIndex === undefined || rgba.some((channel, i) => channel !== page.lineColors.focused[i])) return;
      board.reveal(changed.isColumn, changed.lineIndex);
    },
    // Keys typed on the page go to the screen by the names browsers give them, and the page takes
    // from the browser those the screen types with; a paste replaces the focused line's clue. While
    // the erase question is shown, neither reaches the screen.
    keydown(event) {
      if (event.isComposing || asking()) return;
      const name = keyName(event);
      if (page.module.ccall('nonogram_takes_key', 'number', ['string'], [name]) === 1) event.preventDefault();
      run('press_key', name);
    },
    // On the grid lines between cells (no cell of its own, which a listener of the grid's would
    // draw a tap near a focus mark to, as the browser adjusts a tap to what takes it).
    pressed(event) {
      if (!asking()) board.pressed(event);
    },
    paste(event) {
      if (asking()) return;
      event.preventDefault();
      run('paste_clue', event.clipboardData ? event.clipboardData.getData('text') : '');
    },
  };
}

// The clue labels and focus marks of every line, in the two clue areas: each moves the focus to
// its line when pressed. The corner where the areas meet covers both.
function lineObjects(columnArea, rowArea, width, height) {
  const lineObject = (className, name) =>
    element('div', className, { 'data-name': name, 'data-op': 'focus_line', 'data-arg': name });
  const lines = { columnClues: [], rowClues: [], columnMarks: [], rowMarks: [] };
  const add = (k, isColumn, name, imageName, color) => {
    const clue = lineObject(`clue ${isColumn ? 'column' : 'row'}`, name);
    clue.dataset.clue = '0';
    const mark = lineObject('mark', imageName);
    mark.setAttribute('data-image', '');
    mark.style.backgroundColor = cssColor(color);
    Object.assign(mark, { isColumn, lineIndex: k });
    (isColumn ? lines.columnClues : lines.rowClues).push(clue);
    (isColumn ? lines.columnMarks : lines.rowMarks).push(mark);
  };
  for (let k = 0; k < width; ++k) {
    add(k, true, `Column ${k + 1}`, `Image2 (${k + 1})`, k === 0 ? page.lineColors.focused : page.lineColors.unfocused);
  }
  for (let k = 0; k < height; ++k) add(k, false, `Row ${k + 1}`, `Image2 (${width + k + 1})`, page.lineColors.unfocused);
  columnArea.append(element('div', 'corner'), ...lines.columnClues, ...lines.columnMarks);
  rowArea.append(...lines.rowClues, ...lines.rowMarks);
  return lines;
}

// The board: the figure of the cells and the lines' labels and marks, laid out for its zoom, the
// zoom buttons and gestures, and the scroll that brings the focused line into view. The clue
// areas are sticky: they scroll with the grid along their lines, and stay at the board's edges
// across them (the part next to the grid, of clues longer than their share of the board).
function clueBoard(root, width, height, asking) {
  const board = root.querySelector('.board');
  const figure = root.querySelector('.figure');
  const keys = root.querySelector('.keys');
  const zoomOut = root.querySelector('[data-name="Zoom out"]');
  const zoomIn = root.querySelector('[data-name="Zoom in"]');
  const columnArea = element('div', 'clue-area columns');
  const rowArea = element('div', 'clue-area rows');
  figure.append(columnArea, rowArea);
  const cells = addCells(figure, width, height, 'press_cell');
  const { columnClues, rowClues, columnMarks, rowMarks } = lineObjects(columnArea, rowArea, width, height);

  // A label shows the form of its text the screens hand it: a column label's stacked, one block a
  // line, the lowest next to the grid. Its width in ems and its lines give the room the clue areas
  // need.
  let family = null; // the clues' font, known once the layout is in the page
  const render = (clue) => {
    if (clue.numberMarkup) {
      // One flex item, as a text alone is: the label's line breaks then hold within it.
      clue.innerHTML = `<span>${clue.numberMarkup}</span>`;
    } else {
      clue.textContent = clue.shownText === undefined ? clue.dataset.clue : clue.shownText;
    }
    if (!family) return;
    const lines = clue.textContent.split('\n');
    clue.lines = lines.length;
    clue.ems = Math.max(...lines.map((line) => emsOf(line, family)));
  };
  for (const clue of [...columnClues, ...rowClues]) render(clue);

  // The room of the clue areas (geometry.mjs): the typical clue's, and more as soon as a typed
  // clue needs more.
  let typicalRowEms = 0;
  let rowClueEms = 0;
  let columnClueLines = 0;
  let room = null; // the figure's room, as geometry.mjs takes it
  const measureRoom = () => {
    const before = [rowClueEms, columnClueLines];
    rowClueEms = Geometry.rowClueEms(typicalRowEms, Math.max(...rowClues.map((clue) => clue.ems || 0)));
    columnClueLines = Geometry.columnClueLines(height, Math.max(...columnClues.map((clue) => clue.lines || 1)));
    room = { columns: width, rows: height, rowClueEms, columnClueLines, u: 1 };
    return before[0] !== rowClueEms || before[1] !== columnClueLines;
  };

  // Zoom 1: everything fits the board; at the largest zoom a line is a finger wide.
  const inset = 2; // the padding of the board's content
  const viewWidth = () => board.offsetWidth - 2 - 2 * inset;
  const viewHeight = () => board.offsetHeight - 2 - 2 * inset;
  let fitPitch = 4;
  let zoom = 1;
  let drawn = null; // what geometry.mjs lays out at the zoom's pitch
  const clampZoom = (z) => Geometry.clampZoom(z, fitPitch);

  // The largest whole pitch at which everything fits the board (its size without scroll bars).
  const refit = () => {
    fitPitch = Geometry.fitPitch(viewWidth(), viewHeight(), room);
    zoom = clampZoom(zoom);
  };

  // Where the board's figure leaves room below it (a 15 x 15 on a tall phone), the keys grow into
  // it, up to half their height again: the typical clues' figure, so that they stay where they are
  // while clues are typed. The room is the board's and what the keys take of it together.
  let keyExtra = 0;
  const giveSpareToKeys = () => {
    const rowHeight = keys.firstElementChild.offsetHeight - keyExtra / 4;
    const typical = { ...room, rowClueEms: typicalRowEms, columnClueLines: Geometry.columnClueLines(height, 1) };
    const extra = Geometry.keypadExtra(viewWidth(), viewHeight() + keyExtra, typical, 4, rowHeight);
    if (extra === keyExtra) return;
    keyExtra = extra;
    root.style.setProperty('--key-extra', `${extra / 4}px`);
  };

  // A label's font: the clue font, smaller only where its text is wider than its room.
  const fitLabel = (clue) => {
    const labelRoom = clue.classList.contains('column') ? drawn.pitch + 3 : drawn.rowClueWidth - 0.15 * drawn.font - 1;
    const ems = clue.ems || 0;
    clue.style.fontSize = ems * drawn.font > labelRoom ? `${Math.max(5, Math.floor((labelRoom / ems) * 10) / 10)}px` : '';
  };

  const place = () => {
    const pitch = Geometry.pitchAt(fitPitch, zoom);
    drawn = Geometry.boardLayout(pitch, room, viewWidth(), viewHeight());
    const { font, mark, markGap: gap, rowClueWidth, columnClueHeight, cellsLeft, cellsTop } = drawn;
    placeCells(cells, width, height, pitch, cellsLeft, cellsTop);
    Object.assign(figure.style, { width: `${drawn.width}px`, height: `${drawn.height}px`, fontSize: `${font}px` });
    Object.assign(columnArea.style, { height: `${cellsTop}px`, top: `${drawn.stuckTop - cellsTop}px` });
    Object.assign(rowArea.style, { width: `${cellsLeft}px`, height: `${drawn.height - cellsTop}px`,
                                   left: `${drawn.stuckLeft - cellsLeft}px` });
    Object.assign(columnArea.firstElementChild.style, { width: `${cellsLeft}px`, height: `${cellsTop}px`,
                                                        left: `${drawn.stuckLeft - cellsLeft}px` });
    for (let k = 0; k < width; ++k) {
      const offset = Geometry.cellOffset(k, pitch);
      Object.assign(columnClues[k].style, { left: `${cellsLeft + offset}px`, top: '0px', width: `${pitch - 1}px`,
                                            height: `${columnClueHeight}px` });
      Object.assign(columnMarks[k].style, { left: `${cellsLeft + offset + 1}px`, top: `${columnClueHeight + gap}px`,
                                            width: `${pitch - 3}px`, height: `${mark}px` });
    }
    // The row area starts where the cells do.
    for (let k = 0; k < height; ++k) {
      const offset = Geometry.cellOffset(k, pitch);
      Object.assign(rowClues[k].style, { left: '0px', top: `${offset}px`, width: `${rowClueWidth}px`,
                                         height: `${pitch - 1}px`, paddingRight: `${0.15 * font}px` });
      Object.assign(rowMarks[k].style, { left: `${rowClueWidth + gap}px`, top: `${offset + 1}px`,
                                         width: `${mark}px`, height: `${pitch - 3}px` });
    }
    for (const clue of [...columnClues, ...rowClues]) fitLabel(clue);
    zoomOut.disabled = zoom <= 1;
    zoomIn.disabled = zoom >= Geometry.zoomMax(fitPitch);
  };

  // Points of the board's view (its client area) and of the grid (in cells from its corner).
  const gridPointAt = (ax, ay) => ({
    x: (board.scrollLeft + ax - figure.offsetLeft - drawn.cellsLeft) / drawn.pitch,
    y: (board.scrollTop + ay - figure.offsetTop - drawn.cellsTop) / drawn.pitch,
  });
  const putGridPointAt = (g, ax, ay) => {
    board.scrollLeft = g.x * drawn.pitch + figure.offsetLeft + drawn.cellsLeft - ax;
    board.scrollTop = g.y * drawn.pitch + figure.offsetTop + drawn.cellsTop - ay;
  };
  // Zooms to `z`, keeping the grid point at (ax, ay) of the view where it is, or bringing the
  // grid point `g` there (as far as the grid can scroll: a grid smaller than the view stays in
  // its middle).
  const zoomAround = (z, ax, ay, g) => {
    const next = clampZoom(z);
    if (next === zoom) return;
    const point = g || gridPointAt(ax, ay);
    zoom = next;
    place();
    putGridPointAt(point, ax, ay);
  };
  const zoomAroundCentre = (z) => zoomAround(z, board.clientWidth / 2, board.clientHeight / 2);
  zoomIn.addEventListener('click', () => zoomAroundCentre(zoom * Geometry.zoomStep));
  zoomOut.addEventListener('click', () => zoomAroundCentre(zoom / Geometry.zoomStep));
  zoomGestures(board, figure, {
    asking,
    zoom: () => zoom,
    clampZoom,
    gridPointAt,
    zoomAround,
    // Where a grid point is drawn in the figure.
    figurePoint: (g) => ({ x: drawn.cellsLeft + g.x * drawn.pitch, y: drawn.cellsTop + g.y * drawn.pitch }),
  });

  // A line at each clue area's inner edge while the grid is scrolled under it.
  board.addEventListener('scroll', () => {
    board.classList.toggle('scrolled-down', board.scrollTop > figure.offsetTop + drawn.cellsTop - drawn.stuckTop);
    board.classList.toggle('scrolled-across', board.scrollLeft > figure.offsetLeft + drawn.cellsLeft - drawn.stuckLeft);
  }, { passive: true });

  let fitted = false;
  return {
    element: board,
    // A press on a grid line between cells takes the nearest cell, as a press on a cell does.
    pressed(event) {
      if (!fitted || !cells.contains(event.target)) return;
      const box = cells.getBoundingClientRect();
      const column = Geometry.nearestCell(event.clientX - box.left, width, drawn.pitch);
      const row = Geometry.nearestCell(event.clientY - box.top, height, drawn.pitch);
      run('press_cell', `Image1 (${row * width + column})`);
    },
    fit() {
      if (!family) {
        family = getComputedStyle(figure).fontFamily;
        typicalRowEms = emsOf(Geometry.typicalClue(width), family);
        for (const clue of [...columnClues, ...rowClues]) render(clue);
      }
      measureRoom();
      // What the keys take changes the board's size, which the sizes read below lay out anew.
      giveSpareToKeys();
      refit();
      place();
      fitted = true;
    },
    // A clue label's text changed: it is drawn anew, and the figure too when its room changed.
    clueChanged(clue) {
      render(clue);
      if (!fitted) return;
      if (measureRoom()) {
        refit();
        place();
      } else {
        fitLabel(clue);
      }
    },
    // Scrolls so that the cells of column (or row) k are in view, clear of the clue areas at the
    // board's edges; its clue label is in the clue area beside them.
    reveal(isColumn, k) {
      if (!fitted) return;
      const start = (isColumn ? drawn.cellsLeft : drawn.cellsTop) + Geometry.cellOffset(k, drawn.pitch);
      const end = start + drawn.pitch - 1;
      if (isColumn) {
        const scroll = board.scrollLeft - figure.offsetLeft;
        board.scrollLeft = figure.offsetLeft +
          Geometry.revealScroll(scroll, start, end, board.clientWidth, drawn.cellsLeft, drawn.stuckLeft);
      } else {
        const scroll = board.scrollTop - figure.offsetTop;
        board.scrollTop = figure.offsetTop +
          Geometry.revealScroll(scroll, start, end, board.clientHeight, drawn.cellsTop, drawn.stuckTop);
      }
    },
  };
}

// Two fingers zoom about the point between them. While they move, the drawn grid is scaled
// rather than laid out anew at every move; it is laid out once they let go, with the grid point
// first between them under them. Ctrl and the wheel (a laptop's pinch, too) zoom about the
// pointer instead of the page.
function zoomGestures(board, figure, zoomer) {
  const viewPoint = (x, y) => {
    const box = board.getBoundingClientRect();
    return { x: x - box.left - board.clientLeft, y: y - box.top - board.clientTop };
  };
  let pinch = null;
  const fingers = (touches) => {
    const a = viewPoint(touches[0].clientX, touches[0].clientY);
    const b = viewPoint(touches[1].clientX, touches[1].clientY);
    return { at: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, distance: Math.hypot(a.x - b.x, a.y - b.y) };
  };
  board.addEventListener('touchstart', (event) => {
    if (event.touches.length !== 2 || zoomer.asking()) return;
    event.preventDefault();
    const now = fingers(event.touches);
    pinch = { zoom: zoomer.zoom(), distance: Math.max(1, now.distance), point: zoomer.gridPointAt(now.at.x, now.at.y),
              at: now.at, scale: 1 };
    figure.style.transformOrigin = '0 0';
    figure.style.willChange = 'transform';
  }, { passive: false });
  board.addEventListener('touchmove', (event) => {
    if (!pinch || event.touches.length < 2) return;
    event.preventDefault();
    const now = fingers(event.touches);
    pinch.at = now.at;
    pinch.scale = zoomer.clampZoom((pinch.zoom * now.distance) / pinch.distance) / zoomer.zoom();
    const s = pinch.scale;
    // The figure's corner in the view, and the grid point in the figure: drawn under the fingers.
    const cornerX = figure.offsetLeft - board.scrollLeft;
    const cornerY = figure.offsetTop - board.scrollTop;
    const { x: px, y: py } = zoomer.figurePoint(pinch.point);
    figure.style.transform = `translate(${pinch.at.x - cornerX - s * px}px, ${pinch.at.y - cornerY - s * py}px) scale(${s})`;
  }, { passive: false });
  const endPinch = (event) => {
    if (!pinch || event.touches.length >= 2) return;
    const ended = pinch;
    pinch = null;
    figure.style.transform = '';
    figure.style.willChange = '';
    if (ended.scale !== 1) zoomer.zoomAround(zoomer.zoom() * ended.scale, ended.at.x, ended.at.y, ended.point);
  };
  board.addEventListener('touchend', endPinch);
  board.addEventListener('touchcancel', endPinch);

  board.addEventListener('wheel', (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    const at = viewPoint(event.clientX, event.clientY);
    zoomer.zoomAround(Geometry.wheelZoom(zoomer.zoom(), event.deltaY < 0), at.x, at.y);
  }, { passive: false });
}

// The sentence over the printed grid in the largest font, from 13 px down to 8 px, that its
// panel holds; it scrolls when even that does not.
function fitExplanation(explanation) {
  explanation.style.fontSize = '';
  if (explanation.textContent === '') return;
  for (let size = 12.5; size >= 8 && explanation.scrollHeight > explanation.clientHeight; size -= 0.5) {
    explanation.style.fontSize = `${size}px`;
  }
}
