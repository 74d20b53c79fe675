// The character recognizer in the browser (site/reading/): its worker reads real crops (drawn by
// ImageMagick here) with the right text and symbol boxes; it loads only when first asked, from
// this site alone; the service worker keeps its files, so that a second read works with the
// network gone, across a new version of the site; and a load that cannot finish is one sentence,
// never a promise left pending.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { createServer, request as httpRequest } from 'node:http';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, truncateSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openApp, phonePage, siteDir, startServer, waitForOfflineCopy } from './support.mjs';
import { inkBoxes, lazyReadingFiles, pictureFolder, recognizeInPage, textCrop } from './ocr_support.mjs';
import { recognizerMessages } from '../site/reading/recognizer.mjs';

const slow = { timeout: 180000 };
const digits = '0123456789';
const budgetBytes = 250 * 1024; // what a first visit may download (the colour grids' solver included)

let browser;
let pictures;
let crops;
before(async () => {
  browser = await launchBrowser();
  pictures = pictureFolder();
  crops = {
    row: textCrop(pictures, '3 12 7', { name: 'row' }),
    column: textCrop(pictures, '4\n17', { name: 'column' }),
    digit: textCrop(pictures, '8', { pointSize: 24, name: 'digit' }),
    number: textCrop(pictures, '15', { name: 'number' }),
    letter: textCrop(pictures, 'B', { pointSize: 24, name: 'letter' }),
  };
});
after(async () => {
  await browser?.close();
  pictures?.remove();
});

const blank = { width: 40, height: 30, pixels: new Array(1200).fill(255) };
const empty = { width: 0, height: 0, pixels: [] };

// One batch of every mode, a whitelist set, unset and set again, odd ids, and crops with nothing
// to read.
const batch = () => [
  { id: 41, mode: 'SingleLine', whitelist: digits, crop: crops.row },
  { id: -3, mode: 'Block', whitelist: digits, crop: crops.column },
  { id: 7, mode: 'SingleCharacter', whitelist: digits, crop: crops.digit },
  { id: 8, mode: 'SingleWord', whitelist: digits, crop: crops.number },
  { id: 9, mode: 'SingleCharacter', whitelist: '', crop: crops.letter },
  { id: 10, mode: 'SingleCharacter', whitelist: digits, crop: crops.letter },
  { id: 11, mode: 'SingleLine', whitelist: digits, crop: blank },
  { id: 12, mode: 'SingleLine', whitelist: digits, crop: empty },
];

// The symbols' texts, and each box on its own piece of ink: inside it (to within a pixel) and
// centred on it. (The LSTM places a symbol from where it saw it, not from the ink's outline: a
// lone digit's box can be narrower than its ink; native Tesseract gives the same boxes.)
function assertSymbols(answer, crop, texts) {
  assert.deepEqual(answer.symbols.map((symbol) => symbol.text), texts, `answer ${answer.id}`);
  const ink = inkBoxes(crop);
  assert.equal(ink.length, texts.length, `the pieces of ink of ${answer.id}`);
  answer.symbols.forEach(({ box }, i) => {
    const where = `answer ${answer.id}, symbol ${i}: ${JSON.stringify(box)} on the ink ${JSON.stringify(ink[i])}`;
    assert.ok(box.width > 0 && box.height > 0, where);
    assert.ok(box.left >= ink[i].left - 1 && box.top >= ink[i].top - 1, where);
    assert.ok(box.left + box.width <= ink[i].left + ink[i].width + 1 && box.top + box.height <= ink[i].top + ink[i].height + 1, where);
    assert.ok(Math.abs(box.left + box.width / 2 - (ink[i].left + ink[i].width / 2)) <= ink[i].width / 4, where);
    assert.ok(Math.abs(box.top + box.height / 2 - (ink[i].top + ink[i].height / 2)) <= ink[i].height / 4, where);
  });
  for (const symbol of answer.symbols) {
    assert.ok(symbol.confidence > 50 && symbol.confidence <= 100, `confidence ${symbol.confidence}`);
    // The LSTM's choices: the one read first, all on the symbol's 0 to 100 scale.
    assert.equal(symbol.choices[0]?.text, symbol.text);
    for (const choice of symbol.choices) assert.ok(choice.confidence >= 0 && choice.confidence <= 100);
  }
}

