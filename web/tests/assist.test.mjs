// Finish, Cancel, Hint and Why in a real browser with a phone emulated, by real taps: the search
// in its Web Worker paints the only picture and saves it, outlines the cells another picture has
// the other way, leaves the page answering taps and timers while it runs and ends at Cancel; a
// hint settles one step and says why; Why explains a tapped cell.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';
import {
  closeSite, openSite, cellColors, isShown, menuPage, nativeSolve, openApp, openGrid, phonePage, readPuzzle, root,
  screenshot, tap, textOf, typeOnKeypad, waitForScreen,
} from './support.mjs';
import { keptCluesKey, keptCluesValue, puzzleOfPicture, randomPicture } from './random_puzzles.mjs';

const data = (name) => join(root, 'tests/data', name);

// The sentences of the screens (screens/messages.h).
const searching = 'Searching for the whole picture...';
const unique = 'This is the only picture that fits these clues.';
const multiple =
  'More than one picture fits these clues: the outlined cells differ in another. A mistyped clue is the usual cause.';
const cancelled = 'The search was cancelled: the cells known so far are shown.';
const timedOut = 'The search stopped at its time limit: the cells known so far are shown.';
const whyPrompt = 'Tap a black or white cell to see what settled it.';
// What Finish says when its worker could not run the search (web/web_bindings.h).
const searchFailed = 'The search could not run in this browser.';
// The outline colours (screens/solve_assistant.h) as computed styles give them.
const differsMark = 'rgb(230, 0, 230)';
const settledMark = 'rgb(255, 128, 0)';

// Each test well within what a loaded machine needs; a hang fails it instead of the run.
const slow = { timeout: 240000 };

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

// A page on the menu whose grid of `puzzle`'s size keeps its clues, as if typed before.
async function pageWithClues(puzzle) {
  const page = await menuPage(browser, server);
  await page.evaluate((key, value) => localStorage.setItem(key, value), keptCluesKey(puzzle.width, puzzle.height),
                      keptCluesValue(puzzle));
  return page;
}

// The colour of a cell's outline, or '' for none.
async function outline(page, cell) {
  return page.$eval(`[data-name="Image1 (${cell})"]`, (element) => {
    const shadow = getComputedStyle(element).boxShadow;
    return shadow === 'none' ? '' : (/rgba?\([^)]*\)/.exec(shadow) || [''])[0];
  });
}

async function waitForExplanation(page, accept, timeout = 20000) {
  await page.waitForFunction((texts) => {
    const label = document.querySelector('[data-name="Explanation"]');
    return label !== null && texts.includes(label.textContent);
  }, { timeout, polling: 20 }, accept);
}

