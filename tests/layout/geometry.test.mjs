// The keypad geometry both front ends load (layout/geometry.mjs), over every grid from 2 x 2 to
// 30 x 30, clue rooms from the typical clue to the longest one a line holds, and the boards of a
// small phone, a large phone and a desktop window: the fitted figure fits and is the largest that
// does, the zoom reaches a finger-wide line, the clue font keeps 12 px while the cells allow it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as Geometry from '../../layout/geometry.mjs';

const sides = Array.from({ length: 29 }, (_, k) => k + 2);
// Room of the clue areas, as the front ends measure it: ems of the longest row clue, lines of the
// longest column clue. The typical clue of 30 cells is "1.1.1.1.1.1" (about 3 ems); a line of 30
// holds at most fifteen blocks.
const rooms = [
  { name: 'typical clues', rowClueEms: (cells) => 0.55 * Geometry.typicalClue(cells).length, lines: () => 1 },
  { name: 'clues of eight blocks', rowClueEms: () => 7.3, lines: () => 8 },
  { name: 'clues of fifteen blocks', rowClueEms: () => 14, lines: () => 15 },
];
// The board's room (without its padding) and the layout's scale.
const boards = [
  { name: 'a 320 px phone', width: 300, height: 250, u: 0.7 },
  { name: 'a 430 px phone', width: 410, height: 420, u: 0.95 },
  { name: 'a desktop window', width: 800, height: 600, u: 1 },
];

function figureOf(columns, rows, room, board) {
  return {
    columns,
    rows,
    rowClueEms: Geometry.rowClueEms(room.rowClueEms(columns), 0),
    columnClueLines: Geometry.columnClueLines(rows, room.lines()),
    u: board.u,
  };
}

// Every size, room and board, with the faults each case shows named by the case.
function faultsOver(check) {
  const faults = [];
  for (const board of boards) {
    for (const room of rooms) {
      for (const columns of sides) {
        for (const rows of sides) {
          const figure = figureOf(columns, rows, room, board);
          for (const fault of check(figure, board)) faults.push(`${columns} x ${rows}, ${room.name}, ${board.name}: ${fault}`);
        }
      }
    }
  }
  return faults;
}

test('the fitted pitch is whole, fits the board, and is the largest that does', () => {
  const faults = faultsOver((figure, board) => {
    const found = [];
    const fit = Geometry.fitPitch(board.width, board.height, figure);
    if (!Number.isInteger(fit) || fit < Geometry.smallestPitch) found.push(`pitch ${fit}`);
    const fits = (p) => Geometry.figureWidthFor(p, figure) <= board.width && Geometry.figureHeightFor(p, figure) <= board.height;
    // Below the smallest pitch nothing is fitted any more: the board scrolls.
    if (fit > Geometry.smallestPitch && !fits(fit)) found.push(`pitch ${fit} does not fit`);
    const cellRoom = Math.floor(Math.min(board.width / figure.columns, board.height / figure.rows));
    if (fit + 1 <= cellRoom && fits(fit + 1)) found.push(`pitch ${fit + 1} fits too`);
    return found;
  });
  assert.deepEqual(faults, []);
});

test('more room for the clues never draws the grid larger', () => {
  const faults = [];
  for (const board of boards) {
    for (const columns of sides) {
      for (const rows of sides) {
        const fits = rooms.map((room) => Geometry.fitPitch(board.width, board.height, figureOf(columns, rows, room, board)));
        if (fits.some((fit, k) => k > 0 && fit > fits[k - 1])) faults.push(`${columns} x ${rows}, ${board.name}: ${fits}`);
      }
    }
  }
  assert.deepEqual(faults, []);
});

