// A colour puzzle in a real browser with a phone emulated: pasted on the size choice, it opens
// its colour grid with each clue number drawn in its colour; Go and Finish paint the cells in
// their colours. Writes the grid at 360 x 640 and 390 x 844. The page's first module has no colour
// grids: the first colour puzzle loads the one that has them, which starts from then on, and
// which an offline page that never had it cannot load.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  closeSite, frames, menuPage, openApp, openSite, phonePage, screenshot, siteDir, startServer, tap, textOf, typeInField,
  waitForOfflineCopy, waitForScreen,
} from './support.mjs';

const slow = { timeout: 240000 };
const red = 'rgb(228, 26, 28)';
const blue = 'rgb(55, 126, 184)';
const green = 'rgb(77, 175, 74)';

// The .non text of a picture of colour letters ('0' the background): red a, blue b, green c.
function colourNon(picture) {
  const clue = (line) => {
    const blocks = [];
    for (let i = 0; i < line.length;) {
      let end = i;
      while (end < line.length && line[end] === line[i]) ++end;
      if (line[i] !== '0') blocks.push(`${end - i}${line[i]}`);
      i = end;
    }
    return blocks.length === 0 ? '0' : blocks.join(',');
  };
  const columns = [...picture[0]].map((_, k) => clue(picture.map((row) => row[k]).join('')));
  return [`width ${picture[0].length}`, `height ${picture.length}`, 'color a #E41A1C', 'color b #377EB8',
    'color c #4DAF4A', 'rows', ...picture.map(clue), 'columns', ...columns, ''].join('\n');
}

const flower = [
  '000aaaa000', '00aaaaaa00', '00aabbaa00', '00aabbaa00', '000aaaa000',
  '00000c0000', '0cc00c00cc', '00cc0c0cc0', '000ccccc00', '00000c0000',
];

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

async function pasteOnSizeChoice(page, url, text) {
  await page.browserContext().overridePermissions(url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                            'clipboard-sanitized-write']);
  await tap(page, 'Other size');
  await waitForScreen(page, 'Size_choice');
  await page.evaluate((clip) => navigator.clipboard.writeText(clip), text);
  await tap(page, 'Paste puzzle');
}

// A new start of the page, then the 10 x 10 colour grid of three colours opened again from Other
// size, as a person comes back to the grid they pasted.
async function reopenColourGrid(page) {
  await page.reload();
  await waitForScreen(page, 'Menu_principal');
  await tap(page, 'Other size');
  await waitForScreen(page, 'Size_choice');
  await typeInField(page, 'Width', '10', { replace: true });
  await typeInField(page, 'Height', '10', { replace: true });
  await tap(page, 'Colours up');
  await frames(page);
  await tap(page, 'Open in colour');
  await waitForScreen(page, 'Couleur_X10');
}

async function pasted(text, viewport) {
  const page = await menuPage(browser, server, viewport);
  await pasteOnSizeChoice(page, server.url, text);
  return page;
}

// The page's modules the page has fetched since it was last loaded.
const fetchedModules = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((entry) => new URL(entry.name).pathname).filter((path) => /\/nonogram(_colour)?\.(js|wasm)$/.test(path)).sort());

const cellColour = (page, index) =>
  page.$eval(`[data-name="Image1 (${index})"]`, (cell) => getComputedStyle(cell).backgroundColor);

// The colours of a clue label's numbers as drawn, in order.
const numberColours = (page, name) =>
  page.$eval(`[data-name="${name}"]`, (label) => [...label.querySelectorAll('font')].map((font) =>
    `${font.textContent}:${getComputedStyle(font).color}`));