function assertBatchRead(answers) {
  assert.deepEqual(answers.map((answer) => answer.id), [41, -3, 7, 8, 9, 10, 11, 12]);
  const [row, column, digit, number, letter, letterAsDigit, blankRead, emptyRead] = answers;
  // A digits-only whitelist drops the spaces between numbers: the boxes tell them apart.
  assert.equal(row.text.replace(/\s/g, ''), '3127');
  assertSymbols(row, crops.row, ['3', '1', '2', '7']);
  assert.deepEqual(column.text.trim().split('\n'), ['4', '17']);
  assertSymbols(column, crops.column, ['4', '1', '7']);
  assertSymbols(digit, crops.digit, ['8']);
  assertSymbols(number, crops.number, ['1', '5']);
  assertSymbols(letter, crops.letter, ['B']);
  // The whitelist of each request: the same letter read as a digit, or not at all.
  assert.ok(letterAsDigit.symbols.every((symbol) => /^[0-9]$/.test(symbol.text)), JSON.stringify(letterAsDigit));
  assert.deepEqual(blankRead.symbols, []);
  assert.deepEqual(emptyRead, { id: 12, text: '', symbols: [] });
}

const ocrRequests = (server) => server.sent.filter((answer) => answer.path.startsWith('/ocr/'));

test('the worker reads real crops in every mode: the text, the symbols and their boxes', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    const first = await recognizeInPage(page, batch());
    assert.equal(first.error, undefined, JSON.stringify(first.error));
    assertBatchRead(first.answers);
    // The same engine again: the same answers.
    const second = await recognizeInPage(page, batch());
    assert.deepEqual(second.answers, first.answers);

    // The progress of the one download: growing to its total, the chosen core's files and the model.
    const { core } = await page.evaluate(() => window.recognizer.load());
    const progress = await page.evaluate(() => window.recognizerProgress);
    const size = (name) => statSync(join(siteDir, 'ocr', name)).size;
    const total = size(`tesseract-core-${core}.js`) + size(`tesseract-core-${core}.wasm`) + size('eng.traineddata.gz');
    assert.ok(progress.length > 2);
    assert.ok(progress.every((step, i) => step.total === total && (i === 0 || step.loaded >= progress[i - 1].loaded)));
    assert.deepEqual(progress.at(-1), { loaded: total, total });
    // Each file fetched once, and only the chosen core's.
    const fetched = ocrRequests(server).filter((answer) => answer.status === 200).map((answer) => answer.path).sort();
    assert.deepEqual(fetched, [`/ocr/eng.traineddata.gz`, `/ocr/tesseract-core-${core}.js`, `/ocr/tesseract-core-${core}.wasm`]);
    assert.equal(core, 'simd-lstm'); // chromium runs SIMD
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('a first visit fetches nothing of the recognizer and stays within its 250 KB', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.installing || registration.waiting) await new Promise((done) => registration.addEventListener('updatefound', done));
    });
    const lazy = lazyReadingFiles(siteDir).map((name) => `/${name}`);
    assert.deepEqual(server.sent.filter((answer) => lazy.includes(answer.path) || answer.path.startsWith('/ocr/')), []);
    const bytes = server.sent.reduce((sum, answer) => sum + answer.bytes, 0);
    assert.ok(bytes <= budgetBytes, `a first visit downloaded ${bytes} bytes`);
    const kept = await page.evaluate(async () => {
      const all = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) all.push(new URL(request.url).pathname);
      }
      return all;
    });
    // None of the picture reader is kept before a picture is read: its modules come with the first read.
    assert.ok(lazy.includes('/reading/recognizer.mjs') && lazy.includes('/picture_read.mjs'));
    assert.deepEqual(kept.filter((path) => lazy.includes(path) || path.startsWith('/ocr/')), []);
  } finally {
    await page.closeContext();
    await server.close();
  }
});