test('the zoom goes from the fitted figure to a finger-wide line, its pitch whole and growing', () => {
  const faults = faultsOver((figure, board) => {
    const found = [];
    const fit = Geometry.fitPitch(board.width, board.height, figure);
    const most = Geometry.zoomMax(fit);
    if (Geometry.pitchAt(fit, 1) !== fit) found.push(`zoom 1 draws ${Geometry.pitchAt(fit, 1)}, not ${fit}`);
    if (Geometry.pitchAt(fit, most) < Geometry.fingerPitch) found.push(`the largest zoom draws ${Geometry.pitchAt(fit, most)}`);
    if (Geometry.pitchAt(fit, 2 * most) !== Geometry.pitchAt(fit, most)) found.push('a zoom past the largest draws larger');
    if (most < 2) found.push(`the largest zoom is ${most}`);
    if (Geometry.clampZoom(0.5, fit) !== 1 || Geometry.clampZoom(10 * most, fit) !== most) found.push('zoom bounds');
    let before = 0;
    for (let zoom = 1; zoom <= most; zoom *= Geometry.zoomStep) {
      const pitch = Geometry.pitchAt(fit, zoom);
      if (!Number.isInteger(pitch) || pitch < before) found.push(`zoom ${zoom} draws ${pitch} after ${before}`);
      before = pitch;
    }
    return found;
  });
  assert.deepEqual(faults, []);
});

test('the clue font keeps 12 px while the cells are tall enough, and stays within the largest', () => {
  const faults = [];
  for (const u of [0.7, 1, 1.6]) {
    for (let pitch = Geometry.smallestPitch; pitch <= 120; ++pitch) {
      const font = Geometry.fontFor(pitch, u);
      if (font > Geometry.largestFont * u) faults.push(`pitch ${pitch}, scale ${u}: ${font} px`);
      if (0.9 * pitch >= 12 && Geometry.largestFont * u >= 12 && font < 12) faults.push(`pitch ${pitch}, scale ${u}: ${font} px`);
      const mark = Geometry.markFor(pitch, u);
      const gap = Geometry.markGapFor(pitch, u);
      if (mark < 3 || mark > Math.max(3, 9 * u) || gap < 1 || gap > Math.max(1, 4 * u)) {
        faults.push(`pitch ${pitch}, scale ${u}: mark ${mark}, gap ${gap}`);
      }
      // The fitting loop steps the pitch down: the figure must shrink with it.
      const figure = { columns: 30, rows: 30, rowClueEms: 3, columnClueLines: 6, u };
      if (Geometry.figureWidthFor(pitch + 1, figure) <= Geometry.figureWidthFor(pitch, figure) ||
          Geometry.figureHeightFor(pitch + 1, figure) <= Geometry.figureHeightFor(pitch, figure)) {
        faults.push(`pitch ${pitch}, scale ${u}: the figure does not grow with the pitch`);
      }
    }
  }
  assert.deepEqual(faults, []);
});

test('cells are a pitch apart, one line more after every fifth, and the grid ends a cell after the last', () => {
  const faults = [];
  for (const pitch of [4, 7, 13, 48]) {
    for (const count of sides) {
      for (let k = 0; k + 1 < count; ++k) {
        const step = Geometry.cellOffset(k + 1, pitch) - Geometry.cellOffset(k, pitch);
        if (step !== pitch + ((k + 1) % 5 === 0 ? 1 : 0)) faults.push(`pitch ${pitch}: cell ${k + 1} is ${step} after ${k}`);
      }
      if (Geometry.cellOffset(0, pitch) !== 1) faults.push(`pitch ${pitch}: the first cell at ${Geometry.cellOffset(0, pitch)}`);
      if (Geometry.gridLength(count, pitch) !== Geometry.cellOffset(count - 1, pitch) + pitch) {
        faults.push(`pitch ${pitch}, ${count} cells: the grid is ${Geometry.gridLength(count, pitch)} long`);
      }
    }
  }
  assert.deepEqual(faults, []);
  assert.deepEqual(sides.filter((cells) => Geometry.typicalClue(cells).split('.').length !== Math.ceil(cells / 5)), []);
});

