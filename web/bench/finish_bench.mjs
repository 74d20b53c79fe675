// Measures Finish in the web app: from the tap on Finish to the painted frame with the picture and
// its sentence, on the 15 x 15 screen in headless chromium with the CPU throttled 4x, the search
// in its Web Worker. Random 15 x 15 pictures of 30 to 70 % filled (the seeds of assist_bench), and
// the 15 x 15 puzzles of a folder of .non files read as they are; then Hint pressed in a row on
// random 15 x 15 pictures, each press timed. Run after scripts/web.sh:
//   node web/bench/finish_bench.mjs [PUZZLE_FOLDER] [--seeds N]
//
// Chromium throttles the page's thread but not a worker's (it refuses Emulation.setCPUThrottlingRate
// on a worker target), so the tap-to-frame times above slow only the page. The search itself is
// measured apart, under the same throttle: each request the page sends its worker (taken on its way
// there) is run again on the page's thread by another instance of the same module, the functions
// the worker calls (search_worker.cpp), timed around the call. So are the searches of random grids
// of the larger sizes the screens take (20 x 20 to 30 x 30), which on a phone are the slow ones.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { closeSite, menuPage, openSite, readPuzzle, waitForScreen } from '../tests/support.mjs';
import { keptCluesValue, puzzleOfPicture, randomPicture } from '../tests/random_puzzles.mjs';

const throttle = 4;
const seedsAt = process.argv.indexOf('--seeds');
const seeds = seedsAt > 0 ? Number(process.argv[seedsAt + 1]) : 50;
const folder = process.argv.slice(2).find((argument, i, all) => !argument.startsWith('--') && all[i - 1] !== '--seeds');
const densities = [30, 40, 50, 60, 70];
const searching = 'Searching for the whole picture...';

const fixed = (value, digits = 1) => value.toFixed(digits);
const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];

function folderPuzzles() {
  if (!folder) return [];
  const found = [];
  for (const name of readdirSync(folder).filter((file) => file.endsWith('.non')).sort()) {
    try {
      const puzzle = readPuzzle(join(folder, name));
      if (puzzle.width === 15 && puzzle.height === 15) found.push({ name, puzzle });
    } catch {
      // not a puzzle the keypad screens take
    }
  }
  return found;
}

// The 15 x 15 screen opened from the menu with `puzzle`'s clues kept for it and no result, so that
// a search or a hint starts from nothing.
async function openWithClues(page, puzzle) {
  await page.evaluate((clues) => {
    localStorage.setItem('Indices_X15', clues);
    localStorage.removeItem('Saugarde_X15');
    localStorage.removeItem('Result_clues_X15');
  }, keptCluesValue(puzzle));
  await page.click('[data-name="X15"]');
  await waitForScreen(page, 'SampleScene');
}

// One Finish: the clues kept for the 15 x 15 screen (and no result, so the search starts from
// nothing), the screen opened from the menu, its search worker loaded as it is once the clues are
// typed, then the tap and the painted frame after the reply.
async function measureFinish(page, puzzle) {
  await openWithClues(page, puzzle);
  await page.evaluate(() => { window.benchRequests.length = 0; });
  await page.waitForFunction(() => document.documentElement.dataset.searchReady !== undefined, { timeout: 30000 });
  const result = await page.evaluate((searchingText) => new Promise((done) => {
    const label = document.querySelector('[data-name="Explanation"]');
    let start = 0;
    const watch = new MutationObserver(() => {
      if (label.textContent === '' || label.textContent === searchingText) return;
      watch.disconnect();
      const replied = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => done({ replied, painted: performance.now() - start,
                                                          said: label.textContent }), 0));
    });
    watch.observe(label, { childList: true, characterData: true, subtree: true });
    start = performance.now();
    document.querySelector('[data-name="Finish"]').click();
  }), searching);
  result.request = await page.evaluate(() => window.benchRequests[window.benchRequests.length - 1] || '');
  await page.click('[data-name="Menu"]');
  await waitForScreen(page, 'Menu_principal');
  return result;
}

// Takes every request the page sends a search worker, and loads another instance of the module
// on the page's own thread, warmed up as the worker warms its own.
async function prepareSearchOnPage(page) {
  await page.evaluate(async () => {
    window.benchRequests = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function postAndKeep(message, ...rest) {
      if (message && typeof message.request === 'string') window.benchRequests.push(message.request);
      return post.call(this, message, ...rest);
    };
    window.benchSearch = await window.createNonogramModule();
    window.benchSearch.ccall('nonogram_search_warm_up', null, [], []);
  });
}

// One search request run on the page's thread (throttled as the page is): its time and verdict.
async function searchOnPage(page, request) {
  return page.evaluate((text) => {
    const start = performance.now();
    const reply = window.benchSearch.ccall('nonogram_search', 'string', ['string'], [text]);
    const ms = performance.now() - start;
    const verdict = (reply.match(/\nverdict (\S+)/) || [])[1] || 'failed';
    return { ms, verdict };
  }, request);
}

// The request text the screens write (screens/search_job.cpp), for a puzzle's clue texts.
function requestText(puzzle, timeLimitMs) {
  return ['nonogram search request 1', `width ${puzzle.width}`, `height ${puzzle.height}`,
          ...puzzle.rows.map((clue) => `row ${clue}`), ...puzzle.columns.map((clue) => `column ${clue}`),
          `time_limit_ms ${timeLimitMs}`, 'solution_limit 2', ''].join('\n');
}

const timeLimitOf = (request) => Number((request.match(/\ntime_limit_ms (\d+)/) || [])[1] || 10000);

