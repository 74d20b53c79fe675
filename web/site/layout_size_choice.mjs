// The size choice's layout: the width and the height of a grid, the sketch of its shape, and the
// imports of a puzzle from a file or the clipboard.
import { fitTitle, fromTemplate, noLayout } from './layout_parts.mjs';
import { run } from './page.mjs';
import { holdPicture } from './pictures.mjs';

// The longest text an import reads (the screens' largest_import_bytes), and one byte more so
// that the screen tells a longer file from one that fits.
const importLimit = 1 << 20;
function importFile(file) {
  file.slice(0, importLimit + 1).text().then(
    (text) => run('import_puzzle', text),
    (error) => run('import_unreadable', error && error.message ? error.message : String(error)),
  );
}

// A picture the size choice reads: held for the reader, and its name handed to the screen.
const readPicture = (file) => run('read_picture', holdPicture(file));

// The picture of a clipboard item list, if it holds one (navigator.clipboard.read's).
async function clipboardPicture(items) {
  for (const item of items) {
    const type = item.types.find((kind) => kind.startsWith('image/'));
    if (type) return new File([await item.getType(type)], 'pasted picture', { type });
  }
  return null;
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
  // Read picture: the file input offers the phone's camera beside its photos (accept="image/*";
  // a capture attribute would offer the camera alone).
  const picture = root.querySelector('.picture-file');
  root.querySelector('[data-name="Read picture"]').addEventListener('click', () => picture.click());
  picture.addEventListener('change', () => {
    const chosen = picture.files && picture.files[0];
    picture.value = '';
    if (chosen) readPicture(chosen);
  });
  root.querySelector('[data-name="Paste puzzle"]').addEventListener('click', async () => {
    // A picture on the clipboard is read, where the browser lets the page see it; else its text.
    if (navigator.clipboard && navigator.clipboard.read) {
      try {
        const pasted = await clipboardPicture(await navigator.clipboard.read());
        if (pasted) {
          readPicture(pasted);
          return;
        }
      } catch {
        // no picture to be had: the text is read below, or why not said
      }
    }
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
    // A paste outside the fields reads the pasted picture, or imports the pasted puzzle.
    paste(event) {
      if (event.target instanceof HTMLInputElement) return;
      event.preventDefault();
      const data = event.clipboardData;
      const pasted = data ? [...data.files].find((file) => file.type.startsWith('image/')) : null;
      if (pasted) readPicture(pasted);
      else run('import_puzzle', data ? data.getData('text') : '');
    },
  };
}
