// Measures the web app: start to first usable screen and Go to painted grid in headless chromium
// with the CPU throttled 4x, the bytes a first visit loads (gzipped), and the engine's solve
// natively and as WebAssembly side by side. Run after scripts/web.sh test (its site has the tests'
// exports, window.nonogram, which the start timings are read from):
//   node web/bench/bench.mjs [PUZZLE_FOLDER...]
// (.non puzzles; tests/data and web/tests/data by default). Go is timed on the 15 x 15 puzzles
// and on those of sizes without combination files (solved by line logic), the engine's solve on
// the squares of 8, 10, 12 and 15.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  launchBrowser, nativeSolve, phone, readPuzzle, root, siteDir, startServer, waitForScreen,
} from '../tests/support.mjs';

const throttle = 4;
const startRuns = 7;
const goRuns = 21;
const solveRepetitions = 41;
const puzzleFolders = process.argv.length > 2 ? process.argv.slice(2) : [join(root, 'tests/data'), join(root, 'web/tests/data')];
const combinationSizes = [8, 10, 12, 15];
const budgetKb = 200; // what a first visit may download (the colour grids are fetched at their first use)

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 1) => value.toFixed(digits);

function puzzles() {
  const found = [];
  for (const folder of puzzleFolders) {
    // The fixtures of input errors are not puzzles to time.
    for (const name of readdirSync(folder).filter((file) => file.endsWith('.non') && !file.startsWith('malformed')).sort()) {
      try {
        const puzzle = readPuzzle(join(folder, name));
        nativeSolve(join(folder, name), ['--line']); // throws for a puzzle it refuses
        found.push({ name, ...puzzle });
      } catch {
        // not a puzzle a keypad screen takes
      }
    }
  }
  return found;
}

async function throttledPage(browser, context) {
  const page = await context.newPage();
  await page.emulate({ viewport: phone.viewport, userAgent: phone.userAgent });
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  return { page, session };
}

// Navigation start to the first screen shown by the module, laid out and painted, and what the
// module spent on it.
async function measureStart(browser, server, visit) {
  const times = [];
  const inside = [];
  for (let run = 0; run < startRuns; ++run) {
    const context = await browser.createBrowserContext();
    if (visit === 'repeat') {
      const first = await context.newPage();
      await first.goto(server.url);
      await waitForScreen(first);
      await first.evaluate(() => localStorage.setItem('Demo', '1'));
      await first.evaluate(() => navigator.serviceWorker.ready);
      await first.close();
    }
    const { page } = await throttledPage(browser, context);
    await page.goto(server.url);
    await waitForScreen(page);
    times.push(Number(await page.evaluate(() => document.documentElement.dataset.started)));
    await page.waitForFunction(() => document.documentElement.dataset.prepared !== undefined, { timeout: 30000 });
    inside.push({ ...(await page.evaluate(() => window.nonogram.startTimings())),
                  prepared: Number(await page.evaluate(() => document.documentElement.dataset.prepared)) });
    await context.close();
  }
  return {
    median: median(times),
    worst: Math.max(...times),
    generation: median(inside.map((timing) => timing.generation_ms)),
    firstScreen: median(inside.map((timing) => timing.first_screen_ms)),
    prepared: median(inside.map((timing) => timing.prepared)),
  };
}

