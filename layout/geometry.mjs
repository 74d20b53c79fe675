// The keypad screen's grid geometry, written once for both front ends: the QML layouts import this
// file as it is (import "geometry.mjs" as Geometry), the web page's keypad layout imports the copy
// the site is built with. Sizes are pixels of the layout; `u` is its scale (1 on the page, the
// window's scale in the Qt app), which the largest sizes follow.
//
// The figure: column clues above the grid, row clues at its left, and each line's focus mark
// between its clue and the grid, with a gap on either side of the mark. A figure of a grid is
// described by { columns, rows, rowClueEms, columnClueLines, u }: the room its clue areas need,
// row clues in ems of the clue font and column clues in lines (`rowClueEms`, `columnClueLines`).
//
// Zoomed past the whole figure, the board scrolls, and its clue areas stay at its edges over the
// scrolling grid, as a sheet's header row and column do: the column clues at the top, the row
// clues at the left, each drawn at `stuckOffset` of the scroll. So a line's clue and its cells are
// read at once, whichever part of the grid is in view.

/// The clue font never grows past this (times `u`).
export const largestFont = 20;
/// The line height of the stacked column clues, in their font.
export const lineFactor = 1.05;
/// The smallest pitch (cell and line) a grid is drawn at.
export const smallestPitch = 4;
/// At the largest zoom a line is this many pixels across, a finger's width.
export const fingerPitch = 48;
/// On a grid whose cells are large enough to tap (this pitch and more), the clue font is at least
/// this, zoomed in or not.
export const tapPitch = 24;
export const readableFont = 11;
/// Zoomed in, each clue area takes at most this share of the board's side, the grid the rest.
export const frozenShare = 1 / 3;
/// The zoom buttons' step, and the wheel's (Ctrl and the wheel, a laptop's pinch).
export const zoomStep = 1.5;
export const wheelStep = 1.25;

/// Left (or top) edge of cell k of a line: one pixel of grid line between cells, two every five.
export function cellOffset(k, pitch) {
  return 1 + k * pitch + Math.floor(k / 5);
}

/// The length of a grid of `count` cells along a line, its outer grid lines included.
export function gridLength(count, pitch) {
  return 1 + count * pitch + Math.floor((count - 1) / 5);
}

/// The room the clue areas take at least: what a clue of one block in five cells takes ("1.1.1"
/// on 15 cells); a typed clue that needs more gets more.
export function typicalClue(cells) {
  return new Array(Math.max(1, Math.ceil(cells / 5))).fill('1').join('.');
}

/// The row clues' room in ems: the typical clue's, or the longest typed clue's.
export function rowClueEms(typicalEms, longestEms) {
  return Math.max(typicalEms, longestEms);
}

/// The column clues' room in lines: one a block of the typical clue, or the most a typed clue has.
export function columnClueLines(rows, mostLines) {
  return Math.max(Math.ceil(rows / 5), mostLines);
}

/// The clue font of a pitch: in proportion to the cells, but never under 12 px while the cells are
/// tall enough for it, nor over the largest font.
export function fontFor(p, u) {
  return Math.min(largestFont * u, Math.max(0.62 * p, Math.min(12, 0.9 * p)));
}

/// Focus marks and the gaps on either side of them, in proportion to small cells.
export function markFor(p, u) {
  return Math.max(3, Math.min(0.35 * p, 9 * u));
}

export function markGapFor(p, u) {
  return Math.max(1, Math.min(0.15 * p, 4 * u));
}

// The sizes below take the clue font as their last argument; the pitch's own (fontFor) when it is
// not given.

export function rowClueWidthFor(p, figure, font = fontFor(p, figure.u)) {
  return Math.ceil((figure.rowClueEms + 0.4) * font);
}

export function columnClueHeightFor(p, figure, font = fontFor(p, figure.u)) {
  return Math.ceil((figure.columnClueLines * lineFactor + 0.2) * font);
}

/// Where the grid starts in the figure: past the row clues (or the column clues), a mark and the
/// gaps on either side of it.
export function cellsLeftFor(p, figure, font = fontFor(p, figure.u)) {
  return rowClueWidthFor(p, figure, font) + markFor(p, figure.u) + 2 * markGapFor(p, figure.u);
}

export function cellsTopFor(p, figure, font = fontFor(p, figure.u)) {
  return columnClueHeightFor(p, figure, font) + markFor(p, figure.u) + 2 * markGapFor(p, figure.u);
}

export function figureWidthFor(p, figure, font = fontFor(p, figure.u)) {
  return cellsLeftFor(p, figure, font) + gridLength(figure.columns, p);
}