test('Finish by taps paints the only picture, says so and saves it under the size\'s key', slow, async () => {
  const picture = randomPicture(8, 8, 0.5, 40);
  const page = await menuPage(browser, server);
  try {
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    assert.equal(await isShown(page, 'Cancel'), false);
    await typeOnKeypad(page, puzzleOfPicture(picture));
    await tap(page, 'Finish');
    await waitForExplanation(page, [unique]);
    assert.equal(await cellColors(page, 8), picture.join(''));
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X8')), picture.join(''));
    assert.equal(await isShown(page, 'Finish'), true);
    assert.equal(await isShown(page, 'Cancel'), false);
    await screenshot(page, 'finish_8x8');

    // The next visit shows it again.
    await tap(page, 'Menu');
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    assert.equal(await cellColors(page, 8), picture.join(''));
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('Finish on several pictures outlines the cells that differ in another', slow, async () => {
  const sail = ['1110000', '1100000', '1000000', '0000000', '0000100', '0000010'];
  const page = await pageWithClues(puzzleOfPicture(sail));
  try {
    await openGrid(page, 7, 6, 'Niveau_X7x6');
    await tap(page, 'Finish');
    await waitForExplanation(page, [multiple]);
    for (const cell of [32, 33, 39, 40]) assert.equal(await outline(page, cell), differsMark, `cell ${cell}`);
    assert.equal(await outline(page, 0), '', 'the staircase is the same in both');
    const painted = await cellColors(page, 7, 6);
    assert.equal(painted.slice(0, 28), sail.slice(0, 4).join(''));
    assert.match(painted, /^[01]+$/);
    // Kept with the cells that differ open: a reload does not take the guess for the answer.
    const kept = [...painted].map((cell, index) => ([32, 33, 39, 40].includes(index) ? '5' : cell)).join('');
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X7x6')), kept);
    await screenshot(page, 'finish_several_7x6');

    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    await openGrid(page, 7, 6, 'Niveau_X7x6');
    assert.equal(await cellColors(page, 7, 6), kept);
    for (const cell of [32, 33, 39, 40]) assert.equal(await outline(page, cell), differsMark, `cell ${cell} after a reload`);
    assert.equal(await textOf(page, 'Explanation'), multiple);
    await screenshot(page, 'finish_several_7x6_reloaded');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('Hint by taps settles one line and says why; hints in a row reach the picture', slow, async () => {
  const puzzle = readPuzzle(data('arrow_8.non'));
  const page = await pageWithClues(puzzle);
  try {
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    await tap(page, 'Hint');
    assert.equal(await textOf(page, 'Explanation'), 'Row 4 (8): cells 1 to 8 are filled in every arrangement.');
    assert.equal(await cellColors(page, 8), `${'5'.repeat(24)}11111111${'5'.repeat(32)}`);
    assert.equal(await outline(page, 24), settledMark);
    assert.equal(await outline(page, 0), '');
    await screenshot(page, 'hint_8x8');
    const picture = nativeSolve(data('arrow_8.non')).result;
    for (let hint = 0; hint < 64 && (await cellColors(page, 8)) !== picture; ++hint) await tap(page, 'Hint');
    assert.equal(await cellColors(page, 8), picture);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

test('Why: after Go a tapped cell shows the deduction that settled it', slow, async () => {
  const puzzle = readPuzzle(data('arrow_8.non'));
  const page = await pageWithClues(puzzle);
  try {
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    await tap(page, 'Calculer');
    await tap(page, 'Why');
    assert.equal(await textOf(page, 'Why'), 'Done');
    assert.equal(await page.$eval('[data-name="Why"]', (button) => button.getAttribute('aria-pressed')), 'true');
    assert.equal(await textOf(page, 'Explanation'), whyPrompt);
    await tap(page, 'Image1 (27)'); // row 4, column 4
    const sentence = await textOf(page, 'Explanation');
    assert.ok(sentence.startsWith('Row 4 (') || sentence.startsWith('Column 4 ('), sentence);
    assert.equal(await outline(page, 27), settledMark);
    await screenshot(page, 'why_8x8');
    await tap(page, 'Why');
    assert.equal(await textOf(page, 'Why'), 'Why');
    assert.equal(await textOf(page, 'Explanation'), '');
    // With Why off a tap on a cell explains nothing.
    await tap(page, 'Image1 (27)');
    assert.equal(await textOf(page, 'Explanation'), '');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

// A random 30 x 30 of 40 % that the search does not settle within seconds: while it runs the page
// keeps its timers and frames and answers a tap, Cancel ends it at once with the cells known, and
// the next search, in a fresh worker, runs to the time limit.
test('the page stays responsive during a long search; Cancel and the time limit end it', slow, async () => {
  const picture = randomPicture(30, 30, 0.4, 8);
  const page = await pageWithClues(puzzleOfPicture(picture));
  try {
    await openGrid(page, 30, 30, 'Niveau_X30');
    await tap(page, 'Finish');
    assert.equal(await isShown(page, 'Cancel'), true);
    assert.equal(await isShown(page, 'Finish'), false);
    assert.equal(await textOf(page, 'Explanation'), searching);
    assert.ok(await page.$eval('[data-name="Cancel"]', (button) => button.scrollWidth <= button.clientWidth),
              'Cancel is read whole');

    // A second of the search: a timer of 10 ms and the animation frames on the page's thread.
    const beat = await page.evaluate(() => new Promise((done) => {
      const start = performance.now();
      let last = start;
      let longestGap = 0;
      let ticks = 0;
      let frameCount = 0;
      const frame = () => {
        ++frameCount;
        if (performance.now() - start < 1000) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      const timer = setInterval(() => {
        const now = performance.now();
        longestGap = Math.max(longestGap, now - last);
        last = now;
        ++ticks;
        if (now - start >= 1000) {
          clearInterval(timer);
          done({ ticks, longestGap, frameCount });
        }
      }, 10);
    }));
    assert.ok(beat.ticks >= 20, `${beat.ticks} ticks`);
    assert.ok(beat.longestGap < 250, `the page's thread was held up ${beat.longestGap} ms`);
    assert.ok(beat.frameCount >= 5, `${beat.frameCount} frames`);
    // A tap answers: the grid zooms in while the search goes on.
    await tap(page, 'Zoom in');
    assert.equal(await page.$eval('[data-name="Zoom out"]', (button) => button.disabled), false);
    assert.equal(await isShown(page, 'Cancel'), true, 'the search is still running');
    await screenshot(page, 'finish_searching_30x30');

    const cancelledAt = Date.now();
    await tap(page, 'Cancel');
    await waitForExplanation(page, [cancelled], 2000);
    assert.ok(Date.now() - cancelledAt < 1000, `Cancel took ${Date.now() - cancelledAt} ms`);
    assert.equal(await isShown(page, 'Finish'), true);
    const painted = await cellColors(page, 30);
    const expected = picture.join('');
    assert.match(painted, /^[015]+$/, 'every cell painted: known or yellow');
    for (let i = 0; i < painted.length; ++i) {
      assert.ok(painted[i] === '5' || painted[i] === expected[i], `cell ${i} is known wrong`);
    }
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X30')), painted);

    // The time limit: the search stops by itself and says so.
    await tap(page, 'Finish');
    assert.equal(await textOf(page, 'Explanation'), searching);
    await waitForExplanation(page, [timedOut], 15000);
    assert.equal(await isShown(page, 'Finish'), true);
    const known = await cellColors(page, 30);
    for (let i = 0; i < known.length; ++i) {
      assert.ok(known[i] === '5' || known[i] === expected[i], `cell ${i} is known wrong`);
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeContext();
  }
});

// A worker whose script does not load (a site opened offline before it was kept): Finish says so
// and the screen goes on; the page does not fetch the script again and again.
test('a search worker that cannot load: Finish says the search could not run, and Go still works', slow, async () => {
  const puzzle = readPuzzle(data('arrow_8.non'));
  const page = await phonePage(browser);
  const fetched = [];
  page.on('request', (request) => {
    if (request.url().includes('no_such_worker')) fetched.push(request.url());
  });
  await page.evaluateOnNewDocument(() => {
    const RealWorker = window.Worker;
    window.Worker = function MissingWorker() {
      return new RealWorker('no_such_worker.js');
    };
  });
  try {
    await openApp(page, server.url);
    await page.evaluate((key, value) => {
      localStorage.setItem('Demo', '1');
      localStorage.setItem(key, value);
    }, keptCluesKey(8, 8), keptCluesValue(puzzle));
    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    await tap(page, 'Finish');
    await waitForExplanation(page, [searchFailed]);
    assert.equal(await isShown(page, 'Finish'), true);
    assert.equal(await isShown(page, 'Cancel'), false);
    await new Promise((done) => setTimeout(done, 1000));
    assert.ok(fetched.length <= 2, `the missing script was asked for ${fetched.length} times`);
    await tap(page, 'Calculer');
    assert.equal(await cellColors(page, 8), nativeSolve(data('arrow_8.non')).result);
    assert.ok(page.errors.some((error) => error.includes('the search worker failed')), page.errors.join('\n'));
  } finally {
    await page.closeContext();
  }
});
