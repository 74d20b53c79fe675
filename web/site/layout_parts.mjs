// What the page's layouts are built of: elements from the page's templates, the cells of a grid,
// colours and text widths, and the layout every layout starts from.
import { cellOffset, printedFontFor, printedSummary, readablePrint } from './geometry.mjs';

// What every layout does for the page; each layout overrides what concerns it.
export const noLayout = {
  fit() {}, // places the layout for the window's size
  textChanged() {}, // the screen wrote the text of one of its objects
  colorChanged() {}, // the screen set the colour of one of its images
  pictureChanged() {}, // the screen drew a picture into one of its images
  input() {}, // the user changed a field
  keydown() {}, // a key went down on the page
  paste() {}, // text was pasted on the page
  pressed() {}, // a press on the layout reached none of its controls
};

export function element(tag, className, attributes) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  for (const [key, value] of Object.entries(attributes || {})) made.setAttribute(key, value);
  return made;
}

export function fromTemplate(id) {
  return document.getElementById(id).content.firstElementChild.cloneNode(true);
}

export function cssColor([r, g, b, a]) {
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

// The width of a text in ems of its font.
const measure = document.createElement('canvas').getContext('2d');
export function emsOf(text, family) {
  measure.font = `100px ${family}`;
  return measure.measureText(text).width / 100;
}


// The cells in rows of a flex layout whose gaps are the grid lines; an empty spacer after
// every fifth cell and row adds one more gap. No cell carries a position of its own, so cells of
// one colour share their whole style and a Go restyles hundreds of them cheaply.
// A press on a cell runs `pressOperation` with the cell's name; none is run where it is not given.
export function addCells(figure, width, height, pressOperation) {
  const cells = element('div', 'cells');
  for (let row = 0; row < height; ++row) {
    if (row > 0 && row % 5 === 0) cells.append(element('div', 'spacer-row'));
    const line = element('div', 'cell-row');
    for (let column = 0; column < width; ++column) {
      if (column > 0 && column % 5 === 0) line.append(element('span', 'spacer'));
      const name = `Image1 (${row * width + column})`;
      const pressed = pressOperation ? { 'data-op': pressOperation, 'data-arg': name } : {};
      line.append(element('div', 'cell', { 'data-name': name, 'data-image': '', ...pressed }));
    }
    cells.append(line);
  }
  figure.append(cells);
  return cells;
}

export function placeCells(cells, width, height, pitch, x, y) {
  const size = { width: cellOffset(width - 1, pitch) + pitch, height: cellOffset(height - 1, pitch) + pitch };
  Object.assign(cells.style, { left: `${x}px`, top: `${y}px`, width: `${size.width}px`, height: `${size.height}px` });
  cells.style.setProperty('--cell', `${pitch - 1}px`);
  cells.style.setProperty('--outline', `${Math.max(2, Math.round(pitch / 7))}px`);
  return size;
}

// The title of a top bar in the largest font, up to its own, that fits between the buttons; a
// warning line the same way, so that a long message (where a picture went) is read whole.
export function fitTitle(title) {
  title.style.fontSize = '';
  let size = parseFloat(getComputedStyle(title).fontSize);
  while (title.scrollWidth > title.clientWidth && size > 12) {
    size -= 1;
    title.style.fontSize = `${size}px`;
  }
}

// The printed grid of a panel in the largest font, up to 13 px, that the panel holds inside its
// padding (the picture button's room on a keypad screen); where that would be too small to read
// (geometry.mjs), what the cells count stands in its place, from 13 px down to what its lines
// need. The hint shown before a result shrinks to fit, from 12 px.
export function fitPrinted(panel, columns, rows) {
  const results = panel.querySelector('.results');
  const style = getComputedStyle(panel);
  const roomWidth = panel.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 2;
  const roomHeight = panel.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - 2;
  const font = printedFontFor(roomWidth, roomHeight, columns, rows, 13);
  results.style.fontSize = `${font}px`;
  const readable = font >= readablePrint;
  panel.classList.toggle('unreadable', !readable);
  const summary = panel.querySelector('.summary');
  summary.textContent = readable ? '' : printedSummary(results.textContent);
  summary.style.fontSize = '';
  for (let size = 12.5; size >= 9 && summary.scrollWidth > summary.clientWidth; size -= 0.5) {
    summary.style.fontSize = `${size}px`;
  }
  const hint = panel.querySelector('.hint');
  hint.style.fontSize = '';
  for (let size = 11.5; size >= 7 && hint.scrollHeight > hint.clientHeight; size -= 0.5) {
    hint.style.fontSize = `${size}px`;
  }
}
