// Read picture in the browser, through the real file input and the real reading (the decoder and
// the reading job in their Web Worker, the recognizer in its own): a generated screenshot opens
// its grid with every clue filled in, the lines read with doubt marked and each line's strip
// shown when focused; a screenshot reaches a solved 15 x 15 in five taps; a read works offline
// once one has been made; a pasted picture is read; and a picture that holds no puzzle the app
// can read says why and changes nothing.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { cellColors, closeSite, menuPage, nativeBinDir, nativeSolve, openSite, readPuzzle, screenshot, siteDir, tap,
  textOf, waitForScreen } from './support.mjs';
import { lazyReadingFiles } from './ocr_support.mjs';

const slow = { timeout: 180000 };
// A read takes the recognizer's download at the first (about 4 MB from this machine) and a few
// tenths of a second; the deadline only keeps a broken read from hanging the suite.
const readDeadline = { timeout: 60000 };

let site;
let folder;
// Pictures drawn by the test picture library's tool, by the end of their name.
const pictures = {};
before(async () => {
  site = await openSite();
  folder = mkdtempSync(join(tmpdir(), 'nonogram-read-'));
  const make = (kind, count, seed, size) => execFileSync(join(nativeBinDir, 'make_test_pictures'),
    ['--out', folder, '--kind', kind, '--count', String(count), '--seed', String(seed), ...(size ? ['--size', size] : [])]);
  make('screenshot', 1, 1, '15x15'); // s10000: DejaVu Sans beside a 15 x 15 that line logic solves
  make('screenshot', 4, 2, '10x10'); // s20003: DejaVu Serif Bold in clue cells, two columns in doubt
  make('bad', 7, 1);
  for (const name of readdirSync(folder)) pictures[name] = join(folder, name);
});
after(async () => {
  await closeSite(site);
  rmSync(folder, { recursive: true, force: true });
});

const pictureOf = (ending) => {
  const name = Object.keys(pictures).find((file) => file.endsWith(ending));
  assert.ok(name, `no picture ending in ${ending}`);
  return pictures[name];
};

// The labels marked as read with doubt, by name.
const markedLines = (page) => page.evaluate(() => [...document.querySelectorAll('.clue[data-marked]')].map((e) => e.dataset.name));

// Every label holds the clue of the puzzle file beside the picture.
async function assertCluesOf(page, picture) {
  const puzzle = readPuzzle(picture.replace(/\.(png|jpg)$/, '.non'));
  for (const [k, clue] of puzzle.rows.entries()) assert.equal(await textOf(page, `Row ${k + 1}`), clue, `row ${k + 1}`);
  for (const [k, clue] of puzzle.columns.entries()) assert.equal(await textOf(page, `Column ${k + 1}`), clue, `column ${k + 1}`);
}

// The file input's choice, as the phone's chooser gives it.
async function choose(page, file) {
  const input = await page.$('.picture-file');
  await input.uploadFile(file);
  await input.dispose();
}

const warningOrScreen = (page, screen) => page.waitForFunction((expected) =>
  document.querySelector('[data-screen]').dataset.screen === expected ||
  document.querySelector('[data-name="Texte_avertissement"]')?.textContent, readDeadline, screen);