export function figureHeightFor(p, figure, font = fontFor(p, figure.u)) {
  return cellsTopFor(p, figure, font) + gridLength(figure.rows, p);
}

/// The largest whole pitch at which the whole figure fits `width` x `height`: zoom 1.
export function fitPitch(width, height, figure) {
  let p = Math.floor(Math.min(width / figure.columns, height / figure.rows));
  while (p > smallestPitch && (figureWidthFor(p, figure) > width || figureHeightFor(p, figure) > height)) --p;
  return Math.max(smallestPitch, p);
}

/// The largest zoom of a figure whose zoom 1 is `fit`: a line a finger wide, and at least twice
/// the fitted size.
export function zoomMax(fit) {
  return Math.max(2, fingerPitch / fit);
}

export function clampZoom(z, fit) {
  return Math.max(1, Math.min(zoomMax(fit), z));
}

/// The whole pitch the figure is drawn at for a zoom.
export function pitchAt(fit, zoom) {
  return Math.max(smallestPitch, Math.round(fit * Math.min(zoom, zoomMax(fit))));
}

/// The zoom after one step of the wheel, towards larger cells when `larger`.
export function wheelZoom(zoom, larger) {
  return zoom * (larger ? wheelStep : 1 / wheelStep);
}

/// The clue font of a pitch on a board `width` x `height` (its room inside its padding): the
/// pitch's own up to the fitted one, where the whole figure fits. Zoomed past that, the clue areas
/// stay at the board's edges, and their font shrinks until each takes at most its share of the
/// board, but never under the readable font (nor over the pitch's own). On 30 x 30 at 360 x 640
/// (a board of 340 x 306, six lines of column clues), a pitch of 26 draws the clues at 13.6 px
/// rather than 16, and the grid keeps two thirds of the board.
export function boardFontFor(p, figure, width, height) {
  const font = fontFor(p, figure.u);
  if (p <= fitPitch(width, height, figure)) return font;
  const marks = markFor(p, figure.u) + 2 * markGapFor(p, figure.u);
  const byTop = (frozenShare * height - marks) / (figure.columnClueLines * lineFactor + 0.2);
  const byLeft = (frozenShare * width - marks) / (figure.rowClueEms + 0.4);
  return Math.max(Math.min(font, byTop, byLeft), Math.min(font, readableFont));
}

/// Everything a board draws at a pitch: the clue font, the marks and the gaps beside them, the clue
/// areas, where the cells start, the figure's size, and how much of each clue area stays on the
/// board as the grid scrolls under it (`stuckLeft`, `stuckTop`): all of it, but for clues so long
/// that even the readable font takes more than their share, whose part next to the grid stays.
export function boardLayout(p, figure, width, height) {
  const font = boardFontFor(p, figure, width, height);
  const cellsLeft = cellsLeftFor(p, figure, font);
  const cellsTop = cellsTopFor(p, figure, font);
  return {
    pitch: p,
    font,
    mark: markFor(p, figure.u),
    markGap: markGapFor(p, figure.u),
    rowClueWidth: rowClueWidthFor(p, figure, font),
    columnClueHeight: columnClueHeightFor(p, figure, font),
    cellsLeft,
    cellsTop,
    width: cellsLeft + gridLength(figure.columns, p),
    height: cellsTop + gridLength(figure.rows, p),
    stuckLeft: Math.min(cellsLeft, Math.ceil(frozenShare * width) + 1),
    stuckTop: Math.min(cellsTop, Math.ceil(frozenShare * height) + 1),
  };
}

/// Where a clue area is drawn along one axis of the figure (left for the row clues, top for the
/// column clues) when the board shows the figure from `scroll` on: in its place until the scroll
/// reaches the part that stays (`stuck` of the `cellsStart` before the grid), then at the
/// board's edge, over the grid.
export function stuckOffset(scroll, cellsStart, stuck) {
  return Math.max(0, scroll - (cellsStart - stuck));
}

/// The scroll along one axis, moved as little as it can, that brings the cells from `start` to
/// `end` of the figure into the part of a view `view` long that the clue area stuck at its edge
/// leaves uncovered. The caller keeps it within what the board can scroll.
export function revealScroll(scroll, start, end, view, cellsStart, stuck) {
  let next = scroll;
  if (end > next + view) next = end - view;
  if (start < next + Math.max(stuck, cellsStart - next)) next = start - stuck;
  return next;
}

/// The cell of a line of `count` cells nearest to `v` (from the grid's outer edge, as
/// `cellOffset`): a press on a grid line, or just beside the grid, takes the cell next to it, so
/// that a finger on 15 px cells needs no aim at the inside of one.
export function nearestCell(v, count, pitch) {
  const distance = (k) => Math.abs(v - (cellOffset(k, pitch) + (pitch - 1) / 2));
  let best = 0;
  for (let k = 1; k < count; ++k) {
    if (distance(k) < distance(best)) best = k;
  }
  return best;
}

