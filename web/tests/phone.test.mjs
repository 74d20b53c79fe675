// The keypad screens and the tutorial on phones of 320, 360 and 390 px in a real browser: a large
// grid zoomed until its cells can be tapped keeps every shown cell's row and column clue on screen
// at a readable size, a tap between two of a small grid's cells explains one, the printed grid is
// readable or gives way, and every tutorial instruction is read whole. Each case writes its
// pictures into build/web-screenshots (phone_<width>_...) and reports the sizes it measured.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  closeSite, frames, menuPage, openApp, openGrid, openSite, phone, phonePage, screenshot, tap, textOf, waitForScreen,
} from './support.mjs';
import { keptCluesKey, keptCluesValue, puzzleOfPicture } from './random_puzzles.mjs';

// The least size of a clue digit on a grid whose cells are large enough to tap, and that size.
const readableFont = 11;
const tappablePitch = 24;
const whyPrompt = 'Tap a black or white cell to see what settled it.';

const phones = [{ width: 320, height: 568 }, { width: 360, height: 640 }, { width: 390, height: 844 }];
const slow = { timeout: 240000 };

// A heart with a hole over stripes that line logic cannot place (the app tests' heart_30).
const heart30 = [
  '000011111111110011111111110000', '000111111111111111111111111000', '001111111111111111111111111100',
  '001111111111111111111111111100', '001111111111111111111111111100', '011111111111111111111111111110',
  '011111111111111111111111111110', '011111110001111111111111111110', '011111100000111111111111111110',
  '001111100000111111111111111100', '001111100000111111111111111100', '001111110001111111111111111100',
  '000111111111111111111111111000', '000111111111111111111111111000', '000011111111111111111111110000',
  '000011111111111111111111110000', '000001111111111111111111100000', '000000111111111111111111000000',
  '000000011111111111111110000000', '000000001111111111111100000000', '000000000111111111111000000000',
  '000000000011111111110000000000', '000000000001111111100000000000', '000000000000011110000000000000',
  '000000000000001100000000000000', '000000000000000000000000000000', '000011000011000011000011000011',
  '000110000110000110000110000110', '001100001100001100001100001100', '011000011000011000011000011000',
];
// A sailing boat over waves of different lengths, two-digit clues among them (the app tests' boat_15).
const boat15 = [
  '000000010000000', '000000011000000', '000000011100000', '000000011110000', '000000011111000',
  '000000011111100', '000000010000000', '000000010000000', '111111111111111', '011111111111110',
  '001111111111100', '000111111111000', '000000000000000', '111100011100011', '001111100011111',
];

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

// A page on the menu whose grid of `picture` keeps the picture's clues, as if typed before.
async function pageWithClues(viewport, picture) {
  const page = await menuPage(browser, server, viewport);
  const puzzle = puzzleOfPicture(picture);
  await page.evaluate((key, value) => localStorage.setItem(key, value), keptCluesKey(puzzle.width, puzzle.height),
                      keptCluesValue(puzzle));
  return page;
}

async function rect(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
}

const pitchOf = async (page) => (await rect(page, 'Image1 (1)')).x - (await rect(page, 'Image1 (0)')).x;

// The sizes a user reads: a cell, the smallest clue digits in view, the printed grid's digits.
function measured(page, columns, rows) {
  return page.evaluate((width, height) => {
    const board = document.querySelector('.board').getBoundingClientRect();
    let smallest = Infinity;
    for (const label of document.querySelectorAll('.clue')) {
      const box = label.getBoundingClientRect();
      if (box.right < board.left || box.left > board.right || box.bottom < board.top || box.top > board.bottom) continue;
      smallest = Math.min(smallest, parseFloat(getComputedStyle(label).fontSize));
    }
    const results = document.querySelector('[data-name="Resultats"]');
    const printed = results.getClientRects().length > 0 ? parseFloat(getComputedStyle(results).fontSize) : 0;
    const cell = document.querySelector('[data-name="Image1 (0)"]').getBoundingClientRect().width;
    return { cell, clue: smallest, printed, columns: width, rows: height };
  }, columns, rows);
}