test('every request of a read goes to the site\'s own origin, and the read needs no other', slow, async () => {
  const server = await startServer({ root: siteDir });
  // No other host resolves: a file fetched from anywhere else would fail the read.
  const isolated = await launchBrowser(['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1']);
  try {
    const context = await isolated.createBrowserContext();
    const page = await context.newPage();
    const origin = new URL(server.url).origin;
    // The page's requests and its workers' (blob: addresses are the origin's own).
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await page.goto(server.url);
    const read = await recognizeInPage(page, batch().slice(0, 1));
    assert.equal(read.error, undefined, JSON.stringify(read.error));
    assert.ok(requested.some((url) => url.endsWith('/ocr/eng.traineddata.gz')));
    assert.deepEqual(requested.filter((url) => new URL(url).origin !== origin), []);
    await context.close();
  } finally {
    await isolated.close();
    await server.close();
  }
});

async function cacheNames(page) {
  return page.evaluate(async () => (await caches.keys()).sort());
}

const readingFiles = lazyReadingFiles(siteDir).map((name) => `/${name}`);

// Waits until the service worker holds what a read needs: the recognizer's three files in their
// cache, its worker's scripts with the site's.
async function waitForReadingKept(page) {
  await page.waitForFunction(async (modules) => {
    const names = await caches.keys();
    const paths = async (name) => (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname);
    const ocr = names.filter((name) => name.startsWith('nonogram-ocr-'));
    const site = names.filter((name) => !name.startsWith('nonogram-ocr-'));
    if (ocr.length !== 1 || site.length !== 1 || (await paths(ocr[0])).length !== 3) return false;
    const kept = await paths(site[0]);
    return modules.every((path) => kept.includes(path));
  }, { timeout: 30000, polling: 200 }, readingFiles);
}

function replaceInFile(path, from, to) {
  const text = readFileSync(path, 'utf8');
  assert.ok(text.includes(from), `${path} has no ${from}`);
  writeFileSync(path, text.replace(from, to));
}

