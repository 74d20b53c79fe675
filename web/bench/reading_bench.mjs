// Times Read picture in the web app: from the file's choice on the size choice (the input's change
// event) to the painted frame of the keypad screen filled with the clues read, for generated
// screenshots of 15 x 15 and 30 x 30 puzzles (make_test_pictures, a few seeds each), in headless
// chromium with the CPU throttled 4x, once the recognizer is loaded. The first read of a visit,
// which downloads the reading's module and the recognizer, is reported apart with its download.
// Run after scripts/web.sh (and the native build, for make_test_pictures):
//   node web/bench/reading_bench.mjs [--seeds N] [--rate R]
//
// Chromium throttles the page's thread but not a worker's: it refuses
// Emulation.setCPUThrottlingRate on a dedicated worker's session ("only supported for pages, not
// workers"), one attached through Target.setAutoAttach with flatten too, and the reading and the
// recognizer both run in workers. So the first table runs both workers' own scripts on the
// page's throttled thread: each `new Worker` of the two is a stand-in that loads the same script
// into a scope of its own on the page, its messages crossing through a MessageChannel as a
// worker's do (cloned or transferred, each a task of its own). The second table reads the same
// pictures in real workers, as the site ships, which slows only the page's share.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { closeSite, menuPage, nativeBinDir, openSite, readPuzzle, tap, waitForScreen } from '../tests/support.mjs';

const option = (name, otherwise) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : otherwise;
};
const throttle = option('--rate', 4); // --rate 1: the same reads unthrottled, to see what the throttle does
const seeds = option('--seeds', 5);
const sizes = [15, 30];
// Only a guard against a read that never ends: a 30 x 30 on the throttled page takes seconds.
const readDeadlineMs = 100000;

const fixed = (value, digits = 0) => value.toFixed(digits);
const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];

// `seeds` screenshots of each size, each with its .non.
function makePictures(folder) {
  const made = {};
  for (const side of sizes) {
    const out = join(folder, String(side));
    execFileSync(join(nativeBinDir, 'make_test_pictures'), ['--out', out, '--kind', 'screenshot', '--count',
      String(seeds), '--seed', '1', '--size', `${side}x${side}`]);
    made[side] = readdirSync(out).filter((name) => name.endsWith('.png')).sort()
      .map((name) => ({ name, file: join(out, name), puzzle: readPuzzle(join(out, name.replace(/\.png$/, '.non'))) }));
  }
  return made;
}

