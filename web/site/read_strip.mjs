// The keypad screen's "Read strip": the strip of the picture the focused line was read from,
// which the screens draw into its canvas while the line has one, placed as geometry.mjs's
// stripPlacement says.

import * as Geometry from './geometry.mjs';

const padding = 3; // the canvas's, and its border's pixel (app.css)

// The grey picture the screens handed the canvas (platform.mjs), drawn at its own size.
function draw(canvas) {
  const { pixels, width, height } = canvas.picture || { pixels: [], width: 0, height: 0 };
  canvas.width = Math.max(1, width);
  canvas.height = Math.max(1, height);
  const context = canvas.getContext('2d');
  if (!context || width <= 0 || height <= 0) return;
  const colours = context.createImageData(width, height);
  for (let i = 0, j = 0; i < pixels.length; ++i, j += 4) {
    colours.data[j] = colours.data[j + 1] = colours.data[j + 2] = pixels[i];
    colours.data[j + 3] = 255;
  }
  context.putImageData(colours, 0, 0);
}

export function readStrip(root) {
  const strip = root.querySelector('[data-name="Read strip"]');
  const bar = root.querySelector('.focus-bar');
  const board = root.querySelector('.board');
  const value = root.querySelector('.focus-value');
  const room = 2 * (padding + 1);

  const placed = {
    element: strip,
    /// The picture changed: drawn, then placed.
    draw() {
      draw(strip);
      placed.fit();
    },
    fit() {
      const screen = root.getBoundingClientRect();
      const barBox = bar.getBoundingClientRect();
      const boardBox = board.getBoundingClientRect();
      const rowClue = root.querySelector('.clue.row');
      const columnClue = root.querySelector('.clue.column');
      const shown = Geometry.stripPlacement(
        { width: strip.width, height: strip.height },
        { rowClueWidth: rowClue ? rowClue.offsetWidth : 0, columnClueHeight: columnClue ? columnClue.offsetHeight : 0,
          height: boardBox.height },
        { width: barBox.width, height: barBox.height }, room, 1);
      const inCorner = shown.inCorner;
      const shownWidth = shown.width;
      const shownHeight = shown.height;
      const left = inCorner ? boardBox.left + 3 : barBox.right - shownWidth - 2;
      const top = inCorner ? boardBox.top + 3 : barBox.top + 2;
      Object.assign(strip.style, {
        left: `${left - screen.left}px`, top: `${top - screen.top}px`,
        width: `${shownWidth}px`, height: `${shownHeight}px`,
      });
      strip.dataset.place = inCorner ? 'corner' : 'bar';
      // A row's strip in the bar takes its right part from the clue.
      value.style.marginRight = !strip.hidden && !inCorner ? `${shownWidth}px` : '';
    },
  };
  // Shown and hidden by the screens as the focus moves: the clue's room follows.
  new MutationObserver(() => placed.fit()).observe(strip, { attributes: true, attributeFilter: ['hidden'] });
  return placed;
}