const searchSummary = (runs) => {
  const ms = runs.map((run) => run.ms);
  const counts = new Map();
  for (const run of runs) counts.set(run.verdict, (counts.get(run.verdict) || 0) + 1);
  return `median ${fixed(median(ms))} ms, 90th ${fixed(percentile(ms, 0.9))} ms, worst ${fixed(Math.max(...ms))} ms; ` +
         [...counts].map(([verdict, count]) => `${count} ${verdict}`).join(', ');
};

// Hint pressed until the grid is settled or only a guess goes further, on the screen of a
// puzzle's clues: each press as the operation with the style and layout it causes.
async function measureHints(page, puzzle) {
  await openWithClues(page, puzzle);
  const result = await page.evaluate(async () => {
    const label = document.querySelector('[data-name="Explanation"]');
    const presses = [];
    const said = [];
    for (let press = 0; press < 225; ++press) {
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      const start = performance.now();
      document.querySelector('[data-name="Hint"]').click();
      void document.body.offsetHeight;
      presses.push(performance.now() - start);
      said.push(label.textContent);
      // The sentences that end a row of hints (screens/messages.h).
      if (['Every cell is settled.', 'Only a guess goes further', 'No step was found in time',
           'These clues contradict'].some((end) => label.textContent.startsWith(end))) break;
    }
    return { presses, said };
  });
  await page.click('[data-name="Menu"]');
  await waitForScreen(page, 'Menu_principal');
  return result;
}

const { browser, server } = await openSite();
try {
  const page = await menuPage(browser, server);
  await page.waitForFunction(() => document.documentElement.dataset.prepared !== undefined, { timeout: 30000 });
  await prepareSearchOnPage(page);
  await page.emulateCPUThrottling(throttle);
  console.log(`Finish in the web app, chromium ${await browser.version()}, CPU throttled ${throttle}x: ` +
              'tap to the painted frame (the reply alone)');

  const verdicts = (list) => {
    const counts = new Map();
    for (const run of list) {
      const said = run.said.split(':')[0].split('.')[0];
      counts.set(said, (counts.get(said) || 0) + 1);
    }
    return [...counts].map(([said, count]) => `${count} "${said}"`).join(', ');
  };
  let timeLimit = 10000;
  for (const density of densities) {
    const runs = [];
    for (let seed = 1; seed <= seeds; ++seed) {
      runs.push(await measureFinish(page, puzzleOfPicture(randomPicture(15, 15, density / 100, seed))));
    }
    const painted = runs.map((run) => run.painted);
    const worst = painted.indexOf(Math.max(...painted));
    console.log(`  random 15 x 15, ${density} %, ${seeds} puzzles: median ${fixed(median(painted))} ms, ` +
                `90th ${fixed(percentile(painted, 0.9))} ms, worst ${fixed(painted[worst])} ms (seed ${worst + 1}) ` +
                `(reply ${fixed(median(runs.map((run) => run.replied)))} ms median); ${verdicts(runs)}`);
    const searched = [];
    for (const run of runs.filter((each) => each.request)) searched.push(await searchOnPage(page, run.request));
    if (searched.length > 0) console.log(`    the same searches on the throttled page thread: ${searchSummary(searched)}`);
    timeLimit = timeLimitOf(runs.find((each) => each.request)?.request || '');
  }
  console.log(`The search alone on the throttled page thread, random grids the screens take, ` +
              `${Math.min(seeds, 10)} each, its time limit ${timeLimit} ms:`);
  for (const side of [20, 25, 30]) {
    for (const density of [40, 50]) {
      const searched = [];
      for (let seed = 1; seed <= Math.min(seeds, 10); ++seed) {
        const puzzle = puzzleOfPicture(randomPicture(side, side, density / 100, seed));
        searched.push(await searchOnPage(page, requestText(puzzle, timeLimit)));
      }
      console.log(`  random ${side} x ${side}, ${density} %: ${searchSummary(searched)}`);
    }
  }
  for (const { name, puzzle } of folderPuzzles()) {
    const runs = [];
    for (let run = 0; run < 7; ++run) runs.push(await measureFinish(page, puzzle));
    const painted = runs.map((run) => run.painted);
    console.log(`  ${name}: median of 7 ${fixed(median(painted))} ms, worst ${fixed(Math.max(...painted))} ms ` +
                `(reply ${fixed(median(runs.map((run) => run.replied)))} ms); "${runs[0].said}"`);
  }
  const presses = [];
  const endings = new Map();
  let timedOut = 0;
  for (let seed = 1; seed <= Math.min(seeds, 10); ++seed) {
    const run = await measureHints(page, puzzleOfPicture(randomPicture(15, 15, 0.5, seed)));
    presses.push(...run.presses);
    timedOut += run.said.filter((text) => text.startsWith('No step was found in time')).length;
    const last = run.said[run.said.length - 1];
    endings.set(last, (endings.get(last) || 0) + 1);
  }
  console.log(`Hint on random 15 x 15 of 50 %, ${presses.length} presses on ${Math.min(seeds, 10)} puzzles: median ` +
              `${fixed(median(presses), 2)} ms, 90th ${fixed(percentile(presses, 0.9), 2)} ms, worst ` +
              `${fixed(Math.max(...presses), 2)} ms; ${timedOut} gave up at the time limit; last said: ` +
              `${[...endings].map(([text, count]) => `${count} "${text}"`).join(', ')}`);
  await page.closeContext();
} finally {
  await closeSite({ browser, server });
}
