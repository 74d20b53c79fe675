// The web app in a real browser with a phone emulated: the real screens behind the page's DOM,
// real localStorage, the combination files made at start, checked against the native solver.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { join } from 'node:path';
import {
  closeSite, openSite, cellColors, frames, isEnabled, isShown, menuPage, missingObjects, nativeSolve, openApp, openGrid,
  phone, phonePage, readPuzzle, root, screenshot, shownScreen, tap, textOf, typeInField,
  typeOnKeypad, unboundOperations, waitForScreen,
} from './support.mjs';

const data = (name) => join(root, 'tests/data', name);
const step2 = "Step 2:\n\nClick on 'Go' button and the result will appear.";

// Each test well within what a loaded machine needs; a hang fails it instead of the run.
const slow = { timeout: 180000 };

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

// A page whose tutorial is finished, on the main menu.
const openMenu = (viewport) => menuPage(browser, server, viewport);

describe('tutorial', () => {
  test('a first visit lands in the tutorial, whose steps go as in the Qt app', slow, async () => {
    const page = await phonePage(browser);
    await openApp(page, server.url);
    assert.equal(await shownScreen(page), 'Demo');
    assert.deepEqual(await missingObjects(page, 'Demo'), []);
    assert.equal(await isEnabled(page, 'Calculer'), false);
    assert.equal(await isEnabled(page, 'Menu_principal'), false);
    assert.equal(await isEnabled(page, 'Next'), true);
    assert.match(await textOf(page, 'Texte_step'), /^Step 1:/);
    assert.equal(await isShown(page, 'Colour key'), false);
    await screenshot(page, 'tutorial_step1');

    // Back does nothing on the tutorial.
    await page.evaluate(() => history.back());
    await frames(page, 5);
    assert.equal(await shownScreen(page), 'Demo');

    await tap(page, 'Next');
    assert.equal(await textOf(page, 'Texte_step'), step2);
    assert.equal(await isEnabled(page, 'Calculer'), true);
    assert.equal(await isEnabled(page, 'Next'), false);

    // Every clue typed on the system keyboard, a space moving on to the next field: the rows,
    // then the columns; the empty columns are left blank.
    const tree = readPuzzle(data('tree_15.non'));
    const typed = [...tree.rows, ...tree.columns].map((clue) => (clue === '0' ? '' : clue)).join(' ');
    await tap(page, 'Ligne1');
    await page.waitForFunction(() => document.activeElement?.dataset.name === 'Ligne1');
    await page.keyboard.type(typed);
    assert.equal(await textOf(page, 'Ligne1'), tree.rows[0]);
    assert.equal(await textOf(page, 'Colonne8'), tree.columns[7]);
    assert.equal(await textOf(page, 'Colonne1'), '');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'Colonne15');

    const expected = nativeSolve(data('tree_15.non'));
    await tap(page, 'Calculer');
    assert.equal(await cellColors(page, 15), expected.result);
    assert.equal(await textOf(page, 'Resultats'), expected.printed);
    assert.equal(await textOf(page, 'Colonne1'), '0');
    assert.equal(await isShown(page, 'Step1'), false);
    assert.equal(await isEnabled(page, 'Calculer'), false);
    assert.equal(await isEnabled(page, 'Menu_principal'), true);
    assert.equal(await isShown(page, 'Colour key'), true);
    assert.match(await textOf(page, 'Colour key'), /^Solved!/);
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X15')), null);
    await screenshot(page, 'tutorial_solved');

    await tap(page, 'Menu_principal');
    await waitForScreen(page, 'Menu_principal');
    assert.equal(await page.evaluate(() => localStorage.getItem('Demo')), '1');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('Example fills every clue field, and Go solves it whole and shows the colour key', slow, async () => {
    const page = await openMenu();
    await tap(page, 'Demo');
    await waitForScreen(page, 'Demo');
    await typeInField(page, 'Ligne1', '16');
    assert.equal(await textOf(page, 'Texte_avertissement'), 'Maximum value: 15');
    await tap(page, 'Example');
    const fields = await page.$$eval('[data-field]', (all) => all.map((field) => field.value));
    assert.equal(fields.length, 30);
    assert.ok(fields.every((clue) => /^[0-9]+(\.[0-9]+)*$/.test(clue)), fields.join(' '));
    assert.equal(await textOf(page, 'Texte_avertissement'), '');
    await tap(page, 'Next');
    await tap(page, 'Calculer');
    const cells = await cellColors(page, 15);
    assert.match(cells, /^[01]{225}$/, 'line logic settles every cell of the example');
    assert.ok(cells.includes('1'));
    assert.equal(await isShown(page, 'Step1'), false);
    assert.equal(await isShown(page, 'Colour key'), true);
    assert.match(await textOf(page, 'Colour key'), /Black cells are filled/);
    await screenshot(page, 'tutorial_example_solved');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('the clue fields are checked as they are typed', slow, async () => {
    const page = await openMenu();
    await tap(page, 'Demo');
    await waitForScreen(page, 'Demo');
    const cases = [
      // field, typed, text after, warning after
      ['Ligne2', 'a1 b', '1', ''],
      ['Ligne3', '.5', '5', ''],
      ['Ligne4', '3..', '3.', "You can't use '..'"],
      ['Ligne5', '4.4.4.4', '4.4.4.', 'Maximum value: 15'],
      ['Ligne6', '16', '1', 'Maximum value: 15'],
      ['Ligne7', '7.7', '7.7', ''],
    ];
    for (const [field, typed, text, warning] of cases) {
      await typeInField(page, field, typed);
      assert.equal(await textOf(page, field), text, `${field} after "${typed}"`);
      assert.equal(await textOf(page, 'Texte_avertissement'), warning, `the warning after "${typed}"`);
    }
    // The focus stays where it is while no space is typed.
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'Ligne7');
    await page.closeContext();
  });
});

describe('solver screens', () => {
  const puzzles = [
    { file: 'frame_8_undetermined.non', screen: 'Niveau_X8', button: 'X8' },
    { file: 'contradiction_8.non', screen: 'Niveau_X8', button: 'X8' },
    { file: 'mug_10.non', screen: 'Niveau_X10', button: 'X10' },
    { file: 'boat_12.non', screen: 'Niveau_X12', button: 'X12' },
    { file: 'tree_15.non', screen: 'SampleScene', button: 'X15' },
  ];

  for (const { file, screen, button } of puzzles) {
    test(`${file}: typed on the keypad of ${screen}, Go paints what nonogram-solve prints, and it stays saved`, slow, async () => {
      const puzzle = readPuzzle(data(file));
      const expected = nativeSolve(data(file));
      const page = await openMenu();
      await tap(page, button);
      await waitForScreen(page, screen);
      assert.deepEqual(await missingObjects(page, screen), []);
      assert.equal(await cellColors(page, puzzle.n), '-'.repeat(puzzle.n * puzzle.n));

      await typeOnKeypad(page, puzzle);
      assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
      await tap(page, 'Calculer');
      assert.equal(await cellColors(page, puzzle.n), expected.result);
      assert.equal(await textOf(page, 'Resultats'), expected.printed);
      assert.equal(await textOf(page, 'Texte_avertissement'),
                   expected.contradiction ? 'No result / impossible combination' : '');
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), `Saugarde_X${puzzle.n}`), expected.result);
      if (!file.startsWith('contradiction')) await screenshot(page, `solved_${screen}`);

      // A reload starts on the menu; the screen shows the saved result and the clues again, the
      // printed grid anew.
      await page.reload();
      await waitForScreen(page, 'Menu_principal');
      await tap(page, button);
      await waitForScreen(page, screen);
      assert.equal(await cellColors(page, puzzle.n), expected.result);
      assert.equal(await textOf(page, 'Resultats'), '');
      assert.equal(await textOf(page, 'Row 1'), puzzle.rows[0]);
      assert.equal(await textOf(page, `Column ${puzzle.n}`), puzzle.columns[puzzle.n - 1]);

      // Back (the phone's gesture, through the history) returns to the menu, so does Escape.
      await page.evaluate(() => history.back());
      await waitForScreen(page, 'Menu_principal');
      await tap(page, button);
      await waitForScreen(page, screen);
      await page.keyboard.press('Escape');
      await waitForScreen(page, 'Menu_principal');
      assert.deepEqual(page.errors, []);
      await page.closeContext();
    });
  }

  test('the keypad edits the focused clue and moves the focus in a ring', slow, async () => {
    const page = await openMenu();
    await tap(page, 'X8');
    await waitForScreen(page, 'Niveau_X8');
    await tap(page, 'Calculer');
    assert.equal(await textOf(page, 'Texte_avertissement'), 'Only 0');
    await tap(page, 'Key 9');
    assert.equal(await textOf(page, 'Column 1'), '');
    assert.equal(await textOf(page, 'Texte_avertissement'), 'Maximum value: 8');
    for (const key of ['Key 3', 'Key dot', 'Key dot', 'Key 2']) await tap(page, key);
    assert.equal(await textOf(page, 'Column 1'), '3..2');
    assert.equal(await textOf(page, 'Texte_valeur_case'), '3..2');
    assert.equal(await textOf(page, 'Texte_avertissement'), '');
    await tap(page, 'Key delete');
    await tap(page, 'Key previous');
    assert.equal(await textOf(page, 'Column 1'), '3.');
    assert.equal(await textOf(page, 'Texte_focus'), 'Row 8:');
    const colors = await page.evaluate(() => [1, 16].map((k) =>
      getComputedStyle(document.querySelector(`[data-name="Image2 (${k})"]`)).backgroundColor));
    assert.deepEqual(colors, ['rgba(32, 217, 248, 0.435)', 'rgb(255, 0, 0)']);
    await tap(page, 'Key next');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');

    // Erase asks; its yes forgets the saved result and the clues and opens the screen anew.
    await page.evaluate(() => localStorage.setItem('Saugarde_X8', '1'.repeat(64)));
    await tap(page, 'Erase');
    assert.equal(await isShown(page, 'Erase question'), true);
    await tap(page, 'Erase yes');
    await waitForScreen(page, 'Niveau_X8');
    assert.equal(await isShown(page, 'Erase question'), false);
    assert.equal(await page.evaluate(() => localStorage.getItem('Indices_X8')), null);
    assert.equal(await page.evaluate(() => localStorage.getItem('Saugarde_X8')), null);
    assert.equal(await textOf(page, 'Column 1'), '0');
    await page.closeContext();
  });
});