/// What a board of `width` x `height` leaves unused below its fitted figure of the typical clues
/// (a board shaped to its figure keeps the fitted pitch), and what of it the layouts give to the
/// `keyRows` rows of keys below instead, each `keyHeight` high: up to `keypadGrowth` of their
/// height again. The typical clues, so that the keys stay where they are while clues are typed;
/// a pixel a row (and one more) is kept back, as a layout may round each row and gap up to a
/// whole pixel. Only a grid fitted at `unzoomedPitch` or more, which is read and typed without
/// zooming (a 15 x 15 on a tall phone), gives its room away: one drawn smaller is zoomed in to be
/// used, and its board keeps the room for the zoomed grid (a 30 x 30).
export const keypadGrowth = 0.5;
export const unzoomedPitch = 16;
export function spareHeight(width, height, figure) {
  return Math.max(0, Math.floor(height - figureHeightFor(fitPitch(width, height, figure), figure)));
}

export function keypadExtra(width, height, figure, keyRows, keyHeight) {
  if (fitPitch(width, height, figure) < unzoomedPitch) return 0;
  const spare = spareHeight(width, height, figure) - keyRows - 1;
  return Math.max(0, Math.min(spare, Math.floor(keyRows * keypadGrowth * keyHeight)));
}

/// The tutorial's guidance takes the height of its text, up to this share of the screen (and what
/// the rest of the screen leaves it); a longer text scrolls there, and says so.
export const guidanceShare = 0.4;

/// The printed grid beside the keypad: the font of its digits in a panel of `width` x `height`,
/// each digit `printedAdvance` ems wide and each line `printedLine` ems high, at most `most`.
/// Under `readablePrint` px it would be a texture rather than text: the panel shows
/// `printedSummary` instead.
export const printedAdvance = 0.62;
export const printedLine = 1.1;
export const readablePrint = 8;
export function printedFontFor(width, height, columns, rows, most) {
  const fits = Math.min(width / (Math.max(1, columns) * printedAdvance), height / (Math.max(1, rows) * printedLine));
  return Math.max(1, Math.min(most, Math.floor(fits * 10) / 10));
}

/// What a printed grid (lines of 1 filled, 0 empty, 5 unknown; a colour grid's filled cells are
/// its colours' letters) tells, for a panel too small to print it readably.
export function printedSummary(printed) {
  const count = (digit) => printed.split(digit).length - 1;
  const filled = printed.replace(/[05\n]/g, '').length;
  return `Filled ${filled}\nEmpty ${count('0')}\nUnknown ${count('5')}`;
}

// The strip of the picture a line was read from, shown beside the focused clue where it hides no
// clue and shows largest: in the focus bar's right part (a long row's), or over the board's top
// left corner, above the row clues and left of the column clues (a column's, standing upright,
// reaching down over the first row clues, which the focused column is not; and a short row's).
/// The corner is at least a finger across, whatever the clue areas leave.
export const stripCornerLeast = 72;
/// An upright strip may reach this share of the board's height down.
export const stripUprightShare = 0.45;
/// The strip takes at most this share of the focus bar's width, the clue the rest.
export const stripBarShare = 0.55;
/// A strip is never drawn larger than this many times its pixels.
export const stripLargestScale = 4;

/// Where the strip of `picture` ({ width, height } in pixels) goes and how large: `board` gives the
/// clue areas' room and the board's height ({ rowClueWidth, columnClueHeight, height }), `bar` the
/// focus bar's size, `room` what the strip's frame takes on both sides together. Gives
/// { inCorner, scale, width, height }, the size the strip is shown at, its frame included.
export function stripPlacement(picture, board, bar, room, u) {
  const width = Math.max(1, picture.width);
  const height = Math.max(1, picture.height);
  const cornerWidth = Math.max(board.rowClueWidth, stripCornerLeast * u);
  const cornerHeight = height > width ? board.height * stripUprightShare
    : Math.max(board.columnClueHeight, stripCornerLeast * u);
  const barWidth = bar.width * stripBarShare;
  const barHeight = bar.height - 4 * u;
  const scaleIn = (w, h) => Math.min((w - room) / width, (h - room) / height);
  const inCorner = scaleIn(cornerWidth, cornerHeight) > scaleIn(barWidth, barHeight);
  const scale = Math.min(inCorner ? scaleIn(cornerWidth, cornerHeight) : scaleIn(barWidth, barHeight), stripLargestScale);
  return { inCorner, scale, width: width * scale + room, height: inCorner ? height * scale + room : barHeight };
}
