// The installable web app: offline after the first visit (Finish's worker too), a new version
// from the next start on, and a full localStorage that costs the new result but nothing already
// saved.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  cellColors, launchBrowser, nativeSolve, openApp, phonePage, readPuzzle, root, siteDir, startServer, tap, textOf,
  typeOnKeypad, waitForOfflineCopy, waitForScreen,
} from './support.mjs';
import { lazyReadingFiles } from './ocr_support.mjs';

const data = (name) => join(root, 'tests/data', name);
// What Finish says of one picture and of several (screens/messages.h).
const finishUnique = 'This is the only picture that fits these clues.';
const finishMultiple =
  'More than one picture fits these clues: the outlined cells differ in another. A mistyped clue is the usual cause.';

// Each test well within what a loaded machine needs; a hang fails it instead of the run.
const slow = { timeout: 180000 };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function solveOnKeypad(page, file, button, screen) {
  const puzzle = readPuzzle(data(file));
  await tap(page, button);
  await waitForScreen(page, screen);
  await typeOnKeypad(page, puzzle);
  await tap(page, 'Calculer');
  return { puzzle, expected: nativeSolve(data(file)) };
}

test('the browser finds the app installable', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    // Each test's context is a fresh incognito-like one, which is never offered an install.
    assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('a first visit downloads each file once: the offline copy takes what the page loaded', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    });
    // The page is kept once, by the address it was opened at; the recognizer's worker scripts and
    // files (ocr/) only once a picture is read, the module with colour grids at the first colour grid.
    const readingFiles = lazyReadingFiles(siteDir);
    const colourFiles = ['nonogram_colour.js', 'nonogram_colour.wasm'];
    const site = readdirSync(siteDir, { recursive: true })
      .filter((name) => name !== 'sw.js' && !name.startsWith('ocr/') && !readingFiles.includes(name) &&
                        !colourFiles.includes(name) && statSync(join(siteDir, name)).isFile())
      .map((name) => (name === 'index.html' ? '/' : `/${name}`));
    assert.deepEqual(kept, site.sort());
    const downloads = new Map();
    for (const { path } of server.sent.filter((answer) => answer.status === 200)) downloads.set(path, (downloads.get(path) || 0) + 1);
    assert.deepEqual([...downloads].filter(([, count]) => count > 1), []);
    // The module the page runs was revalidated, not downloaded again, by the worker.
    assert.ok(server.sent.some((answer) => answer.path === '/nonogram.wasm' && answer.status === 304));
    // Nothing of the colour grids, which the other build of the module holds.
    assert.deepEqual(server.sent.filter((answer) => colourFiles.includes(answer.path.slice(1))), []);
    // All of it, gzipped as the server sends it, within the first visit's budget.
    const budget = 200 * 1024;
    const total = server.sent.reduce((sum, answer) => sum + answer.bytes, 0);
    assert.ok(total <= budget, `a first visit downloads ${(total / 1024).toFixed(1)} KB, over its 200 KB`);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('Finish\'s worker runs the module the page loaded: a first visit downloads one module, once', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await page.evaluateOnNewDocument(() => localStorage.setItem('Demo', '1'));
    await openApp(page, server.url);
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    await page.waitForFunction(() => document.documentElement.dataset.searchReady !== undefined, { timeout: 20000 });
    await waitForOfflineCopy(page);
    const modules = server.sent.filter((answer) => answer.status === 200 && answer.path.endsWith('.wasm'));
    assert.deepEqual(modules.map((answer) => answer.path), ['/nonogram.wasm']);
    assert.deepEqual(readdirSync(siteDir).filter((name) => name.endsWith('.wasm')).sort(),
                     ['nonogram.wasm', 'nonogram_colour.wasm']);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('after the first visit the app starts and solves with the network gone', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    await page.evaluate(() => localStorage.setItem('Demo', '1'));
    await server.close();

    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    const { puzzle, expected } = await solveOnKeypad(page, 'frame_8_undetermined.non', 'X8', 'Niveau_X8');
    assert.equal(await cellColors(page, puzzle.n), expected.result);
    // Finish too: its worker and the worker's module come from the offline copy.
    await tap(page, 'Finish');
    await page.waitForFunction((texts) => texts.includes(document.querySelector('[data-name="Explanation"]').textContent),
                               { timeout: 20000 }, [finishUnique, finishMultiple]);
    assert.match(await cellColors(page, puzzle.n), /^[01]+$/);
    // Nothing was fetched from the network: the server is gone.
    const fromNetwork = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((entry) => entry.transferSize > 0 && !entry.name.endsWith('sw.js')).map((entry) => entry.name));
    assert.deepEqual(fromNetwork, []);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('a new version of the site is picked up on the next start', slow, async () => {
  const copy = mkdtempSync(join(tmpdir(), 'nonogram-site-'));
  cpSync(siteDir, copy, { recursive: true });
  const server = await startServer({ root: copy });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    const oldTitle = await page.title();

    // A release: a changed page, and so a service worker with another version.
    const page_ = join(copy, 'index.html');
    writeFileSync(page_, readFileSync(page_, 'utf8').replace('<title>Nonogram Solver</title>', '<title>Nonogram Solver 2</title>'));
    const worker = join(copy, 'sw.js');
    const oldVersion = /const version = '([0-9a-f]+)'/.exec(readFileSync(worker, 'utf8'))[1];
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(oldVersion, 'feedfacefeedface'));

    // This start still runs the version it has; the new one installs meanwhile.
    await page.reload();
    await waitForScreen(page);
    assert.equal(await page.title(), oldTitle);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.includes('nonogram-feedfacefeedface') && names.length === 1;
    }, { timeout: 20000, polling: 200 });

    await page.reload();
    await waitForScreen(page);
    assert.equal(await page.title(), 'Nonogram Solver 2');
  } finally {
    await page.closeContext();
    await server.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('a full localStorage: "The result could not be saved", and nothing saved before is lost', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await page.evaluate(() => localStorage.setItem('Demo', '1'));
    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    const first = await solveOnKeypad(page, 'frame_8_undetermined.non', 'X8', 'Niveau_X8');
    await tap(page, 'Menu');
    await waitForScreen(page, 'Menu_principal');

    const filled = await page.evaluate(() => {
      let added = 0;
      for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
        for (;;) {
          try {
            localStorage.setItem(`filler ${added}`, 'x'.repeat(size));
            ++added;
          } catch (error) {
            break;
          }
        }
      }
      return added;
    });
    assert.ok(filled > 0);

    const second = await solveOnKeypad(page, 'mug_10.non', 'X10', 'Niveau_X10');
    assert.equal(await textOf(page, 'Texte_avertissement'), 'The result could not be saved');
    assert.equal(await cellColors(page, 10), second.expected.result);
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X10')), null);

    // For the rest of the run the screen still shows it; the next start shows what was stored.
    await tap(page, 'Menu');
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'X10');
    await waitForScreen(page, 'Niveau_X10');
    assert.equal(await cellColors(page, 10), second.expected.result);

    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'X10');
    await waitForScreen(page, 'Niveau_X10');
    assert.equal(await cellColors(page, 10), '-'.repeat(100));
    await tap(page, 'Menu');
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    assert.equal(await cellColors(page, 8), first.expected.result);
    assert.equal(await page.evaluate(() => localStorage.getItem('Demo')), '1');
  } finally {
    await page.closeContext();
    await server.close();
  }
});