test('a screenshot through the file input opens its grid with every clue, the doubtful lines marked, their strips shown', slow, async () => {
  const page = await menuPage(site.browser, site.server, { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    // The phone offers its camera beside its photos.
    assert.equal(await page.$eval('.picture-file', (input) => input.accept), 'image/*');
    const picture = pictureOf('s20003.png');
    // Every text the progress label shows while the picture is read.
    await page.$eval('[data-name="Picture progress"]', (label) => {
      window.progressSeen = [];
      new MutationObserver(() => window.progressSeen.push(label.textContent))
        .observe(label, { childList: true, characterData: true, subtree: true });
    });
    await choose(page, picture);
    await page.waitForFunction(() => window.progressSeen.length > 0, readDeadline);
    await screenshot(page, 'phone_picture_reading');
    await warningOrScreen(page, 'Niveau_X10');
    assert.equal(await textOf(page, 'Texte_avertissement'), '');
    await assertCluesOf(page, picture);
    const marked = await markedLines(page);
    assert.ok(marked.length > 0 && marked.length < 20, `marked: ${marked.join(', ')}`);
    assert.match(await textOf(page, 'Explanation'), /may be misread: .* outlined in green/);
    const seen = await page.evaluate(() => window.progressSeen.filter((text) => text !== ''));
    assert.equal(seen[0], 'Looking for the puzzle in the picture...');
    assert.ok(seen.every((text) => /^(Looking for|Starting|Downloading|Reading the clues)/.test(text)), seen.join(' | '));
    await screenshot(page, 'phone_picture_read');

    // A marked column's strip over the board's corner, upright; a row's wherever it shows larger.
    const column = marked.find((name) => name.startsWith('Column')) || 'Column 1';
    await tap(page, column);
    const strip = () => page.$eval('[data-name="Read strip"]', (canvas) =>
      ({ hidden: canvas.hidden, width: canvas.width, height: canvas.height, place: canvas.dataset.place,
         box: canvas.getBoundingClientRect().toJSON() }));
    const shown = await strip();
    assert.equal(shown.hidden, false);
    assert.ok(shown.height > shown.width, JSON.stringify(shown));
    assert.equal(shown.place, 'corner');
    await screenshot(page, 'phone_picture_column_strip');
    await tap(page, 'Row 5');
    const row = await strip();
    assert.equal(row.hidden, false);
    assert.ok(row.width > row.height, JSON.stringify(row));
    await screenshot(page, 'phone_picture_row_strip');
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await screenshot(page, 'tall_phone_picture_row_strip');

    // An edit of the marked column clears its mark, and no other.
    await tap(page, column);
    await tap(page, 'Key delete');
    assert.deepEqual(await markedLines(page), marked.filter((name) => name !== column));
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('a screenshot to a solved 15 x 15 in five taps, and a read with the network gone once one was made', slow, async () => {
  const page = await menuPage(site.browser, site.server);
  try {
    let taps = 0;
    const counted = async (name) => {
      taps += 1;
      await tap(page, name);
    };
    const picture = pictureOf('s10000.png');
    await counted('Other size');
    await waitForScreen(page, 'Size_choice');
    const [chooser] = await Promise.all([page.waitForFileChooser(), counted('Read picture')]);
    taps += 1; // the file, in the phone's chooser
    await chooser.accept([picture]);
    await warningOrScreen(page, 'SampleScene');
    await assertCluesOf(page, picture);
    await counted('Calculer');
    const solved = nativeSolve(picture.replace(/\.png$/, '.non'), ['--line']);
    assert.doesNotMatch(solved.result, /5/, 'the puzzle is one line logic solves');
    assert.equal(await cellColors(page, 15), solved.result);
    assert.ok(taps <= 5, `${taps} taps`);

    // The reading's files were kept at the first read: with the network gone, the page starts
    // from its offline copy and reads another picture.
    await page.waitForFunction(async (files) => {
      const kept = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) kept.push(new URL(request.url).pathname);
      }
      return files.every((file) => kept.includes(file)) && kept.some((path) => path.endsWith('/ocr/eng.traineddata.gz'));
    }, { timeout: 30000, polling: 200 }, lazyReadingFiles(siteDir).map((file) => `/${file}`));
    site.server.offline();
    try {
      await page.reload();
      await waitForScreen(page, 'Menu_principal');
      await tap(page, 'Other size');
      await waitForScreen(page, 'Size_choice');
      const another = pictureOf('s20003.png');
      await choose(page, another);
      await warningOrScreen(page, 'Niveau_X10');
      assert.equal(await textOf(page, 'Texte_avertissement'), '');
      await assertCluesOf(page, another);
    } finally {
      site.server.online();
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('a picture pasted on the size choice is read', slow, async () => {
  const page = await menuPage(site.browser, site.server);
  try {
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    const picture = pictureOf('s10000.png');
    await page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'screenshot.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, [...readFileSync(picture)]);
    await warningOrScreen(page, 'SampleScene');
    await assertCluesOf(page, picture);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('a picture that holds no puzzle the app can read says why in one sentence and changes nothing', slow, async () => {
  const page = await menuPage(site.browser, site.server);
  try {
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    const stored = () => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
    const before = await stored();
    const cases = [
      ['bad_huge_picture_s1.png', 'This picture is 20000 x 20000 pixels; the largest read is 40 megapixels.'],
      ['bad_not_a_picture_s1.png', 'This file is not a picture the app can read (PNG, JPEG, WebP, GIF or BMP).'],
      ['bad_too_large_puzzle_s1.png', 'The grid in this picture is 31 x 31; the app solves grids up to 30 x 30.'],
    ];
    for (const [name, sentence] of cases) {
      await page.$eval('[data-name="Texte_avertissement"]', (warning) => { warning.textContent = ''; });
      await choose(page, pictures[name]);
      await page.waitForFunction(() => document.querySelector('[data-name="Texte_avertissement"]').textContent !== '', readDeadline);
      assert.equal(await textOf(page, 'Texte_avertissement'), sentence, name);
      assert.equal(await textOf(page, 'Picture progress'), '', name);
      assert.equal(await page.$eval('[data-screen]', (e) => e.dataset.screen), 'Size_choice', name);
      assert.equal(await stored(), before, name);
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});