// In the page, before its scripts: `new Worker` of the reading's worker or the recognizer's gives
// a stand-in running that script on the page's thread; every other worker is a real one.
function installPageThreadWorkers() {
  const RealWorker = window.Worker;
  const onPage = ['/reading/reading_worker.js', '/reading/recognizer_worker.js'];
  const scopes = new Map();
  globalThis.benchWorkerScopes = scopes;
  // Which workers were stood in for and which were real, by path: what the table stands on.
  const started = { onPage: {}, real: {} };
  globalThis.benchWorkersStarted = started;
  let made = 0;

  // The scripts a classic worker imports, as page scripts, in order (they set globals the worker
  // reads through its `self`, which falls back to the page's globals).
  const pageScript = (src) => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${src} did not load`));
    document.head.append(script);
  });

  async function boot(href, module, scope, port) {
    const source = await (await fetch(href)).text();
    if (module) {
      const id = `scope${++made}`;
      scopes.set(id, scope);
      // Relative imports resolve from the script's own address, not the blob's.
      const absolute = source.replace(/(\bfrom\s*|\bimport\s*\(\s*)(["'])(\.\.?\/)/g,
        (all, before, quote, relative) => before + quote + new URL(relative, href).href);
      const blob = new Blob([`const self = globalThis.benchWorkerScopes.get(${JSON.stringify(id)});\n${absolute}`],
        { type: 'text/javascript' });
      const address = URL.createObjectURL(blob);
      try {
        await import(address);
      } finally {
        // The module holds its scope from here on; the map would keep every read's alive.
        scopes.delete(id);
        URL.revokeObjectURL(address);
      }
    } else {
      const imported = (source.match(/importScripts\(([^)]*)\)/) || [])[1] || '';
      for (const [, name] of imported.matchAll(/["']([^"']+)["']/g)) await pageScript(new URL(name, href).href);
      new Function('self', 'importScripts', source)(scope, () => {});
    }
    port.onmessage = (event) => scope.inside.dispatchEvent(new MessageEvent('message', { data: event.data }));
  }

  class PageThreadWorker extends EventTarget {
    constructor(url, options = {}) {
      super();
      const href = new URL(url, location.href).href;
      const channel = new MessageChannel();
      this.port = channel.port1;
      this.port.onmessage = (event) => this.dispatchEvent(new MessageEvent('message', { data: event.data }));
      const inside = new EventTarget();
      const own = {
        inside,
        location: new URL(href),
        postMessage: (data, transfer) => channel.port2.postMessage(data, transfer || []),
        addEventListener: inside.addEventListener.bind(inside),
        removeEventListener: inside.removeEventListener.bind(inside),
        close: () => channel.port2.close(),
      };
      const scope = new Proxy(own, {
        get: (target, key) => {
          if (key in target) return target[key];
          const value = globalThis[key];
          return typeof value === 'function' ? value.bind(globalThis) : value;
        },
      });
      boot(href, options.type === 'module', scope, channel.port2).catch((error) => {
        this.dispatchEvent(new ErrorEvent('error', { message: `stand-in worker: ${error.message}` }));
      });
    }

    postMessage(data, transfer) {
      this.port.postMessage(data, Array.isArray(transfer) ? transfer : transfer?.transfer || []);
    }

    terminate() {
      this.port.close();
    }
  }

  window.Worker = function Worker(url, options) {
    const path = new URL(url, location.href).pathname;
    const kind = onPage.includes(path) ? 'onPage' : 'real';
    started[kind][path] = (started[kind][path] || 0) + 1;
    return kind === 'onPage' ? new PageThreadWorker(url, options) : new RealWorker(url, options);
  };
}

// One read on the size choice: the time from the input's change event to the keypad screen
// `screen` shown and painted, or the sentence the read ended with instead.
async function timedRead(page, picture, screen) {
  const measured = page.evaluate((expected, deadlineMs) => new Promise((done) => {
    let start = 0;
    let finished = false;
    const end = (result) => {
      if (finished) return;
      finished = true;
      watch.disconnect();
      clearTimeout(guard);
      requestAnimationFrame(() => setTimeout(() => done({ ...result, ms: performance.now() - start }), 0));
    };
    const check = () => {
      if (start === 0) return;
      const shown = document.querySelector('[data-screen]')?.dataset.screen;
      const warning = document.querySelector('[data-name="Texte_avertissement"]')?.textContent;
      if (shown === expected) end({ ok: true });
      else if (shown === 'Size_choice' && warning) end({ ok: false, said: warning });
    };
    const watch = new MutationObserver(check);
    watch.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
    const guard = setTimeout(() => end({ ok: false, said: 'no screen before the deadline' }), deadlineMs);
    document.addEventListener('change', () => { start = performance.now(); }, { capture: true, once: true });
  }), screen, readDeadlineMs);
  const input = await page.$('.picture-file');
  await input.uploadFile(picture.file);
  await input.dispose();
  return measured;
}

// Whether every clue label of the shown screen holds the puzzle's clue.
async function readExactly(page, puzzle) {
  const shown = await page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('[data-clue]')].map((label) => [label.dataset.name, label.dataset.clue])));
  return puzzle.rows.every((clue, k) => shown[`Row ${k + 1}`] === clue) &&
    puzzle.columns.every((clue, k) => shown[`Column ${k + 1}`] === clue);
}

const screenOf = (side) => (side === 15 ? 'SampleScene' : `Niveau_X${side}`);

// From the menu to the size choice, a picture read, and back to the menu.
async function readOnce(page, picture, side) {
  await tap(page, 'Other size');
  await waitForScreen(page, 'Size_choice');
  const result = await timedRead(page, picture, screenOf(side));
  if (result.ok) result.exact = await readExactly(page, picture.puzzle);
  await tap(page, 'Menu');
  await waitForScreen(page, 'Menu_principal');
  return result;
}

// One visit (a context of its own, so the first read downloads everything): the first read
// apart, then every picture of each size.
async function measureVisit(site, pictures, { workersOnPage }) {
  const page = await menuPage(site.browser, site.server);
  try {
    if (workersOnPage) {
      await page.evaluateOnNewDocument(installPageThreadWorkers);
      await page.reload();
      await waitForScreen(page, 'Menu_principal');
    }
    // Asked again of every real worker, so that the day chromium takes it the output says so.
    const workerThrottle = [];
    page.on('workercreated', (worker) => {
      const path = new URL(worker.url()).pathname;
      worker.client.send('Emulation.setCPUThrottlingRate', { rate: throttle })
        .then(() => workerThrottle.push({ path, answer: 'accepted' }),
              (error) => workerThrottle.push({ path, answer: `refused (${error.message})` }));
    });
    await page.emulateCPUThrottling(throttle);
    const sentBefore = site.server.sent.length;
    const first = await readOnce(page, pictures[15][0], 15);
    first.downloaded = site.server.sent.slice(sentBefore)
      .filter((answer) => answer.path.startsWith('/ocr/') || answer.path.startsWith('/reading/'))
      .reduce((sum, answer) => sum + answer.bytes, 0);
    const bySize = {};
    for (const side of sizes) {
      bySize[side] = [];
      for (const picture of pictures[side]) bySize[side].push({ name: picture.name, ...await readOnce(page, picture, side) });
    }
    const workers = await page.evaluate(() => globalThis.benchWorkersStarted || null);
    return { first, bySize, workers, workerThrottle, errors: page.errors };
  } finally {
    await page.closeContext();
  }
}

function printVisit(title, visit) {
  console.log(title);
  const { first } = visit;
  console.log(`  first read (15 x 15), the reading's module and the recognizer downloaded ` +
              `(${fixed(first.downloaded / 1024)} KB gzipped): ${first.ok ? `${fixed(first.ms)} ms` : first.said}`);
  console.log('  size      reads  exact   median ms   min ms   max ms   (the slowest)');
  for (const side of sizes) {
    const runs = visit.bySize[side];
    const done = runs.filter((run) => run.ok);
    const ms = done.map((run) => run.ms);
    const cells = done.length > 0 ? [median(ms), Math.min(...ms), Math.max(...ms)].map((value) => fixed(value).padStart(8))
      : ['-', '-', '-'].map((value) => value.padStart(8));
    const slowest = done.length > 0 ? `   (${done[ms.indexOf(Math.max(...ms))].name})` : '';
    console.log(`  ${`${side} x ${side}`.padEnd(8)}  ${String(done.length).padStart(5)}  ` +
                `${String(done.filter((run) => run.exact).length).padStart(5)}    ${cells.join(' ')}${slowest}`);
    for (const run of runs.filter((each) => !each.ok)) console.log(`    ${run.name}: ${run.said}`);
  }
  if (visit.workers) {
    const list = (started) => Object.entries(started).map(([path, count]) => `${path} ${count}`).join(', ') || 'none';
    console.log(`  workers on the page's thread: ${list(visit.workers.onPage)}; real workers: ${list(visit.workers.real)}`);
  }
  const answers = new Map();
  for (const { path, answer } of visit.workerThrottle) answers.set(answer, new Set([...answers.get(answer) || [], path]));
  for (const [answer, paths] of answers) console.log(`  a CPU throttle on the worker's own session ${answer}: ${[...paths].join(', ')}`);
  if (visit.errors.length > 0) console.log(`  page errors: ${visit.errors.join(' | ')}`);
}

const folder = mkdtempSync(join(tmpdir(), 'nonogram-reading-bench-'));
const site = await openSite();
try {
  const pictures = makePictures(folder);
  console.log(`Read picture in the web app, chromium ${await site.browser.version()}, CPU throttled ${throttle}x, ` +
              `${seeds} screenshots a size; file chosen to the filled keypad screen painted`);
  printVisit('The reading and the recognizer on the page\'s throttled thread:',
             await measureVisit(site, pictures, { workersOnPage: true }));
  printVisit('In their workers, as the site runs them (only the page\'s share throttled):',
             await measureVisit(site, pictures, { workersOnPage: false }));
} finally {
  await closeSite(site);
  rmSync(folder, { recursive: true, force: true });
}