describe('clue labels', () => {
  test('a row label shows its clue as typed, a column label stacks it a block a line, kept clues too', slow, async () => {
    const page = await openMenu();
    await tap(page, 'X15');
    await waitForScreen(page, 'SampleScene');
    // typed, what a row label shows, what a column label shows
    const cases = [['3.1.2', '3.1.2', '3.\n1.\n2'], ['3..2', '3..2', '3.\n.\n2'], ['0', '0', '0'], ['12.1', '12.1', '12.\n1']];
    const shown = (name) => page.$eval(`[data-name="${name}"]`, (label) => label.textContent);
    for (const [k, [typed]] of cases.entries()) {
      for (const line of [`Column ${k + 1}`, `Row ${k + 1}`]) {
        await tap(page, line);
        await page.keyboard.press('Backspace');
        await page.keyboard.type(typed);
      }
    }
    await tap(page, 'Column 15');
    for (const pass of ['typed', 'kept']) {
      for (const [k, [typed, row, column]] of cases.entries()) {
        assert.equal(await shown(`Row ${k + 1}`), row, `${pass} "${typed}" on a row`);
        assert.equal(await shown(`Column ${k + 1}`), column, `${pass} "${typed}" on a column`);
      }
      await page.reload();
      await waitForScreen(page, 'Menu_principal');
      await tap(page, 'X15');
      await waitForScreen(page, 'SampleScene');
    }
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});

describe('menu', () => {
  test('the menu\'s buttons lead where they should', slow, async () => {
    const page = await openMenu();
    assert.deepEqual(await missingObjects(page, 'Menu_principal'), []);
    // No store page in this build: the rate button is off.
    assert.equal(await isEnabled(page, 'Noter_appli'), false);
    await screenshot(page, 'menu');
    for (const [button, screen] of [['X8', 'Niveau_X8'], ['X10', 'Niveau_X10'], ['X12', 'Niveau_X12'],
                                    ['X15', 'SampleScene'], ['Other size', 'Size_choice'], ['Demo', 'Demo']]) {
      await tap(page, button);
      await waitForScreen(page, screen);
      if (screen !== 'Demo') {
        await screenshot(page, `screen_${screen}`);
        await tap(page, 'Menu');
        await waitForScreen(page, 'Menu_principal');
      }
    }
    // The tutorial's menu button stays off until its solve, and Back does nothing there.
    assert.equal(await isEnabled(page, 'Menu_principal'), false);
    await page.keyboard.press('Escape');
    await frames(page, 3);
    assert.equal(await shownScreen(page), 'Demo');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('Rate the app opens an http or https store page with a host in a new tab, and nothing else', slow, async () => {
    const page = await openMenu();
    const store = `${server.url}store-page?id=nonogram`;
    for (const address of ['https:///no-host', 'javascript:alert(1)', 'file:///etc/passwd', '']) {
      await page.evaluate((value) => localStorage.setItem('store_page_address', value), address);
      await page.reload();
      await waitForScreen(page, 'Menu_principal');
      assert.equal(await isEnabled(page, 'Noter_appli'), false, `"${address}" is no store page`);
      await tap(page, 'Noter_appli');
      await frames(page, 2);
    }
    await page.evaluate((value) => localStorage.setItem('store_page_address', value), store);
    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    assert.equal(await isEnabled(page, 'Noter_appli'), true);
    const opened = page.browserContext().waitForTarget((target) => target.url() === store, { timeout: 10000 });
    await tap(page, 'Noter_appli');
    await opened;
    const pages = await page.browserContext().pages();
    assert.equal(pages.length, 2, pages.map((p) => p.url()).join(', '));
    assert.equal(await shownScreen(page), 'Menu_principal');
    await page.closeContext();
  });

  test('Quit, where the browser keeps the tab open, goes back to the page before the app', slow, async () => {
    const page = await openMenu();
    const before = `${server.url}manifest.webmanifest`;
    await page.goto(before);
    await openApp(page, server.url);
    await tap(page, 'Quitter');
    await page.waitForFunction((url) => location.href === url, { timeout: 10000 }, before);
    await page.closeContext();
  });
});

describe('layout', () => {
  // The smallest clue font each size keeps on the screens of the combination files, up to 15 x 15:
  // 11 px, 9 px on the shortest phone. Larger grids have smaller clues until they are zoomed.
  const widths = [{ width: 320, height: 568, font: 9 }, { width: 360, height: 640, font: 11 },
                  { width: 390, height: 844, font: 11 }, { width: 430, height: 932, font: 11 }];
  const screens = [
    { screen: 'Menu_principal' },
    { screen: 'Niveau_X8', open: (page) => tap(page, 'X8') },
    { screen: 'SampleScene', open: (page) => tap(page, 'X15') },
    { screen: 'Size_choice', open: (page) => tap(page, 'Other size') },
    { screen: 'Niveau_X30', open: (page) => openGrid(page, 30, 30, 'Niveau_X30'), large: true },
    { screen: 'Niveau_X2x30', open: (page) => openGrid(page, 2, 30, 'Niveau_X2x30'), large: true },
    { screen: 'Demo', open: (page) => tap(page, 'Demo') },
  ];
  for (const size of widths) {
    test(`at ${size.width} x ${size.height} every screen fits, and every control is at least 44 px`, slow, async () => {
      const page = await openMenu({ ...phone.viewport, width: size.width, height: size.height });
      for (const { screen, open, large } of screens) {
        if (open) {
          await open(page);
          await waitForScreen(page, screen);
        }
        const faults = await page.evaluate((smallestFont) => {
          const found = [];
          const width = window.innerWidth;
          if (document.documentElement.scrollWidth > width) found.push(`the page is ${document.documentElement.scrollWidth} px wide`);
          for (const control of document.querySelectorAll('#screen button, #screen input')) {
            if (control.getClientRects().length === 0) continue; // not shown (the erase question), so not pressed
            const box = control.getBoundingClientRect();
            if (control.closest('.fields') === null && (box.bottom > window.innerHeight + 0.5 || box.right > width + 0.5)) {
              found.push(`${control.dataset.name} is outside the window`);
            }
            if (box.width < 44 || box.height < 44) found.push(`${control.dataset.name} is ${box.width} x ${box.height}`);
            if (control.tagName === 'BUTTON' && control.scrollWidth > control.clientWidth) {
              found.push(`${control.dataset.name}'s label is ${control.scrollWidth} px wide in ${control.clientWidth} px`);
            }
          }
          for (const cell of document.querySelectorAll('[data-name^="Row "], [data-name^="Column "]')) {
            const font = parseFloat(getComputedStyle(cell).fontSize);
            if (font < smallestFont) found.push(`${cell.dataset.name} has a font of ${font} px`);
          }
          if (getComputedStyle(document.documentElement).touchAction !== 'manipulation') found.push('double taps zoom');
          return found;
        }, large ? 0 : size.font);
        await screenshot(page, `layout_${size.width}x${size.height}_${screen}`);
        assert.deepEqual(faults, [], screen);
        assert.deepEqual(await unboundOperations(page), [], `${screen}: elements that name no operation of its layout`);
        if (screen !== 'Menu_principal' && screen !== 'Demo') {
          await tap(page, 'Menu');
          await waitForScreen(page, 'Menu_principal');
        }
      }
      await page.closeContext();
    });
  }

  test('a double tap on a key neither zooms nor scrolls the page', slow, async () => {
    const page = await openMenu();
    await tap(page, 'X15');
    await waitForScreen(page, 'SampleScene');
    // Where the key stands once the screen's layout has settled (a busy machine fits it late).
    let box = await (await page.$('[data-name="Key 1"]')).boundingBox();
    for (let settled = false; !settled;) {
      await frames(page, 2);
      const now = await (await page.$('[data-name="Key 1"]')).boundingBox();
      settled = now.x === box.x && now.y === box.y && now.width === box.width && now.height === box.height;
      box = now;
    }
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    // Both taps typed (a busy machine may take a while to get there), and then nothing moved.
    await page.waitForFunction(() => document.querySelector('[data-name="Column 1"]')?.dataset.clue === '11',
      { timeout: 20000, polling: 50 }).catch(() => {});
    assert.equal(await textOf(page, 'Column 1'), '11');
    await frames(page, 2);
    assert.deepEqual(await page.evaluate(() => [visualViewport.scale, window.scrollY, visualViewport.offsetTop]), [1, 0, 0]);
    await page.closeContext();
  });
});
