// Times the character recognizer in headless chromium: the download and start of Tesseract, and
// milliseconds per recognition call on clue crops (rows of numbers, column stacks, drawn by
// ImageMagick in DejaVu Sans at 10 to 24 px), in its worker and, since the CPU throttle of a
// page does not reach a worker, on a page's main thread too, at full speed and slowed 4x. Also
// how much the module's memory grows over many calls. Run after scripts/web.sh:
//   node web/bench/ocr_bench.mjs
import { launchBrowser, siteDir, startServer } from '../tests/support.mjs';
import { pictureFolder, textCrop } from '../tests/ocr_support.mjs';

const repetitions = 5;
const fixed = (value, digits = 1) => value.toFixed(digits);

// The same crops every run: a small linear congruential generator picks the numbers.
function clueCrops(pictures) {
  let seed = 12345;
  const next = (below) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % below;
  };
  const number = () => (next(10) < 6 ? 1 + next(9) : 10 + next(21));
  const crops = [];
  for (const pointSize of [10, 12, 14, 16, 20, 24]) {
    for (let i = 0; i < 4; ++i) {
      const numbers = Array.from({ length: 1 + next(5) }, number);
      crops.push({ mode: 'SingleLine', numbers, crop: textCrop(pictures, numbers.join(' '), { pointSize, name: `row-${pointSize}-${i}` }) });
    }
    for (let i = 0; i < 2; ++i) {
      const numbers = Array.from({ length: 1 + next(4) }, number);
      crops.push({ mode: 'Block', numbers, crop: textCrop(pictures, numbers.join('\n'), { pointSize, name: `column-${pointSize}-${i}` }) });
    }
  }
  return crops.map((each, id) => ({ id, mode: each.mode, whitelist: '0123456789', crop: each.crop, numbers: each.numbers }));
}

// In the page: the worker's figures (load, then `repetitions` batches of every crop).
async function inWorker(page, requests) {
  return page.evaluate(async (batch, times) => {
    const { createRecognizer } = await import('/reading/recognizer.mjs');
    const codec = globalThis.nonogramRecognitionCodec;
    const recognizer = createRecognizer();
    const started = performance.now();
    const { core } = await recognizer.load();
    const loadMs = performance.now() - started;
    const bytes = codec.encodeRequests(batch.map((request) => ({ ...request, crop: { ...request.crop, pixels: new Uint8Array(request.crop.pixels) } })));
    const answers = codec.decodeAnswers(await recognizer.recognizeBytes(bytes));
    const wall = [];
    for (let i = 0; i < times; ++i) {
      const start = performance.now();
      await recognizer.recognizeBytes(bytes);
      wall.push((performance.now() - start) / batch.length);
    }
    recognizer.close();
    return { core, loadMs, perCall: wall, answers };
  }, requests, repetitions);
}

// In the page: the same engine on the page's own thread, and the module's memory over many calls.
async function onMainThread(page, requests, memoryRounds) {
  return page.evaluate(async (batch, times, rounds) => {
    await new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = '/reading/tesseract_engine.js';
      script.onload = resolve;
      script.onerror = reject;
      document.head.append(script);
    });
    const started = performance.now();
    const engine = await globalThis.nonogramTesseractEngine.load({ siteRoot: new URL('/', location.href) });
    const loadMs = performance.now() - started;
    const crops = batch.map((request) => ({ ...request, crop: { ...request.crop, pixels: new Uint8Array(request.crop.pixels) } }));
    engine.recognize(crops);
    const perCall = [];
    for (let i = 0; i < times; ++i) {
      const start = performance.now();
      engine.recognize(crops);
      perCall.push((performance.now() - start) / crops.length);
    }
    const memoryBefore = engine.memory.buffer.byteLength;
    for (let i = 0; i < rounds; ++i) engine.recognize(crops);
    return { loadMs, perCall, memoryBefore, memoryAfter: engine.memory.buffer.byteLength, calls: rounds * crops.length };
  }, requests, repetitions, memoryRounds);
}

async function throttledPage(browser, server, rate) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(server.url);
  return { page, close: () => context.close() };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const pictures = pictureFolder();
const server = await startServer({ root: siteDir });
const browser = await launchBrowser();
try {
  const crops = clueCrops(pictures);
  const requests = crops.map(({ numbers, ...request }) => request);

  for (const rate of [1, 4]) {
    const { page, close } = await throttledPage(browser, server, rate);
    const sentBefore = server.sent.length;
    const worker = await inWorker(page, requests);
    const right = worker.answers.filter((answer, i) => answer.text.replace(/\s/g, '') === crops[i].numbers.join('')).length;
    const downloaded = server.sent.slice(sentBefore).filter((answer) => answer.path.startsWith('/ocr/'))
      .reduce((sum, answer) => sum + answer.bytes, 0);
    console.log(`worker, page throttled ${rate}x: ${worker.core}, download ${fixed(downloaded / 1024, 0)} KB gzipped, ` +
                `load and start ${fixed(worker.loadMs, 0)} ms, ${fixed(median(worker.perCall), 2)} ms per call ` +
                `(${requests.length} crops, median of ${repetitions} batches); digits right in ${right} of ${requests.length}`);
    await close();
  }
  for (const rate of [1, 4]) {
    const { page, close } = await throttledPage(browser, server, rate);
    const main = await onMainThread(page, requests, rate === 1 ? 20 : 0);
    console.log(`main thread, CPU throttled ${rate}x: load and start ${fixed(main.loadMs, 0)} ms, ` +
                `${fixed(median(main.perCall), 2)} ms per call`);
    if (main.calls > 0) {
      console.log(`  module memory ${fixed(main.memoryBefore / 1048576)} MB, after ${main.calls} more calls ` +
                  `${fixed(main.memoryAfter / 1048576)} MB`);
    }
    await close();
  }
} finally {
  await browser.close();
  await server.close();
  pictures.remove();
}