// Go on the keypad screen of a puzzle's grid with its clues: the operation with the style and
// layout it causes, and until the frame after it has been painted. The 15 x 15 screen opens from
// its menu button, every other grid through the size choice.
async function measureGo(browser, server, puzzle) {
  const context = await browser.createBrowserContext();
  const first = await context.newPage();
  await first.goto(server.url);
  await waitForScreen(first);
  await first.evaluate(() => localStorage.setItem('Demo', '1'));
  await first.close();
  const { page } = await throttledPage(browser, context);
  await page.goto(server.url);
  await waitForScreen(page, 'Menu_principal');
  await page.waitForFunction(() => document.documentElement.dataset.prepared !== undefined, { timeout: 30000 });
  if (puzzle.n === 15) {
    await page.click('[data-name="X15"]');
    await waitForScreen(page, 'SampleScene');
  } else {
    await page.click('[data-name="Other size"]');
    await waitForScreen(page, 'Size_choice');
    await page.$eval('[data-name="Width"]', (field, side) => { field.value = side; }, String(puzzle.width));
    await page.$eval('[data-name="Height"]', (field, side) => { field.value = side; }, String(puzzle.height));
    await page.click('[data-name="Open"]');
    await page.waitForFunction(() => document.querySelector('[data-screen]').dataset.screen !== 'Size_choice');
  }
  const result = await page.evaluate(async (lines, runs) => {
    const press = (name) => document.querySelector(`[data-name="${name}"]`).click();
    for (const clue of lines) {
      if (clue !== '0') for (const c of clue) press(c === '.' ? 'Key dot' : `Key ${c}`);
      press('Key next');
    }
    const operation = [];
    const painted = [];
    const cells = [...document.querySelectorAll('[data-name^="Image1 ("]')];
    for (let run = 0; run < runs; ++run) {
      for (const cell of cells) cell.style.backgroundColor = '';
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      const start = performance.now();
      press('Calculer');
      void document.body.offsetHeight; // the style and layout of the painted cells
      operation.push(performance.now() - start);
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      painted.push(performance.now() - start);
    }
    return { operation, painted, warning: document.querySelector('[data-name="Texte_avertissement"]').textContent };
  }, [...puzzle.columns, ...puzzle.rows], goRuns);
  await context.close();
  return { operation: median(result.operation), painted: median(result.painted), warning: result.warning };
}

// What a first visit downloads: every answer of the server from the page's request until the
// service worker holds its offline copy, the page's requests and the worker's alike, as sent
// (gzipped). A file the worker revalidates against the browser's cache costs no body.
async function measureBytes(browser) {
  const server = await startServer({ root: siteDir });
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForScreen(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
  } finally {
    await server.close();
  }
  const perFile = new Map();
  for (const { path, status, bytes } of server.sent) {
    const name = path.slice(1) || 'index.html';
    const file = perFile.get(name) || { bytes: 0, downloads: 0, revalidated: 0 };
    file.bytes += bytes;
    if (status === 304) ++file.revalidated;
    else ++file.downloads;
    perFile.set(name, file);
  }
  return {
    total: server.sent.reduce((sum, answer) => sum + answer.bytes, 0),
    perFile: [...perFile].sort(([a], [b]) => a.localeCompare(b)),
  };
}

// The other way to have the combination files: one bundle of them all packaged beside the
// module, fetched and split into files at start. Its cost, measured the same way: bytes, and the
// time from the fetch to a map of every file, in the throttled page.
async function measurePackaged(browser) {
  const assets = join(root, 'build/assets');
  const names = readdirSync(assets).filter((name) => name.startsWith('Combi_X')).sort();
  const bundle = names.map((name) => `${name}\n${readFileSync(join(assets, name), 'utf8')}`).join('\u0000');
  const folder = mkdtempSync(join(tmpdir(), 'nonogram-bundle-'));
  cpSync(siteDir, folder, { recursive: true });
  writeFileSync(join(folder, 'combinations.txt'), bundle);
  const server = await startServer({ root: folder });
  const times = [];
  try {
    for (let run = 0; run < startRuns; ++run) {
      const context = await browser.createBrowserContext();
      const { page } = await throttledPage(browser, context);
      await page.goto(`${server.url}manifest.webmanifest`);
      times.push(await page.evaluate(async () => {
        const start = performance.now();
        const text = await (await fetch('combinations.txt')).text();
        const files = new Map();
        for (const entry of text.split('\u0000')) {
          const end = entry.indexOf('\n');
          files.set(entry.slice(0, end), entry.slice(end + 1));
        }
        if (files.size < 2000) throw new Error('bundle not read');
        return performance.now() - start;
      }));
      await context.close();
    }
  } finally {
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  }
  return { gz: gzipSync(Buffer.from(bundle), { level: 9 }).length, median: median(times) };
}

