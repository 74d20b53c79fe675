// What the browser tests share: Debian's chromium driven by puppeteer-core with a phone emulated,
// the site served on the loopback address, puzzles from .non files and the answers of the native
// command-line solver, and reading the screens' DOM back.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../tools/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const siteDir = process.env.NONOGRAM_SITE_DIR || join(root, 'build/web/site');
export const nativeBinDir = process.env.NONOGRAM_BIN_DIR || join(root, 'build/bin');
export const screenshotDir = process.env.NONOGRAM_SCREENSHOT_DIR || join(root, 'build/web-screenshots');

/// Chromium from $CHROMIUM_PATH, else the first chromium or chromium-browser on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('chromium not found: install Debian\'s chromium or set CHROMIUM_PATH');
}

/// A headless chromium with a profile of its own, removed again by `close()`; `extraArgs` are
/// more of chromium's switches.
export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'nonogram-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-default-browser-check', `--user-data-dir=${profile}`,
    ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
                                           protocolTimeout: 120000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};

/// A new page in a context of its own (its own localStorage and service workers), a phone held
/// upright, with every page error collected in `page.errors`.
export async function phonePage(browser, viewport = phone.viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: phone.userAgent });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'warn' || message.type() === 'error') page.errors.push(message.text());
  });
  page.closeContext = () => context.close();
  return page;
}

export { startServer };

// The site served and a browser to open it in, for the tests of one file.
export async function openSite() {
  const server = await startServer({ root: siteDir });
  const browser = await launchBrowser();
  return { browser, server };
}

export async function closeSite({ browser, server }) {
  await browser?.close();
  await server?.close();
}

/// Opens the app and waits for its first screen.
export async function openApp(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await waitForScreen(page);
}

/// Waits until the module has started and the shown layout is `screen` (any, when not given).
// Waits until the service worker of this version controls the page, its files installed.
export async function waitForOfflineCopy(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
}

export async function waitForScreen(page, screen) {
  await page.waitForFunction(
    (expected) => document.documentElement.dataset.started !== undefined &&
      document.querySelector('[data-screen]') !== null &&
      (expected === undefined || document.querySelector('[data-screen]').dataset.screen === expected),
    { timeout: 20000 }, screen);
}

export async function shownScreen(page) {
  return page.$eval('[data-screen]', (element) => element.dataset.screen);
}

/// Taps the UI object named `name` with a touch at its centre.
export async function tap(page, name) {
  const handle = await page.$(`[data-name="${name}"]`);
  if (!handle) throw new Error(`no UI object "${name}" on the screen ${await shownScreen(page)}`);
  await handle.evaluate((element) => element.scrollIntoView({ block: 'nearest', inline: 'nearest' }));
  const box = await handle.boundingBox();
  if (!box) throw new Error(`"${name}" is not shown`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await handle.dispose();
}

/// Lets a few animation frames run (the frame steps).
export async function frames(page, count = 3) {
  await page.evaluate((n) => new Promise((done) => {
    const step = (left) => (left === 0 ? done() : requestAnimationFrame(() => step(left - 1)));
    step(n);
  }), count);
}

/// The text of a UI object as the screens read it (a clue label's own text, a field's value).
export async function textOf(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => {
    if (element.tagName === 'INPUT') return element.value;
    if (element.hasAttribute('data-clue')) return element.dataset.clue;
    return element.textContent;
  });
}

export async function isEnabled(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => !element.disabled);
}

export async function isShown(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => element.getClientRects().length > 0);
}

/// Every cell image's colour as one character, row after row: '0' white, '1' black, '5' yellow,
/// '-' any other, 'x' for a missing one.
export async function cellColors(page, width, height = width) {
  return page.evaluate((count) => {
    const codes = { 'rgb(255, 255, 255)': '0', 'rgb(0, 0, 0)': '1', 'rgb(255, 235, 4)': '5' };
    let all = '';
    for (let i = 0; i < count; ++i) {
      const cell = document.querySelector(`[data-name="Image1 (${i})"]`);
      all += cell ? codes[getComputedStyle(cell).backgroundColor] || '-' : 'x';
    }
    return all;
  }, width * height);
}

/// The names the shown layout lacks of those the screens need (the contract the module exports).
export async function missingObjects(page, screen) {
  return page.evaluate((name) => {
    const kinds = { label: ['P', 'SPAN', 'PRE', 'DIV'], field: ['INPUT'], image: ['DIV', 'CANVAS'], button: ['BUTTON'],
                    group: ['DIV', 'SECTION'] };
    const missing = [];
    for (const object of window.nonogram.requiredObjects(name)) {
      const found = document.querySelectorAll(`[data-name="${CSS.escape(object.name)}"]`);
      if (found.length !== 1) missing.push(`${object.name} (${found.length} found)`);
      else if (!kinds[object.kind].includes(found[0].tagName)) missing.push(`${object.name} (a ${found[0].tagName})`);
    }
    return missing;
  }, screen);
}