test('once read, the recognizer reads again with the network gone, across a new version of the site', slow, async () => {
  const copy = mkdtempSync(join(tmpdir(), 'nonogram-site-'));
  cpSync(siteDir, copy, { recursive: true });
  const server = await startServer({ root: copy });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    const first = await recognizeInPage(page, batch());
    assert.equal(first.error, undefined, JSON.stringify(first.error));
    await waitForReadingKept(page);
    const ocrCache = (await cacheNames(page)).find((name) => name.startsWith('nonogram-ocr-'));
    // Kept from the download itself: nothing of it came twice.
    const downloads = server.sent.filter((answer) => answer.status === 200).map((answer) => answer.path);
    assert.equal(new Set(downloads).size, downloads.length);

    const readOffline = async () => {
      server.offline();
      const before = server.sent.length;
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.started !== undefined, { timeout: 20000 });
      const again = await recognizeInPage(page, batch());
      assert.equal(again.error, undefined, JSON.stringify(again.error));
      assert.deepEqual(again.answers, first.answers);
      assert.equal(server.sent.length, before);
      server.online();
    };
    await readOffline();

    // A release that leaves the recognizer's files as they were: the new service worker keeps them.
    const worker = join(copy, 'sw.js');
    const oldVersion = /const version = '([0-9a-f]+)'/.exec(readFileSync(worker, 'utf8'))[1];
    replaceInFile(worker, oldVersion, 'feedfacefeedface');
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).includes('nonogram-feedfacefeedface') &&
      !(await caches.keys()).some((name) => /^nonogram-[0-9a-f]{16}$/.test(name) && name !== 'nonogram-feedfacefeedface'),
    { timeout: 30000, polling: 200 });
    assert.deepEqual(await cacheNames(page), [ocrCache, 'nonogram-feedfacefeedface'].sort());
    // Where pictures have been read, the new version installs the reading's modules with the rest.
    await waitForReadingKept(page);
    await readOffline();

    // A release with other recognizer files: their old cache goes with the old version.
    replaceInFile(worker, ocrCache, 'nonogram-ocr-0123456789abcdef');
    await page.reload();
    await page.waitForFunction(async (old) => !(await caches.keys()).includes(old), { timeout: 30000, polling: 200 }, ocrCache);
  } finally {
    await page.closeContext();
    await server.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('files the worker fetched past the service worker are kept when the page asks', slow, async () => {
  const server = await startServer({ root: siteDir });
  const page = await phonePage(browser);
  try {
    await openApp(page, server.url);
    await waitForOfflineCopy(page);
    // Every request of the page and its workers goes past the service worker, as on a reload
    // that bypasses it; the page itself stays controlled.
    await page.setBypassServiceWorker(true);
    const read = await recognizeInPage(page, batch().slice(0, 1));
    assert.equal(read.error, undefined, JSON.stringify(read.error));
    await waitForReadingKept(page);
    await page.setBypassServiceWorker(false);
    // The service worker kept them by revalidating what the browser's cache held: no second body.
    const downloads = server.sent.filter((answer) => answer.status === 200).map((answer) => answer.path);
    assert.equal(new Set(downloads).size, downloads.length, JSON.stringify(server.sent));
  } finally {
    await page.closeContext();
    await server.close();
  }
});

// A site whose model is served: in full, or cut after 64 KB with the connection left open.
async function startStallingServer(root) {
  const site = await startServer({ root });
  const server = createServer((request, response) => {
    if (request.url.startsWith('/ocr/eng.traineddata.gz')) {
      response.writeHead(200, { 'Content-Length': statSync(join(root, 'ocr/eng.traineddata.gz')).size, 'Cache-Control': 'no-store' });
      response.write(Buffer.alloc(65536));
      return;
    }
    const upstream = httpRequest(new URL(request.url, site.url), { method: request.method, headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    request.pipe(upstream);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: async () => {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
      await site.close();
    },
  };
}

test('a load that cannot finish is one sentence for every batch waiting, and the next read tries again', slow, async () => {
  const cases = [
    // The page's module of the recognizer comes with the first read: here it was loaded before
    // the network went, as the page does when a read starts.
    { name: 'offline before the first read', reason: 'offline',
      arrange: async ({ server, page }) => {
        await page.evaluate(() => import('/reading/recognizer.mjs'));
        server.offline();
      },
      recover: ({ server }) => server.online() },
    { name: 'the model missing', reason: 'missing', change: (copy) => unlinkSync(join(copy, 'ocr/eng.traineddata.gz')) },
    { name: 'the model cut short', reason: 'damaged', change: (copy) => truncateSync(join(copy, 'ocr/eng.traineddata.gz'), 100000) },
    { name: 'the download stopping', reason: 'stalled', stalls: true, options: { stallSeconds: 1 } },
  ];
  for (const each of cases) {
    const copy = mkdtempSync(join(tmpdir(), 'nonogram-site-'));
    cpSync(siteDir, copy, { recursive: true });
    each.change?.(copy);
    const server = each.stalls ? await startStallingServer(copy) : await startServer({ root: copy });
    const page = await phonePage(browser);
    try {
      await openApp(page, server.url);
      await waitForOfflineCopy(page);
      await each.arrange?.({ server, page });
      // Two batches waiting on the one load, as objects and as bytes: both are told.
      const [one, two] = await Promise.all([recognizeInPage(page, batch().slice(0, 1), each.options),
                                            recognizeInPage(page, batch().slice(1, 2), each.options, { asBytes: true })]);
      for (const read of [one, two]) {
        assert.deepEqual(read.error, { name: 'RecognizerError', reason: each.reason, message: recognizerMessages[each.reason] }, each.name);
      }
      if (each.recover) {
        each.recover({ server });
        const retried = await recognizeInPage(page, batch().slice(0, 1), {}, { asBytes: true });
        assert.equal(retried.error, undefined, `${each.name}, then online: ${JSON.stringify(retried.error)}`);
        assert.equal(retried.answers[0].text.replace(/\s/g, ''), '3127');
      }
    } finally {
      await page.closeContext();
      await server.close();
      rmSync(copy, { recursive: true, force: true });
    }
  }
});