describe('a colour grid', () => {
  test('a pasted colour puzzle shows its numbers in their colours, and Go paints its cells', slow, async () => {
    for (const viewport of [{ width: 360, height: 640 }, { width: 390, height: 844 }]) {
      const page = await pasted(colourNon(flower), { ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await waitForScreen(page, 'Couleur_X10');
      assert.equal(await textOf(page, 'Row 3'), '2a.2b.2a');
      assert.deepEqual(await numberColours(page, 'Row 3'), [`2:${red}`, `2:${blue}`, `2:${red}`]);
      // Shown without the letters, a column's blocks a line each.
      assert.equal(await page.$eval('[data-name="Column 6"]', (label) => label.textContent), '2.\n2.\n1.\n5');
      await tap(page, 'Calculer');
      await frames(page);
      assert.equal(await cellColour(page, 3), red);
      assert.equal(await cellColour(page, 24), blue);
      assert.equal(await cellColour(page, 95), green);
      assert.equal(await cellColour(page, 0), 'rgb(255, 255, 255)');
      await screenshot(page, `phone_colour_${viewport.width}x${viewport.height}`);
      assert.deepEqual(page.errors, []);
      await page.closeContext();
    }
  });

  test('the palette row chooses the next colour, and Other size opens a colour grid', slow, async () => {
    const page = await menuPage(browser, server, { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true,
                                                   hasTouch: true });
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    await tap(page, 'Colours up');
    await frames(page);
    assert.equal(await textOf(page, 'Colours'), '3');
    assert.equal(await textOf(page, 'Open in colour'), 'Open in 3 colours');
    await screenshot(page, 'phone_colour_size_choice');
    await tap(page, 'Open in colour');
    await waitForScreen(page, 'Couleur_X20');
    const shown = (name) => page.$eval(`[data-name="${name}"]`, (button) => !button.hidden);
    assert.equal(await shown('Colour 3'), true);
    assert.equal(await shown('Colour 4'), false);
    assert.equal(await textOf(page, 'Colour 1'), '\u2713');
    await tap(page, 'Colour 3');
    await frames(page);
    assert.equal(await textOf(page, 'Colour 3'), '\u2713');
    assert.equal(await textOf(page, 'Colour 1'), '');
    await tap(page, 'Key 4');
    await frames(page);
    assert.equal(await textOf(page, 'Column 1'), '4c');
    assert.deepEqual(await numberColours(page, 'Column 1'), [`4:${green}`]);
    await screenshot(page, 'phone_colour_typed');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('a fresh visit hands its first colour puzzle to the module with colour grids, which then starts at once', slow,
       async () => {
    const page = await menuPage(browser, server);
    assert.deepEqual(await fetchedModules(page), ['/nonogram.js', '/nonogram.wasm']);
    // Every text the warning shows from here on.
    await page.evaluate(() => {
      window.warnings = [];
      new MutationObserver(() => {
        const text = document.querySelector('[data-name="Texte_avertissement"]')?.textContent;
        if (text && window.warnings.at(-1) !== text) window.warnings.push(text);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await pasteOnSizeChoice(page, server.url, colourNon(flower));
    await waitForScreen(page, 'Couleur_X10');
    assert.deepEqual(await page.evaluate(() => window.warnings), ['Loading colour puzzles…']);
    assert.deepEqual(await numberColours(page, 'Row 3'), [`2:${red}`, `2:${blue}`, `2:${red}`]);
    assert.deepEqual(await fetchedModules(page),
                     ['/nonogram.js', '/nonogram.wasm', '/nonogram_colour.js', '/nonogram_colour.wasm']);

    // The next start loads the colour module alone, and its grid opens as it was kept.
    await reopenColourGrid(page);
    assert.equal(await textOf(page, 'Row 3'), '2a.2b.2a');
    assert.deepEqual(await numberColours(page, 'Row 3'), [`2:${red}`, `2:${blue}`, `2:${red}`]);
    assert.deepEqual(await fetchedModules(page), ['/nonogram_colour.js', '/nonogram_colour.wasm']);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('offline before the first colour grid, a colour puzzle says it needs a download and changes nothing', slow,
       async () => {
    const own = await startServer({ root: siteDir });
    const page = await phonePage(browser);
    try {
      await page.evaluateOnNewDocument(() => localStorage.setItem('Demo', '1'));
      await openApp(page, own.url);
      await waitForOfflineCopy(page);
      own.offline();
      await pasteOnSizeChoice(page, own.url, colourNon(flower));
      await page.waitForFunction((sentence) => document.querySelector('[data-name="Texte_avertissement"]')
        .textContent === sentence, { timeout: 20000 },
                                 'Colour puzzles need a download once: connect to the internet and try again.');
      assert.equal(await page.$eval('[data-screen]', (element) => element.dataset.screen), 'Size_choice');
      assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).sort()), ['Demo']);
      // The first module goes on: a black-and-white grid opens.
      await typeInField(page, 'Width', '7', { replace: true });
      await typeInField(page, 'Height', '5', { replace: true });
      await tap(page, 'Open');
      await waitForScreen(page, 'Niveau_X7x5');
    } finally {
      await page.closeContext();
      await own.close();
    }
  });

  test('the module with colour grids is kept once loaded: offline, the next start runs it', slow, async () => {
    const own = await startServer({ root: siteDir });
    const page = await phonePage(browser);
    try {
      await page.evaluateOnNewDocument(() => localStorage.setItem('Demo', '1'));
      await openApp(page, own.url);
      await waitForOfflineCopy(page);
      await pasteOnSizeChoice(page, own.url, colourNon(flower));
      await waitForScreen(page, 'Couleur_X10');
      own.offline();
      await reopenColourGrid(page);
      assert.deepEqual(await numberColours(page, 'Row 3'), [`2:${red}`, `2:${blue}`, `2:${red}`]);
      assert.deepEqual(await fetchedModules(page), ['/nonogram_colour.js', '/nonogram_colour.wasm']);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeContext();
      await own.close();
    }
  });

  test('Finish searches in the worker and paints the only picture', slow, async () => {
    const page = await pasted(colourNon(['ab', 'ba']));
    await waitForScreen(page, 'Couleur_X2');
    await tap(page, 'Finish');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="Image1 (1)"]'))
      .backgroundColor === 'rgb(55, 126, 184)', { timeout: 20000 });
    assert.equal(await cellColour(page, 0), red);
    assert.equal(await textOf(page, 'Explanation'), 'This is the only picture that fits these clues.');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});