/// The operations the shown layout's elements name (data-op) that are no operation of its kind in
/// the screens' table: each a press that would reach nothing.
export async function unboundOperations(page) {
  return page.evaluate(() => {
    const rows = new Set(window.nonogram.operations(document.querySelector('[data-screen]').dataset.screen));
    const named = new Set([...document.querySelectorAll('#screen [data-op]')].map((element) => element.dataset.op));
    return [...named].filter((operation) => !rows.has(operation));
  });
}

/// A .non file's size and clues as keypad texts ("1, 2" -> "1.2"): `width`, `height`, and `n`
/// for a square. An empty line inside a clue section that still lacks lines is a line without
/// blocks, as nonogram-solve reads it.
export function readPuzzle(path) {
  const lines = readFileSync(path, 'utf8').split(/\r?\n/).map((line) => line.replace(/#.*$/, '').trim());
  const size = (word) => Number((lines.find((line) => line.split(/\s+/)[0] === word) || '').split(/\s+/)[1] || 0);
  const width = size('width');
  const height = size('height');
  let section = null;
  const clues = { rows: [], columns: [] };
  for (const line of lines) {
    const wanted = section === 'rows' ? height : width;
    if (section && line === '' && clues[section].length < wanted) {
      clues[section].push('0');
      continue;
    }
    if (line === '') continue;
    if (section && /^[0-9]+(\s*,\s*[0-9]+)*$/.test(line)) {
      clues[section].push(line.replace(/\s+/g, '').replace(/,/g, '.'));
      continue;
    }
    const word = line.split(/\s+/)[0];
    section = word === 'rows' || word === 'columns' ? word : null;
  }
  if (width < 2 || width > 30 || height < 2 || height > 30 || clues.rows.length !== height ||
      clues.columns.length !== width) {
    throw new Error(`${path}: not a puzzle of 2 to 30 cells a side as the keypad screens take it`);
  }
  return { width, height, n: width === height ? width : undefined, rows: clues.rows, columns: clues.columns };
}

/// What the native `nonogram-solve` prints for a puzzle file, with its options (`--line` for the
/// line logic of every size): its result string and exit status.
export function nativeSolve(path, options = []) {
  const run = spawnSync(join(nativeBinDir, 'nonogram-solve'), [...options, path], { encoding: 'utf8' });
  if (run.status !== 0 && run.status !== 1) throw new Error(`nonogram-solve ${path}: ${run.stderr}`);
  return { printed: run.stdout, result: run.stdout.replace(/\n/g, ''), contradiction: run.status === 1 };
}

/// Types every clue of a puzzle on the keypad of the shown solver screen: from the focus at
/// Column 1, each line in focus order (columns, then rows), the next-line key after each.
export async function typeOnKeypad(page, puzzle) {
  const lines = [...puzzle.columns, ...puzzle.rows];
  for (const clue of lines) {
    if (clue !== '0') {
      for (const character of clue) await tap(page, character === '.' ? 'Key dot' : `Key ${character}`);
    }
    await tap(page, 'Key next');
  }
}

/// A page whose tutorial is finished, on the main menu.
export async function menuPage(browser, server, viewport) {
  const page = await phonePage(browser, viewport);
  await openApp(page, server.url);
  await page.evaluate(() => localStorage.setItem('Demo', '1'));
  await page.reload();
  await waitForScreen(page, 'Menu_principal');
  return page;
}

/// Replaces a field's text by typing, one key at a time, on the system keyboard. The field is
/// focused directly rather than tapped: in headless chromium the keys typed right after a tap on
/// a field that had to be scrolled into its list are sometimes dropped (keydown without input).
export async function typeInField(page, name, text, { replace = false } = {}) {
  await page.$eval(`[data-name="${name}"]`, (field, select) => {
    field.focus();
    if (select) field.select();
  }, replace);
  await page.keyboard.type(text);
}

/// From the menu, the keypad screen `screen` of a grid through the size choice, its sides typed.
export async function openGrid(page, width, height, screen) {
  await tap(page, 'Other size');
  await waitForScreen(page, 'Size_choice');
  await typeInField(page, 'Width', String(width), { replace: true });
  await typeInField(page, 'Height', String(height), { replace: true });
  await tap(page, 'Open');
  await waitForScreen(page, screen);
}

export async function screenshot(page, name) {
  mkdirSync(screenshotDir, { recursive: true });
  await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
}

export function sitePath(...parts) {
  return join(siteDir, ...parts);
}