// What the layouts draw today for a few figures, so that a change of a constant shows here.
test('a few figures as the layouts draw them', () => {
  const cases = [
    // columns, rows, row clue ems, column clue lines, board, scale -> fitted pitch, its font, largest zoom's pitch
    [15, 15, 3, 3, 340, 300, 0.8, 16, 12, 48],
    [30, 30, 3.5, 6, 340, 300, 0.8, 8, 7.2, 48],
    [2, 30, 1, 6, 340, 300, 0.8, 8, 7.2, 48],
    [30, 2, 3.5, 1, 340, 300, 0.8, 9, 8.1, 48],
    [8, 8, 2, 2, 410, 420, 1, 42, 20, 84],
  ];
  for (const [columns, rows, rowClueEms, columnClueLines, width, height, u, pitch, font, zoomed] of cases) {
    const figure = { columns, rows, rowClueEms, columnClueLines, u };
    const fit = Geometry.fitPitch(width, height, figure);
    const got = [fit, Geometry.fontFor(fit, u), Geometry.pitchAt(fit, Geometry.zoomMax(fit))];
    assert.deepEqual(got, [pitch, font, zoomed], `${columns} x ${rows} on ${width} x ${height}`);
  }
});

// The zoom steps of a figure on a board, each with its board layout.
function zoomedLayouts(figure, board) {
  const fit = Geometry.fitPitch(board.width, board.height, figure);
  const layouts = [];
  for (let zoom = 1; zoom <= Geometry.zoomMax(fit) * Geometry.zoomStep; zoom *= Geometry.zoomStep) {
    const pitch = Geometry.pitchAt(fit, zoom);
    layouts.push({ zoom, fit, layout: Geometry.boardLayout(pitch, figure, board.width, board.height) });
  }
  return layouts;
}

test('zoomed in, each clue area keeps to its share of the board at a readable font; the whole figure is drawn as fitted', () => {
  const faults = faultsOver((figure, board) => {
    const found = [];
    const share = (side) => Math.ceil(Geometry.frozenShare * side) + 1;
    for (const { zoom, fit, layout } of zoomedLayouts(figure, board)) {
      const p = layout.pitch;
      const at = `zoom ${zoom.toFixed(2)} (pitch ${p})`;
      const own = Geometry.fontFor(p, figure.u);
      if (layout.font > own) found.push(`${at}: a font of ${layout.font} over the pitch's ${own}`);
      if (p >= Geometry.tapPitch && layout.font < Geometry.readableFont) found.push(`${at}: clues of ${layout.font} px`);
      const fits = layout.width <= board.width && layout.height <= board.height;
      if (p === fit && fit > Geometry.smallestPitch && (!fits || layout.font !== own)) {
        found.push(`${at}: the fitted figure is drawn ${layout.width} x ${layout.height}, font ${layout.font}`);
      }
      if (layout.width !== Geometry.figureWidthFor(p, figure, layout.font) ||
          layout.height !== Geometry.figureHeightFor(p, figure, layout.font)) found.push(`${at}: the figure's size`);
      if (fits) continue;
      // Scrolled: what stays of the clue areas is the whole of them, or no more than their share
      // at the readable font.
      if (layout.stuckTop > share(board.height) || layout.stuckLeft > share(board.width)) {
        found.push(`${at}: clue areas of ${layout.stuckLeft} x ${layout.stuckTop} stay`);
      }
      const floor = Math.min(own, Geometry.readableFont);
      if (layout.font > floor && (layout.stuckTop !== layout.cellsTop || layout.stuckLeft !== layout.cellsLeft)) {
        found.push(`${at}: part of the clues scrolls away at ${layout.font} px`);
      }
    }
    return found;
  });
  assert.deepEqual(faults, []);
});

