// Import and picture in a real browser with a phone emulated: a puzzle file chosen with the size
// choice's file input or pasted opens its grid with every clue, a bad one says why and changes
// nothing; the keypad screen's picture button makes a PNG of the painted grid, shared where the
// browser shares files and downloaded elsewhere.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import {
  closeSite, openSite, cellColors, frames, menuPage, nativeSolve, readPuzzle, root, screenshot, tap,
  textOf, waitForScreen,
} from './support.mjs';

const data = (name) => join(root, 'web/tests/data', name);
const slow = { timeout: 240000 };

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

async function sizeChoice() {
  const page = await menuPage(browser, server);
  await tap(page, 'Other size');
  await waitForScreen(page, 'Size_choice');
  return page;
}

// Chooses `path` in the file chooser that the Import button opens.
async function importFile(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, 'Import')]);
  await chooser.accept([path]);
}

async function expectCluesOf(page, puzzle) {
  for (let k = 0; k < puzzle.height; ++k) assert.equal(await textOf(page, `Row ${k + 1}`), puzzle.rows[k], `Row ${k + 1}`);
  for (let k = 0; k < puzzle.width; ++k) {
    assert.equal(await textOf(page, `Column ${k + 1}`), puzzle.columns[k], `Column ${k + 1}`);
  }
}

async function storage(page) {
  return page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
}

// The pixels of a PNG of 8-bit RGB rows without filters, as the app writes it, read with zlib.
function decodePng(bytes) {
  const png = Buffer.from(bytes);
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let at = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  for (;;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([...body.subarray(8)], [8, 2, 0, 0, 0]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
    if (type === 'IEND') break;
  }
  const raw = inflateSync(Buffer.concat(idat)); // checks the Adler-32 too
  assert.equal(raw.length, height * (width * 3 + 1));
  const pixel = (x, y) => {
    const offset = y * (width * 3 + 1) + 1 + x * 3;
    return (raw[offset] << 16) | (raw[offset + 1] << 8) | raw[offset + 2];
  };
  return { width, height, pixel };
}

// The PNG's cells, each by the code of its colour at its centre, row after row.
function cellCodesOf(png, width, height) {
  const codes = { 0xffffff: '0', 0x000000: '1', 0xffeb04: '5' };
  const pitch = 13;
  assert.equal(png.width, width * pitch + 1);
  assert.equal(png.height, height * pitch + 1);
  let all = '';
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) all += codes[png.pixel(column * pitch + 7, row * pitch + 7)] ?? '?';
  }
  assert.equal(png.pixel(0, 0), 0x5d6675, 'the grid line');
  return all;
}

