// The keypad screen's "Read strip": the strip of the picture the focused line was read from,
// which the screens draw into its canvas while the line has one. It goes where it hides no clue
// and shows largest: in the focus bar beside the clue (a long row's), or over the board's top
// left corner, above the row clues and left of the column clues (a column's, standing upright,
// reaching down over the first row clues if it must, and a short row's).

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
      const width = Math.max(1, strip.width);
      const height = Math.max(1, strip.height);
      const screen = root.getBoundingClientRect();
      const barBox = bar.getBoundingClientRect();
      const boardBox = board.getBoundingClientRect();
      // The corner: as wide as the row clues and as tall as the column clues, a finger at least.
      const rowClue = root.querySelector('.clue.row');
      const columnClue = root.querySelector('.clue.column');
      const cornerWidth = Math.max(rowClue ? rowClue.offsetWidth : 0, 72);
      const cornerHeight = height > width ? boardBox.height * 0.45 : Math.max(columnClue ? columnClue.offsetHeight : 0, 72);
      const barWidth = barBox.width * 0.55;
      const barHeight = barBox.height - 4;
      const fit = (w, h) => Math.min((w - room) / width, (h - room) / height, 4);
      const inCorner = fit(cornerWidth, cornerHeight) > fit(barWidth, barHeight);
      const scale = inCorner ? fit(cornerWidth, cornerHeight) : fit(barWidth, barHeight);
      const shownWidth = width * scale + room;
      const shownHeight = inCorner ? height * scale + room : barHeight;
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