test('scrolled anywhere, the clue areas start at the board\'s edge and end where the grid shows; a revealed line is clear of them', () => {
  const faults = [];
  const figures = [
    { columns: 30, rows: 30, rowClueEms: 3.5, columnClueLines: 6, u: 0.8 },
    { columns: 30, rows: 30, rowClueEms: 14, columnClueLines: 15, u: 0.8 },
    { columns: 25, rows: 10, rowClueEms: 7, columnClueLines: 5, u: 1 },
    { columns: 2, rows: 30, rowClueEms: 1, columnClueLines: 15, u: 0.7 },
  ];
  for (const figure of figures) {
    for (const board of boards) {
      const fit = Geometry.fitPitch(board.width, board.height, figure);
      const layout = Geometry.boardLayout(Geometry.pitchAt(fit, Geometry.zoomMax(fit)), figure, board.width, board.height);
      const axes = [
        { name: 'across', view: board.width, cellsStart: layout.cellsLeft, stuck: layout.stuckLeft, size: layout.width, count: figure.columns },
        { name: 'down', view: board.height, cellsStart: layout.cellsTop, stuck: layout.stuckTop, size: layout.height, count: figure.rows },
      ];
      for (const axis of axes) {
        const most = Math.max(0, axis.size - axis.view);
        const covered = (scroll) => Geometry.stuckOffset(scroll, axis.cellsStart, axis.stuck) + axis.cellsStart - scroll;
        const name = `${figure.columns} x ${figure.rows} (${figure.rowClueEms} ems, ${figure.columnClueLines} lines), ${board.name}, ${axis.name}`;
        for (let scroll = 0; scroll <= most; scroll += 7) {
          const offset = Geometry.stuckOffset(scroll, axis.cellsStart, axis.stuck);
          if (offset - scroll > 0 || Math.abs(covered(scroll) - Math.max(axis.stuck, axis.cellsStart - scroll)) > 1e-9 ||
              offset + axis.cellsStart > axis.size) {
            faults.push(`${name}: at scroll ${scroll} the clues are drawn from ${offset - scroll} to ${covered(scroll)}`);
          }
        }
        for (let k = 0; k < axis.count; ++k) {
          const start = axis.cellsStart + Geometry.cellOffset(k, layout.pitch);
          const end = start + layout.pitch - 1;
          for (const scroll of [0, Math.round(most / 2), most]) {
            const next = Math.max(0, Math.min(most, Geometry.revealScroll(scroll, start, end, axis.view, axis.cellsStart, axis.stuck)));
            const clear = (at) => start >= at + covered(at) - 1e-9 && end <= at + axis.view + 1e-9;
            if (!clear(next)) faults.push(`${name}: line ${k + 1} from ${scroll} is not clear at ${next}`);
            if (clear(scroll) && next !== scroll) faults.push(`${name}: line ${k + 1}, clear at ${scroll}, moved to ${next}`);
          }
        }
      }
    }
  }
  assert.deepEqual(faults, []);
});

test('a press takes the cell it is on, or beside a grid line the nearer cell', () => {
  const faults = [];
  for (const pitch of [4, 7, 15, 16, 48]) {
    for (const count of [2, 5, 6, 15, 30]) {
      for (let v = -3; v <= Geometry.gridLength(count, pitch) + 3; v += 0.5) {
        const got = Geometry.nearestCell(v, count, pitch);
        const inside = Array.from({ length: count }, (_, k) => k).find((k) => {
          const start = Geometry.cellOffset(k, pitch);
          return v >= start && v < start + pitch - 1;
        });
        const left = Math.max(0, Array.from({ length: count }, (_, k) => k).filter((k) => Geometry.cellOffset(k, pitch) <= v).pop() ?? 0);
        const expected = inside !== undefined ? [inside] : v < 1 ? [0] : [left, Math.min(count - 1, left + 1)];
        if (!expected.includes(got)) faults.push(`pitch ${pitch}, ${count} cells: ${v} takes ${got}, not ${expected}`);
      }
    }
  }
  assert.deepEqual(faults, []);
});

test('a board shaped to its fitted figure keeps the pitch; the keys get what it leaves, up to half their height again, from grids used unzoomed', () => {
  const faults = faultsOver((figure, board) => {
    const found = [];
    const spare = Geometry.spareHeight(board.width, board.height, figure);
    const fit = Geometry.fitPitch(board.width, board.height, figure);
    if (!Number.isInteger(spare) || spare < 0) found.push(`spare ${spare}`);
    if (Geometry.fitPitch(board.width, board.height - spare, figure) !== fit) found.push(`spare ${spare} changes the pitch`);
    if (fit > Geometry.smallestPitch && Geometry.figureHeightFor(fit, figure) > board.height - spare) found.push(`spare ${spare} cuts the figure`);
    const extra = Geometry.keypadExtra(board.width, board.height, figure, 4, 50);
    // A grid fitted too small to use unzoomed keeps its room; another gives it, a few pixels short.
    const given = fit < Geometry.unzoomedPitch ? 0 : Math.min(100, Math.max(0, spare - 5));
    if (extra !== given) found.push(`pitch ${fit}: extra ${extra} of ${spare}`);
    return found;
  });
  assert.deepEqual(faults, []);
});