describe('import', () => {
  test('a file chosen with Import opens its grid with every clue, and Go solves it', slow, async () => {
    const page = await sizeChoice();
    const path = data('scatter_25x10.non');
    const puzzle = readPuzzle(path);
    await importFile(page, path);
    await waitForScreen(page, 'Niveau_X25x10');
    await expectCluesOf(page, puzzle);
    await tap(page, 'Calculer');
    await frames(page);
    assert.equal(await cellColors(page, 25, 10), nativeSolve(path, ['--line']).result);
    await screenshot(page, 'imported-25x10');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('a bad file says why in the reader\'s words and changes nothing', slow, async () => {
    const page = await sizeChoice();
    const folder = mkdtempSync(join(tmpdir(), 'nonogram-import-'));
    await page.evaluate(() => {
      localStorage.setItem('Indices_X8', '1/1/1/1/1/1/1/1|0/0/0/0/0/0/0/0');
      localStorage.setItem('last_grid_size', '9x12');
    });
    const before = await storage(page);
    const rows = (n) => Array.from({ length: n }, () => '1').join('\n');
    const cases = [
      ['empty.non', '', 'This text is not a puzzle: no width given.'],
      ['large.non', `width 31\nheight 31\nrows\n${rows(31)}\ncolumns\n${rows(31)}\n`,
       'The puzzle is 31 x 31, larger than the app\'s largest grid, 30 x 30'],
      ['long.non', `width 8\nheight 8\nrows\n${rows(8)}\ncolumns\n9\n${rows(7)}\n`,
       'This text is not a puzzle: column 1 clue \'9\' needs 9 cells, the column has 8 (line 13).'],
    ];
    for (const [name, text, message] of cases) {
      writeFileSync(join(folder, name), text);
      await importFile(page, join(folder, name));
      await page.waitForFunction((expected) => document.querySelector('[data-name="Texte_avertissement"]').textContent === expected,
        { timeout: 10000 }, message).catch(() => {});
      assert.equal(await textOf(page, 'Texte_avertissement'), message, name);
      assert.equal(await page.evaluate(() => window.nonogram.screenName()), 'Size_choice', name);
      assert.equal(await storage(page), before, name);
    }
    await screenshot(page, 'import-refused');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('a puzzle pasted on the size choice, by Ctrl+V or Paste puzzle, opens its grid', slow, async () => {
    const page = await sizeChoice();
    await page.browserContext().overridePermissions(server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                                     'clipboard-sanitized-write']);
    const ring = data('ring_20.non');
    const puzzle = readPuzzle(ring);
    const { readFileSync } = await import('node:fs');
    await page.evaluate((clip) => navigator.clipboard.writeText(clip), readFileSync(ring, 'utf8'));
    // Outside the fields: in one, a paste is the field's.
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.keyboard.down('Control');
    await page.keyboard.press('v', { commands: ['paste'] });
    await page.keyboard.up('Control');
    await waitForScreen(page, 'Niveau_X20');
    await expectCluesOf(page, puzzle);

    await tap(page, 'Menu');
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    await page.evaluate(() => navigator.clipboard.writeText('width 5\nheight 5\nrows\n1 1\n'));
    await tap(page, 'Paste puzzle');
    await page.waitForFunction(() => document.querySelector('[data-name="Texte_avertissement"]').textContent !== '',
      { timeout: 10000 });
    assert.equal(await textOf(page, 'Texte_avertissement'), 'This text is not a puzzle: 1 row clue under rows, the grid has 5 rows (line 3).');
    const scatter = data('scatter_25x10.non');
    await page.evaluate((clip) => navigator.clipboard.writeText(clip), readFileSync(scatter, 'utf8'));
    await tap(page, 'Paste puzzle');
    await waitForScreen(page, 'Niveau_X25x10');
    await expectCluesOf(page, readPuzzle(scatter));
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('Paste puzzle where the browser keeps the clipboard from the page says so in words and stays', slow, async () => {
    const page = await sizeChoice(); // no clipboard permission granted: the read is refused
    await tap(page, 'Paste puzzle');
    await page.waitForFunction(() => document.querySelector('[data-name="Texte_avertissement"]').textContent !== '',
      { timeout: 10000 });
    assert.equal(await textOf(page, 'Texte_avertissement'),
                 'The puzzle could not be read: this browser did not let the app read the clipboard; use Import file… instead');
    assert.equal(await page.$eval('[data-screen]', (screen) => screen.dataset.screen), 'Size_choice');
    await page.closeContext();
  });
});

describe('picture', () => {
  test('Picture downloads a PNG of the painted grid, or hands it to the share sheet', slow, async () => {
    const page = await sizeChoice();
    const path = data('scatter_25x10.non');
    await importFile(page, path);
    await waitForScreen(page, 'Niveau_X25x10');
    await tap(page, 'Export');
    assert.equal(await textOf(page, 'Explanation'), 'Press Go first: there is no grid to picture yet');

    await tap(page, 'Calculer');
    await frames(page);
    const painted = await cellColors(page, 25, 10);
    assert.ok(painted.includes('5') && painted.includes('1') && painted.includes('0'), 'all three colours');

    // A browser without file sharing: a download of the picture's blob.
    await page.evaluate(() => {
      window.offered = [];
      const make = URL.createObjectURL.bind(URL);
      URL.createObjectURL = (blob) => {
        window.offered.push(blob);
        return make(blob);
      };
      Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });
    });
    await tap(page, 'Export');
    assert.equal(await textOf(page, 'Explanation'), 'Picture downloaded as nonogram-25x10.png');
    const downloaded = await page.evaluate(async () => {
      const blob = window.offered[0];
      return { type: blob.type, name: blob.name, bytes: [...new Uint8Array(await blob.arrayBuffer())] };
    });
    assert.equal(downloaded.type, 'image/png');
    assert.equal(downloaded.name, 'nonogram-25x10.png');
    assert.equal(cellCodesOf(decodePng(downloaded.bytes), 25, 10), painted);

    // A browser that shares files: the share sheet gets the same picture.
    await page.evaluate(() => {
      window.shared = [];
      Object.defineProperty(navigator, 'canShare', { value: (data) => Boolean(data.files), configurable: true });
      Object.defineProperty(navigator, 'share', {
        value: async (data) => { window.shared.push(data.files[0]); },
        configurable: true,
      });
    });
    await tap(page, 'Export');
    assert.equal(await textOf(page, 'Explanation'), 'Picture nonogram-25x10.png sent to the share sheet');
    const shared = await page.evaluate(async () => [...new Uint8Array(await window.shared[0].arrayBuffer())]);
    assert.deepEqual(shared, downloaded.bytes);
    await screenshot(page, 'picture-shared');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});