// The same timing program built natively (here) and as WebAssembly (by scripts/web.sh).
function solveTimes(list) {
  const native = join(root, 'build/web/solve_timing_native');
  // Every source of the engine, as its library has them, and the generator's library: what
  // web/CMakeLists.txt links the WebAssembly build with.
  const engine = readdirSync(join(root, 'engine')).filter((file) => file.endsWith('.cpp')).map((file) => `engine/${file}`);
  const sources = ['web/bench/solve_timing.cpp', ...engine, 'library/file_system.cpp', 'library/generator.cpp',
    'library/memory_files.cpp'].map((file) => join(root, file));
  execFileSync(process.env.CXX || 'c++', ['-std=c++20', '-O3', '-DNDEBUG', `-I${root}`, ...sources, '-o', native]);
  const wasm = join(root, 'build/web/solve_timing.js');
  const rows = [];
  for (const puzzle of list) {
    const args = [String(solveRepetitions), String(puzzle.n), ...puzzle.rows, ...puzzle.columns];
    const parse = (text) => {
      const [medianUs, fastestUs, generationMs, result] = text.trim().split(' ');
      return { median: Number(medianUs), fastest: Number(fastestUs), generation: Number(generationMs), result };
    };
    const nativeRun = parse(execFileSync(native, args, { encoding: 'utf8' }));
    const wasmRun = parse(execFileSync(process.execPath, ['--no-experimental-fetch', wasm, ...args], { encoding: 'utf8' }));
    if (nativeRun.result !== wasmRun.result) throw new Error(`${puzzle.name}: native and WebAssembly disagree`);
    rows.push({ name: puzzle.name, n: puzzle.n, native: nativeRun, wasm: wasmRun });
  }
  return rows;
}

const list = puzzles();
const server = await startServer({ root: siteDir });
const browser = await launchBrowser();
try {
  console.log(`Web app benchmark, chromium ${await browser.version()}, CPU throttled ${throttle}x`);
  const first = await measureStart(browser, server, 'first');
  const repeat = await measureStart(browser, server, 'repeat');
  console.log(`start to first usable screen, first visit (tutorial): median ${fixed(first.median)} ms, worst ${fixed(first.worst)} ms`);
  console.log(`  of which in the module, with the layout built: ${fixed(first.firstScreen)} ms; then, while idle, the combination files made in ${fixed(first.generation)} ms of work, all four widths ready ${fixed(first.prepared)} ms after the start`);
  console.log(`start to first usable screen, later visit (menu, from the offline copy): median ${fixed(repeat.median)} ms, worst ${fixed(repeat.worst)} ms`);
  for (const puzzle of list.filter((p) => p.n === 15 || !combinationSizes.includes(p.n))) {
    const go = await measureGo(browser, server, puzzle);
    console.log(`Go on ${puzzle.width} x ${puzzle.height}, ${puzzle.name}: operation with style and layout median ${fixed(go.operation)} ms, to the painted frame ${fixed(go.painted)} ms${go.warning ? ` (${go.warning})` : ''}`);
  }
  const packaged = await measurePackaged(browser);
  console.log(`packaged instead: the bundle of every combination file would add ${fixed(packaged.gz / 1024)} KB gzipped to a first visit, and its fetch and split take ${fixed(packaged.median)} ms at start`);
  const bytes = await measureBytes(browser);
  const shown = ([name, file]) => `${name} ${fixed(file.bytes / 1024)}${file.downloads > 1 ? ` (${file.downloads} downloads)` : ''}${file.revalidated ? ` (+${file.revalidated} without a body)` : ''}`;
  console.log(`first visit, the page and the service worker's offline copy: ${fixed(bytes.total / 1024)} KB gzipped in all (budget ${budgetKb} KB${bytes.total > budgetKb * 1024 ? ', exceeded' : ''})`);
  console.log(`  ${bytes.perFile.map(shown).join(', ')}`);
} finally {
  await browser.close();
  await server.close();
}

console.log(`\nsolve, median of ${solveRepetitions} (not throttled): native | WebAssembly under node | ratio`);
const squares = list.filter((p) => combinationSizes.includes(p.n));
for (const row of solveTimes(squares)) {
  console.log(`  ${row.name.padEnd(28)} ${String(row.n).padStart(2)}x${row.n}  ${fixed(row.native.median).padStart(9)} µs | ${fixed(row.wasm.median).padStart(9)} µs | ${fixed(row.wasm.median / row.native.median, 2)}x`);
}
const timing = solveTimes(squares.slice(0, 1))[0];
console.log(`combination files made in memory (all four widths): native ${fixed(timing.native.generation)} ms | WebAssembly ${fixed(timing.wasm.generation)} ms`);
