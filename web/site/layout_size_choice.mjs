// The size choice's layout: the width and the height of a grid, the sketch of its shape, and the
// imports of a puzzle from a file or the clipboard.
import { fitTitle, fromTemplate, noLayout } from './layout_parts.mjs';
import { run } from './page.mjs';

// The longest text an import reads (the screens' largest_import_bytes), and one byte more so
// that the screen tells a longer file from one that fits.
const importLimit = 1 << 20;
function importFile(file) {
  file.slice(0, importLimit + 1).text().then(
    (text) => run('import_puzzle', text),
    (error) => run('import_unreadable', error && error.message ? error.message : String(error)),
  );
}

export function sizeChoiceLayout() {
  const root = fromTemplate('layout-size-choice');
  const fields = [root.querySelector('[data-name="Width"]'), root.querySelector('[data-name="Height"]')];
  const area = root.querySelector('.sketch-area');
  const sketch = root.querySelector('.sketch');
  const open = root.querySelector('[data-name="Open"]');
  const colours = root.querySelector('[data-name="Colours"]');
  const openColour = root.querySelector('[data-name="Open in colour"]');
  // The sides the fields hold now, for the sketch and the Open button; 0 while a field holds none.
  const sideOf = (text) => {
    const side = /^[0-9]{1,2}$/.test(text) ? Number(text) : 0;
    return side >= 2 && side <= 30 ? side : 0;
  };
  // The shape of the chosen grid, its lines thicker every five cells.
  const draw = () => {
    const [width, height] = fields.map((field) => sideOf(field.value));
    open.textContent = width && height ? `Open ${width} × ${height}` : 'Open';
    sketch.hidden = !(width && height);
    if (sketch.hidden) return;
    const pitch = Math.max(2, Math.floor(Math.min((area.clientWidth - 2) / width, (area.clientHeight - 2) / height, 16)));
    Object.assign(sketch.style, { width: `${pitch * width + 2}px`, height: `${pitch * height + 2}px` });
    sketch.style.setProperty('--pitch', `${pitch}px`);
  };
  root.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && fields.includes(event.target)) run('open_size', '');
  });
  // Import: the file input's choice, or the clipboard's text, goes to the screen whole.
  const file = root.querySelector('.puzzle-file');
  const importButton = root.querySelector('[data-name="Import"]');
  importButton.addEventListener('click', () => file.click());
  file.addEventListener('change', () => {
    const chosen = file.files && file.files[0];
    file.value = '';
    if (chosen) importFile(chosen);
  });
  root.querySelector('[data-name="Paste puzzle"]').addEventListener('click', () => {
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      run('import_unreadable', 'this browser lets the page read the clipboard only by a paste (Ctrl+V)');
      return;
    }
    // Refused (NotAllowedError) where the user or the browser has not granted the page the clipboard.
    const refused = (error) => (error && error.name === 'NotAllowedError'
      ? `this browser did not let the app read the clipboard; use ${importButton.textContent} instead`
      : `the clipboard cannot be read (${error && error.name ? error.name : error})`);
    navigator.clipboard.readText().then(
      (text) => run('import_puzzle', text),
      (error) => run('import_unreadable', refused(error)),
    );
  });
  return {
    ...noLayout,
    root,
    sized: area,
    fit() {
      fitTitle(root.querySelector('.title'));
      draw();
    },
    textChanged(changed) {
      if (fields.includes(changed)) draw();
      if (changed === colours) openColour.textContent = `Open in ${colours.textContent} colours`;
    },
    input(field) {
      if (!fields.includes(field)) return;
      run('check_size_field', field.dataset.name);
      draw();
    },
    // A paste outside the fields imports the pasted puzzle.
    paste(event) {
      if (event.target instanceof HTMLInputElement) return;
      event.preventDefault();
      run('import_puzzle', event.clipboardData ? event.clipboardData.getData('text') : '');
    },
  };
}