test('the printed grid is drawn in the largest font its panel holds, and summed up where that is not readable', () => {
  const faults = [];
  for (const [width, height] of [[60, 80], [100, 120], [110, 220], [300, 300]]) {
    for (const [columns, rows] of [[2, 2], [8, 8], [15, 15], [30, 30], [30, 2], [2, 30]]) {
      const font = Geometry.printedFontFor(width, height, columns, rows, 13);
      const size = (f) => [columns * Geometry.printedAdvance * f, rows * Geometry.printedLine * f];
      const [w, h] = size(font);
      const [wider, taller] = size(font + 0.1);
      const name = `${columns} x ${rows} in ${width} x ${height}`;
      if (font > 13 || (font > 1 && (w > width + 1e-9 || h > height + 1e-9))) faults.push(`${name}: ${font} px does not fit`);
      if (font < 13 && wider <= width && taller <= height) faults.push(`${name}: ${font + 0.1} px fits too`);
    }
  }
  assert.deepEqual(faults, []);
  assert.equal(Geometry.printedSummary('10\n55\n01\n'), 'Filled 2\nEmpty 2\nUnknown 2');
  assert.equal(Geometry.printedSummary(''), 'Filled 0\nEmpty 0\nUnknown 0');
  assert.equal(Geometry.printedSummary('ab0\n5ca\n'), 'Filled 4\nEmpty 1\nUnknown 1');
});

test('a read strip goes where it shows larger, within its room, never past four times its pixels', () => {
  const board = { rowClueWidth: 60, columnClueHeight: 90, height: 400 };
  const bar = { width: 340, height: 40 };
  const room = 8;
  const cases = [
    // A column's strip, upright: the corner, reaching down the board.
    { name: 'column of three numbers', picture: { width: 20, height: 90 }, corner: true },
    // A long row's strip: the bar, as tall as the bar leaves.
    { name: 'row of five numbers', picture: { width: 150, height: 22 }, corner: false },
    // A short row's: larger in the corner than in a bar this low.
    { name: 'row of one number', picture: { width: 22, height: 22 }, corner: true },
    // A tiny strip: capped, wherever it goes.
    { name: 'a few pixels', picture: { width: 3, height: 2 }, corner: true },
  ];
  for (const { name, picture, corner } of cases) {
    const placed = Geometry.stripPlacement(picture, board, bar, room, 1);
    assert.equal(placed.inCorner, corner, name);
    assert.ok(placed.scale > 0 && placed.scale <= Geometry.stripLargestScale, `${name}: scale ${placed.scale}`);
    const roomWidth = corner ? Math.max(board.rowClueWidth, Geometry.stripCornerLeast) : bar.width * Geometry.stripBarShare;
    assert.ok(placed.width <= roomWidth + 1e-9, `${name}: ${placed.width} px wide in ${roomWidth}`);
    const roomHeight = corner ? (picture.height > picture.width ? board.height * Geometry.stripUprightShare
      : Math.max(board.columnClueHeight, Geometry.stripCornerLeast)) : bar.height - 4;
    assert.ok(placed.height <= roomHeight + 1e-9, `${name}: ${placed.height} px high in ${roomHeight}`);
  }
  // Nothing to show yet (a picture of no pixels) still gives a frame, not a NaN.
  const empty = Geometry.stripPlacement({ width: 0, height: 0 }, board, bar, room, 1);
  assert.ok(Number.isFinite(empty.width) && Number.isFinite(empty.height));
});