// Every cell shown clear of the clue areas whose row's or column's clue text is not whole in the
// board's view or under the readable size, and how many cells are shown so.
function shownCellFaults(page, columns, rows, smallest) {
  return page.evaluate((width, height, least) => {
    const board = document.querySelector('.board');
    const view = board.getBoundingClientRect();
    const left = view.left + board.clientLeft;
    const top = view.top + board.clientTop;
    const right = left + board.clientWidth;
    const bottom = top + board.clientHeight;
    const box = (name) => document.querySelector(`[data-name="${name}"]`).getBoundingClientRect();
    const whole = (b) => b.left >= left - 0.5 && b.top >= top - 0.5 && b.right <= right + 0.5 && b.bottom <= bottom + 0.5;
    // What covers the cells at a point: a clue label or a focus mark drawn over them.
    const clear = (b) => {
      const atCentre = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      return atCentre !== null && atCentre.classList.contains('cell');
    };
    const faults = new Set();
    let shown = 0;
    for (let row = 0; row < height; ++row) {
      for (let column = 0; column < width; ++column) {
        const cell = box(`Image1 (${row * width + column})`);
        if (!whole(cell) || !clear(cell)) continue;
        ++shown;
        for (const name of [`Row ${row + 1}`, `Column ${column + 1}`]) {
          // What a reader reads: the label's text, wherever its box ends.
          const label = document.querySelector(`[data-name="${name}"]`);
          const text = document.createRange();
          text.selectNodeContents(label);
          if (!whole(text.getBoundingClientRect())) faults.add(`${name} out of view`);
          else if (parseFloat(getComputedStyle(label).fontSize) < least) faults.add(`${name} under ${least} px`);
        }
      }
    }
    return { shown, faults: [...faults] };
  }, columns, rows, smallest);
}

describe('large grids on a phone', () => {
  for (const size of phones) {
    const at = `${size.width}x${size.height}`;
    test(`at ${at}, a 30 x 30 zoomed until its cells can be tapped keeps every shown cell's clues in view`, slow, async (t) => {
      const page = await pageWithClues({ ...phone.viewport, ...size }, heart30);
      try {
        await openGrid(page, 30, 30, 'Niveau_X30');
        await tap(page, 'Calculer');
        await frames(page, 2);
        await screenshot(page, `phone_${at}_30x30_solved`);
        t.diagnostic(`fitted ${JSON.stringify(await measured(page, 30, 30))}`);
        for (let i = 0; i < 20 && await pitchOf(page) < tappablePitch; ++i) await tap(page, 'Zoom in');
        assert.ok(await pitchOf(page) >= tappablePitch);
        // From Column 1, back through the rows from the last: row 16.
        for (let k = 0; k < 15; ++k) await tap(page, 'Key previous');
        assert.equal(await textOf(page, 'Texte_focus'), 'Row 16:');
        await frames(page, 2);
        await screenshot(page, `phone_${at}_30x30_tappable_row16`);
        t.diagnostic(`tappable ${JSON.stringify(await measured(page, 30, 30))}`);
        const onRow = await shownCellFaults(page, 30, 30, readableFont);
        assert.deepEqual(onRow.faults, [], 'row 16');
        assert.ok(onRow.shown >= 25, `${onRow.shown} cells shown clear of the clues`);
        await tap(page, 'Column 16');
        assert.equal(await textOf(page, 'Texte_focus'), 'Column 16:');
        await frames(page, 2);
        const onColumn = await shownCellFaults(page, 30, 30, readableFont);
        assert.deepEqual(onColumn.faults, [], 'column 16');
        assert.ok(onColumn.shown >= 25, `${onColumn.shown} cells shown clear of the clues`);
        await screenshot(page, `phone_${at}_30x30_tappable_column16`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeContext();
      }
    });

    test(`at ${at}, the 15 x 15 solved, and Why on a tap between two cells explains one`, slow, async (t) => {
      const page = await pageWithClues({ ...phone.viewport, ...size }, boat15);
      try {
        await tap(page, 'X15');
        await waitForScreen(page, 'SampleScene');
        await tap(page, 'Calculer');
        await frames(page, 2);
        await screenshot(page, `phone_${at}_15x15_solved`);
        t.diagnostic(`fitted ${JSON.stringify(await measured(page, 15, 15))}`);
        await tap(page, 'Why');
        assert.equal(await textOf(page, 'Explanation'), whyPrompt);
        // On the grid line right of the cell at row 8, column 7, a third of a pitch below its top.
        const cell = await rect(page, 'Image1 (111)');
        await page.touchscreen.tap(Math.ceil(cell.x + cell.width), cell.y + cell.height / 3);
        await frames(page, 2);
        await screenshot(page, `phone_${at}_15x15_why`);
        assert.notEqual(await textOf(page, 'Explanation'), whyPrompt, 'a tap between two cells explains neither');
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeContext();
      }
    });
  }
});

describe('the tutorial on a phone', () => {
  // Whether the guidance shows all of its text at 12 px at least, or else scrolls and says so.
  const guidanceFaults = (page) => page.evaluate(() => {
    const found = [];
    for (const box of document.querySelectorAll('.guidance')) {
      if (box.getClientRects().length === 0) continue;
      const text = box.matches('p') ? box : box.querySelector('p');
      const font = parseFloat(getComputedStyle(text).fontSize);
      if (font < 12) found.push(`${box.dataset.name} at ${font} px`);
      if (box.scrollHeight <= box.clientHeight + 1) continue;
      const sign = box.parentElement.querySelector('.scroll-sign');
      if (!sign || sign.getClientRects().length === 0) {
        found.push(`${box.dataset.name} shows ${box.clientHeight} of its ${box.scrollHeight} px with no sign that it scrolls`);
      }
    }
    return found;
  });

  // A window shorter than any phone's (a split screen): there the first instruction scrolls.
  const short = { width: 320, height: 480 };
  for (const size of [...phones, short]) {
    const at = `${size.width}x${size.height}`;
    test(`at ${at} every instruction fits or visibly scrolls`, slow, async () => {
      const page = await phonePage(browser, { ...phone.viewport, ...size });
      try {
        await openApp(page, server.url);
        await waitForScreen(page, 'Demo');
        await frames(page, 2);
        await screenshot(page, `phone_${at}_tutorial_step1`);
        assert.deepEqual(await guidanceFaults(page), [], 'step 1');
        if (size === short) {
          const scrolls = await page.$eval('[data-name="Step1"]', (box) => box.scrollHeight > box.clientHeight + 1);
          assert.ok(scrolls, 'the first instruction scrolls in a short window');
          const next = await page.$eval('[data-name="Next"]', (button) => button.getBoundingClientRect().bottom);
          assert.ok(next <= size.height, 'the buttons below stay in the window');
          // Scrolled to its end, the sign goes.
          await page.$eval('[data-name="Step1"]', (box) => { box.scrollTop = box.scrollHeight; });
          await frames(page, 2);
          assert.equal(await page.$eval('.scroll-sign', (sign) => sign.hidden), true);
        }
        await tap(page, 'Example');
        await tap(page, 'Next');
        await frames(page, 2);
        assert.deepEqual(await guidanceFaults(page), [], 'step 2');
        await tap(page, 'Calculer');
        await frames(page, 2);
        assert.deepEqual(await guidanceFaults(page), [], 'the colour key');
        await screenshot(page, `phone_${at}_tutorial_solved`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeContext();
      }
    });
  }
});
