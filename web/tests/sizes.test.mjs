// Grids of every size in a real browser with a phone emulated: the size choice, keypad screens
// from 2 x 2 to 30 x 30 solved as the native line logic solves them, their kept clues and the
// erase question, focus by pressing a label, keys and pastes, and zooming large grids (whose grid
// scrolls under its clues).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { join } from 'node:path';
import {
  closeSite, openSite, cellColors, frames, isEnabled, isShown, menuPage, missingObjects, nativeSolve, openGrid, phone,
  readPuzzle, root, screenshot, shownScreen, tap, textOf, typeInField, typeOnKeypad,
  waitForScreen,
} from './support.mjs';

const data = (name) => join(root, 'web/tests/data', name);
const smallPhone = { ...phone.viewport, width: 360, height: 640 };
const rangeMessage = 'Width and height run from 2 to 30';
const eraseQuestion = 'Erase the clues and the result of this grid?';

// Each test well within what a loaded machine needs; a hang fails it instead of the run.
const slow = { timeout: 240000 };

let browser;
let server;

before(async () => ({ browser, server } = await openSite()));
after(() => closeSite({ browser, server }));

const openMenu = (viewport) => menuPage(browser, server, viewport);

// The rectangle of a UI object in the window.
async function rect(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
}

// Whether the whole of a UI object is inside the board's view (not scrolled out of it).
async function inView(page, name) {
  return page.$eval(`[data-name="${name}"]`, (element) => {
    const box = element.getBoundingClientRect();
    const board = document.querySelector('.board');
    const view = board.getBoundingClientRect();
    const left = view.left + board.clientLeft;
    const top = view.top + board.clientTop;
    return box.left >= left - 0.5 && box.top >= top - 0.5 && box.right <= left + board.clientWidth + 0.5 &&
      box.bottom <= top + board.clientHeight + 0.5;
  });
}

async function localValue(page, key) {
  return page.evaluate((name) => localStorage.getItem(name), key);
}

describe('size choice', () => {
  test('Other size: the sides stepped and typed, Open lands on that grid, Back returns to the menu', slow, async () => {
    const page = await openMenu(smallPhone);
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    assert.deepEqual(await missingObjects(page, 'Size_choice'), []);
    assert.equal(await textOf(page, 'Width'), '20');
    assert.equal(await textOf(page, 'Height'), '20');
    assert.equal(await textOf(page, 'Open'), 'Open 20 × 20');
    await screenshot(page, 'size_choice_360x640');

    // The steps stop at 2 and 30.
    for (let i = 0; i < 3; ++i) await tap(page, 'Width up');
    await tap(page, 'Height down');
    assert.equal(await textOf(page, 'Width'), '23');
    assert.equal(await textOf(page, 'Height'), '19');
    for (let i = 0; i < 9; ++i) await tap(page, 'Width up');
    assert.equal(await textOf(page, 'Width'), '30');
    await typeInField(page, 'Height', '3', { replace: true });
    await tap(page, 'Height down');
    await tap(page, 'Height down');
    assert.equal(await textOf(page, 'Height'), '2');

    // Typed: only digits, two at most; a side outside 2 to 30 does not open.
    const typed = [
      // field, typed, text after
      ['Width', '2a5x', '25'],
      ['Width', '125', '12'],
      ['Height', '-7', '7'],
      ['Height', '1', '1'],
    ];
    for (const [field, keys, text] of typed) {
      await typeInField(page, field, keys, { replace: true });
      assert.equal(await textOf(page, field), text, `${field} after "${keys}"`);
    }
    assert.equal(await textOf(page, 'Open'), 'Open');
    await tap(page, 'Open');
    assert.equal(await textOf(page, 'Texte_avertissement'), rangeMessage);
    assert.equal(await shownScreen(page), 'Size_choice');
    await tap(page, 'Height up');
    assert.equal(await textOf(page, 'Texte_avertissement'), '');
    assert.equal(await textOf(page, 'Open'), 'Open 12 × 2');
    await tap(page, 'Open');
    await waitForScreen(page, 'Niveau_X12x2');
    assert.deepEqual(await missingObjects(page, 'Niveau_X12x2'), []);

    // The size choice offers the grid opened last; Back (the phone's, through the history) and
    // Escape return to the menu.
    await tap(page, 'Menu');
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    assert.equal(await textOf(page, 'Width'), '12');
    assert.equal(await textOf(page, 'Height'), '2');
    await page.evaluate(() => history.back());
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    await page.keyboard.press('Escape');
    await waitForScreen(page, 'Menu_principal');
    // Enter in a field opens the grid, as Open does.
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    await typeInField(page, 'Width', '9\n', { replace: true });
    await waitForScreen(page, 'Niveau_X9x2');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});

describe('keypad screens of every size', () => {
  // Every object the screens need, the cells row after row W wide, the erase question hidden.
  const grids = [[2, 2, 'Niveau_X2'], [20, 20, 'Niveau_X20'], [30, 30, 'Niveau_X30'], [30, 20, 'Niveau_X30x20'],
                 [25, 10, 'Niveau_X25x10'], [2, 30, 'Niveau_X2x30']];
  test('the layout of each grid holds what its screen needs, the cells row after row', slow, async () => {
    const page = await openMenu(smallPhone);
    for (const [width, height, screen] of grids) {
      await openGrid(page, width, height, screen);
      assert.deepEqual(await missingObjects(page, screen), [], screen);
      assert.equal(await page.$$eval('[data-name^="Image1 ("]', (cells) => cells.length), width * height, screen);
      assert.equal(await isShown(page, 'Erase question'), false, screen);
      assert.equal(await textOf(page, 'Erase question text'), '', screen);
      const first = await rect(page, 'Image1 (0)');
      const secondRow = await rect(page, `Image1 (${width})`);
      const lastOfRow = await rect(page, `Image1 (${width - 1})`);
      assert.equal(secondRow.x, first.x, `${screen}: cell ${width} starts row 2`);
      assert.ok(secondRow.y > first.y && lastOfRow.y === first.y && lastOfRow.x > first.x, screen);
      // The row clues stand level with their rows, the column clues above their columns.
      const row2 = await rect(page, 'Row 2');
      const column2 = await rect(page, 'Column 2');
      const cell = await rect(page, `Image1 (${width + 1})`);
      assert.ok(Math.abs(row2.y + row2.height / 2 - (cell.y + cell.height / 2)) <= 1, `${screen}: Row 2 level with its cells`);
      assert.ok(Math.abs(column2.x + column2.width / 2 - (cell.x + cell.width / 2)) <= 1, `${screen}: Column 2 above its cells`);
      if (screen === 'Niveau_X20' || screen === 'Niveau_X30') await screenshot(page, `keypad_${screen}_360x640`);
      await tap(page, 'Menu');
      await waitForScreen(page, 'Menu_principal');
    }
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  const puzzles = [
    { file: 'ring_20.non', screen: 'Niveau_X20' },
    { file: 'scatter_25x10.non', screen: 'Niveau_X25x10' },
  ];
  for (const { file, screen } of puzzles) {
    test(`${file}: the sides chosen, typed on the keypad of ${screen}, Go paints what nonogram-solve --line prints`, slow, async () => {
      const puzzle = readPuzzle(data(file));
      const expected = nativeSolve(data(file), ['--line']);
      const page = await openMenu();
      await tap(page, 'Other size');
      await waitForScreen(page, 'Size_choice');
      // Width by its steps from 20, height typed.
      const steps = puzzle.width - 20;
      for (let i = 0; i < Math.abs(steps); ++i) await tap(page, steps > 0 ? 'Width up' : 'Width down');
      await typeInField(page, 'Height', String(puzzle.height), { replace: true });
      await tap(page, 'Open');
      await waitForScreen(page, screen);
      assert.equal(await cellColors(page, puzzle.width, puzzle.height), '-'.repeat(puzzle.width * puzzle.height));

      await typeOnKeypad(page, puzzle);
      assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
      await tap(page, 'Calculer');
      assert.equal(await cellColors(page, puzzle.width, puzzle.height), expected.result);
      assert.equal(await textOf(page, 'Resultats'), expected.printed);
      assert.equal(await textOf(page, 'Texte_avertissement'), '');
      assert.equal(await localValue(page, `Saugarde_X${screen.slice('Niveau_X'.length)}`), expected.result);
      await screenshot(page, `solved_${screen}`);
      assert.deepEqual(page.errors, []);
      await page.closeContext();
    });
  }

  test('Erase asks first: its no keeps everything, its yes forgets the result and the clues; a reload keeps both', slow, async () => {
    const puzzle = readPuzzle(data('scatter_25x10.non'));
    const expected = nativeSolve(data('scatter_25x10.non'), ['--line']);
    const page = await openMenu(smallPhone);
    await openGrid(page, 25, 10, 'Niveau_X25x10');
    await typeOnKeypad(page, puzzle);
    await tap(page, 'Calculer');
    assert.equal(await cellColors(page, 25, 10), expected.result);

    await tap(page, 'Erase');
    assert.equal(await isShown(page, 'Erase question'), true);
    assert.equal(await textOf(page, 'Erase question text'), eraseQuestion);
    await screenshot(page, 'erase_question_Niveau_X25x10_360x640');
    // While it is asked, a press on a label and a typed key reach nothing under it.
    const label = await rect(page, 'Row 4');
    await page.touchscreen.tap(label.x + label.width / 2, label.y + label.height / 2);
    await page.keyboard.type('7');
    await page.keyboard.press('Tab');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
    assert.equal(await textOf(page, 'Column 1'), puzzle.columns[0]);
    for (const name of ['Erase yes', 'Erase no']) {
      const box = await rect(page, name);
      assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width} x ${box.height}`);
    }
    await tap(page, 'Erase no');
    assert.equal(await isShown(page, 'Erase question'), false);
    assert.equal(await cellColors(page, 25, 10), expected.result);
    assert.equal(await textOf(page, 'Resultats'), expected.printed);
    assert.equal(await localValue(page, 'Saugarde_X25x10'), expected.result);

    // A reload: the clues and the result again, the printed grid anew.
    await page.reload();
    await waitForScreen(page, 'Menu_principal');
    await tap(page, 'Other size');
    await waitForScreen(page, 'Size_choice');
    await tap(page, 'Open');
    await waitForScreen(page, 'Niveau_X25x10');
    assert.equal(await cellColors(page, 25, 10), expected.result);
    assert.equal(await textOf(page, 'Resultats'), '');
    for (let k = 1; k <= 25; ++k) assert.equal(await textOf(page, `Column ${k}`), puzzle.columns[k - 1], `Column ${k}`);
    for (let k = 1; k <= 10; ++k) assert.equal(await textOf(page, `Row ${k}`), puzzle.rows[k - 1], `Row ${k}`);
    assert.equal(await textOf(page, 'Texte_valeur_case'), puzzle.columns[0]);

    await tap(page, 'Erase');
    await tap(page, 'Erase yes');
    await waitForScreen(page, 'Niveau_X25x10');
    assert.equal(await isShown(page, 'Erase question'), false);
    assert.equal(await localValue(page, 'Saugarde_X25x10'), null);
    assert.equal(await localValue(page, 'Indices_X25x10'), null);
    assert.equal(await cellColors(page, 25, 10), '-'.repeat(250));
    assert.equal(await textOf(page, 'Row 1'), '0');
    assert.equal(await textOf(page, 'Column 1'), '0');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});

describe('clue entry', () => {
  test('pressing a clue label or a focus image moves the focus to its line', slow, async () => {
    const page = await openMenu(smallPhone);
    await openGrid(page, 20, 20, 'Niveau_X20');
    const colors = (names) => page.evaluate((list) => list.map((name) =>
      getComputedStyle(document.querySelector(`[data-name="${name}"]`)).backgroundColor), names);
    const focused = 'rgb(255, 0, 0)';
    const unfocused = 'rgba(32, 217, 248, 0.435)';
    const presses = [
      // pressed, focus after, its focus image
      ['Row 3', 'Row 3:', 'Image2 (23)'],
      ['Column 17', 'Column 17:', 'Image2 (17)'],
      ['Image2 (40)', 'Row 20:', 'Image2 (40)'],
      ['Image2 (2)', 'Column 2:', 'Image2 (2)'],
    ];
    let before = 'Image2 (1)';
    for (const [pressed, focus, image] of presses) {
      await tap(page, pressed);
      assert.equal(await textOf(page, 'Texte_focus'), focus, pressed);
      assert.deepEqual(await colors([image, before]), [focused, unfocused], pressed);
      before = image;
    }
    await tap(page, 'Key 4');
    assert.equal(await textOf(page, 'Column 2'), '4');
    await tap(page, 'Row 1');
    assert.equal(await textOf(page, 'Texte_valeur_case'), '0');
    await page.closeContext();
  });

  test('keys typed on the page edit and move as the keypad does; other keys are left to the browser', slow, async () => {
    const page = await openMenu();
    await openGrid(page, 12, 5, 'Niveau_X12x5');
    await page.evaluate(() => {
      window.keysTaken = [];
      window.addEventListener('keydown', (event) => window.keysTaken.push([event.key, event.defaultPrevented]));
    });
    await page.keyboard.type('3  1');
    assert.equal(await textOf(page, 'Column 1'), '3.1', 'a second space adds no separator');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(',1');
    assert.equal(await textOf(page, 'Column 1'), '3.1');
    await page.keyboard.type('4');
    assert.equal(await textOf(page, 'Column 1'), '3.1', 'a column of 5 rows holds no more');
    assert.equal(await textOf(page, 'Texte_avertissement'), 'Maximum value: 5');
    await page.keyboard.press('Tab');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 2:');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await textOf(page, 'Texte_focus'), 'Row 5:');
    await page.keyboard.type('12');
    await page.keyboard.press('Enter');
    assert.equal(await textOf(page, 'Row 5'), '12');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
    await page.keyboard.type('x');
    await page.keyboard.press('F2');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    assert.equal(await textOf(page, 'Column 1'), '3.1');
    const taken = Object.fromEntries(await page.evaluate(() => window.keysTaken));
    assert.deepEqual(
      ['3', ' ', 'Backspace', ',', 'Tab', 'ArrowLeft', 'Enter', 'x', 'F2', 'a'].map((key) => [key, taken[key]]),
      [['3', true], [' ', true], ['Backspace', true], [',', true], ['Tab', true], ['ArrowLeft', true], ['Enter', true],
       ['x', false], ['F2', false], ['a', false]]);
    // The page did not scroll for the space or the arrows.
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('a pasted clue replaces the focused one, spaces read as separators', slow, async () => {
    const page = await openMenu();
    await openGrid(page, 15, 12, 'Niveau_X15x12');
    await page.browserContext().overridePermissions(server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                                     'clipboard-sanitized-write']);
    const paste = async (text) => {
      await page.evaluate((clip) => navigator.clipboard.writeText(clip), text);
      await page.keyboard.down('Control');
      await page.keyboard.press('v', { commands: ['paste'] });
      await page.keyboard.up('Control');
      await frames(page, 1);
    };
    const cases = [
      // focus (pressed), pasted, clue after, warning after
      ['Column 1', '5 5', '5.5', ''],
      ['Row 2', ' 3, 1  2 ', '3.1.2', ''],
      ['Row 3', '15 1', '0', 'Maximum value: 15'],
      ['Column 4', '12', '12', ''],
      ['Column 4', '6 6', '12', 'Maximum value: 12'],
    ];
    for (const [line, pasted, clue, warning] of cases) {
      await tap(page, line);
      await paste(pasted);
      assert.equal(await textOf(page, line), clue, `"${pasted}" on ${line}`);
      assert.equal(await textOf(page, 'Texte_avertissement'), warning, `"${pasted}" on ${line}`);
    }
    assert.equal(await textOf(page, 'Texte_valeur_case'), '12');
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('the longest clues of 15 x 15 keep 12 px numbers on a 360 px phone, all in view', slow, async () => {
    const page = await openMenu(smallPhone);
    await tap(page, 'X15');
    await waitForScreen(page, 'SampleScene');
    const font = (name) => page.$eval(`[data-name="${name}"]`, (label) => parseFloat(getComputedStyle(label).fontSize));
    assert.ok(await font('Column 1') >= 12);
    assert.ok(await font('Row 1') >= 12);
    const startCell = (await rect(page, 'Image1 (0)')).width;
    await page.keyboard.type('1 1 1 1 1 1 1 1');
    await tap(page, 'Row 1');
    await page.keyboard.type('1 1 1 1 1 1 1 1');
    await frames(page, 2);
    assert.equal(await textOf(page, 'Column 1'), '1.1.1.1.1.1.1.1');
    assert.equal(await textOf(page, 'Row 1'), '1.1.1.1.1.1.1.1');
    for (const name of ['Column 1', 'Row 1']) {
      assert.ok(await font(name) >= 12, `${name} at ${await font(name)} px`);
      // Every block across, and down a column.
      const shown = await page.$eval(`[data-name="${name}"]`, (label) => label.scrollWidth <= label.clientWidth &&
        (label.classList.contains('row') || label.scrollHeight <= label.clientHeight));
      assert.ok(shown, `${name} shows all of its clue`);
    }
    assert.ok((await rect(page, 'Image1 (0)')).width < startCell, 'the room comes from the cells');
    assert.ok((await rect(page, 'Image1 (0)')).width >= 13);
    for (const name of ['Column 1', 'Row 1', 'Image1 (0)', 'Image1 (224)']) assert.ok(await inView(page, name), name);
    await screenshot(page, 'longest_clues_SampleScene_360x640');
    await page.closeContext();
  });
});

describe('zoom', () => {
  // Every control shown on the screen at least 44 px and inside the window, the page unzoomed.
  async function controlFaults(page) {
    return page.evaluate(() => {
      const found = [];
      if (window.visualViewport.scale !== 1) found.push(`the page is zoomed ${window.visualViewport.scale}`);
      for (const control of document.querySelectorAll('#screen button')) {
        if (control.getClientRects().length === 0) continue;
        const box = control.getBoundingClientRect();
        if (box.width < 44 || box.height < 44) found.push(`${control.dataset.name} is ${box.width} x ${box.height}`);
        if (box.bottom > window.innerHeight + 0.5 || box.right > window.innerWidth + 0.5) found.push(`${control.dataset.name} is outside`);
      }
      return found;
    });
  }

  test('the zoom buttons: from the whole grid to a line a finger wide and back, the keypad in place', slow, async () => {
    const page = await openMenu(smallPhone);
    await openGrid(page, 30, 30, 'Niveau_X30');
    assert.equal(await isEnabled(page, 'Zoom out'), false, 'the whole grid is in view at first');
    for (const name of ['Image1 (0)', 'Image1 (899)', 'Column 30', 'Row 30']) assert.ok(await inView(page, name), name);
    const key = await rect(page, 'Key 5');
    const go = await rect(page, 'Calculer');
    const firstPitch = (await rect(page, 'Column 2')).x - (await rect(page, 'Column 1')).x;

    for (let i = 0; i < 20 && await isEnabled(page, 'Zoom in'); ++i) await tap(page, 'Zoom in');
    assert.equal(await isEnabled(page, 'Zoom in'), false);
    assert.ok((await rect(page, 'Image1 (0)')).width >= 44);
    assert.ok((await rect(page, 'Column 1')).width >= 44);
    assert.ok((await rect(page, 'Row 1')).height >= 44);
    assert.deepEqual(await rect(page, 'Key 5'), key, 'the keypad stays where it is');
    assert.deepEqual(await rect(page, 'Calculer'), go);
    assert.equal(await inView(page, 'Image1 (899)'), false, 'the rest of the grid scrolls');
    assert.deepEqual(await controlFaults(page), []);
    await screenshot(page, 'keypad_Niveau_X30_zoomed_360x640');

    // The focused line scrolls into view: before the first column comes the last row.
    await tap(page, 'Key previous');
    assert.equal(await textOf(page, 'Texte_focus'), 'Row 30:');
    assert.ok(await inView(page, 'Row 30'));
    assert.ok(await inView(page, 'Image2 (60)'));
    assert.ok(Math.abs((await rect(page, 'Image1 (870)')).y - (await rect(page, 'Row 30')).y) <= 1);
    await page.keyboard.press('Tab');
    assert.equal(await textOf(page, 'Texte_focus'), 'Column 1:');
    assert.ok(await inView(page, 'Column 1'));
    assert.ok(await inView(page, 'Image2 (1)'));

    // One finger drags the grid down (the last row's focus left it at the foot) and to the left,
    // under its clues: they follow it along their lines and stay at the board's top and left edges.
    const before = { label: await rect(page, 'Column 4'), cell: await rect(page, 'Image1 (3)'), row: await rect(page, 'Row 2'),
                     rowCell: await rect(page, 'Image1 (30)') };
    const session = await page.createCDPSession();
    const finger = (type, points) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 })),
    });
    const from = { x: 200, y: (await rect(page, 'Texte_avertissement')).y - 80 };
    await finger('touchStart', [[from.x, from.y]]);
    for (let step = 1; step <= 10; ++step) {
      await finger('touchMove', [[from.x - 8 * step, from.y + 8 * step]]);
      await frames(page, 1);
    }
    await finger('touchEnd', []);
    await frames(page, 3);
    const cellNow = await rect(page, 'Image1 (3)');
    const moved = { x: cellNow.x - before.cell.x, y: cellNow.y - before.cell.y };
    assert.ok(moved.x < -20 && moved.y > 20, `moved ${moved.x}, ${moved.y}`);
    const rowCellNow = await rect(page, 'Image1 (30)');
    assert.deepEqual([rowCellNow.x - before.rowCell.x, rowCellNow.y - before.rowCell.y], [moved.x, moved.y]);
    const labelNow = await rect(page, 'Column 4');
    assert.deepEqual([labelNow.x - before.label.x, labelNow.y - before.label.y], [moved.x, 0], 'column clues follow across');
    const rowNow = await rect(page, 'Row 2');
    assert.deepEqual([rowNow.x - before.row.x, rowNow.y - before.row.y], [0, moved.y], 'row clues follow down');
    assert.deepEqual(await rect(page, 'Key 5'), key);

    for (let i = 0; i < 20 && await isEnabled(page, 'Zoom out'); ++i) await tap(page, 'Zoom out');
    assert.equal((await rect(page, 'Column 2')).x - (await rect(page, 'Column 1')).x, firstPitch);
    for (const name of ['Image1 (0)', 'Image1 (899)']) assert.ok(await inView(page, name), name);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });

  test('two fingers pinch the grid larger and smaller, never the page', slow, async () => {
    const page = await openMenu(smallPhone);
    await openGrid(page, 30, 30, 'Niveau_X30');
    const session = await page.createCDPSession();
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 })),
    });
    // Two fingers from `spreadFrom` to `spreadTo` px apart on each axis about `centre`.
    const pinch = async (centre, spreadFrom, spreadTo, beforeRelease) => {
      const at = (spread) => [[centre.x - spread, centre.y - spread], [centre.x + spread, centre.y + spread]];
      await touch('touchStart', at(spreadFrom));
      for (let step = 1; step <= 12; ++step) {
        await touch('touchMove', at(spreadFrom + ((spreadTo - spreadFrom) * step) / 12));
        await frames(page, 1);
      }
      if (beforeRelease) await beforeRelease();
      await touch('touchEnd', []);
      await frames(page, 2);
    };
    const laidOut = () => page.$eval('[data-name="Image1 (0)"]', (cell) => cell.offsetWidth);
    const key = await rect(page, 'Key 5');
    const firstWidth = (await rect(page, 'Image1 (0)')).width;
    const firstLayout = await laidOut();
    const target = await rect(page, 'Image1 (465)'); // row 16, column 16
    const centre = { x: target.x + target.width / 2, y: target.y + target.height / 2 };

    await pinch(centre, 10, 82, async () => {
      assert.ok((await rect(page, 'Image1 (0)')).width > 2 * firstWidth, 'drawn larger while the fingers move');
      assert.equal(await laidOut(), firstLayout, 'and laid out only once they let go');
    });
    const zoomedWidth = (await rect(page, 'Image1 (0)')).width;
    assert.ok(zoomedWidth > 2 * firstWidth);
    assert.ok(await laidOut() > 2 * firstLayout);
    const under = await rect(page, 'Image1 (465)');
    assert.ok(under.x - 2 <= centre.x && centre.x <= under.x + under.width + 2 &&
              under.y - 2 <= centre.y && centre.y <= under.y + under.height + 2, 'the cell between the fingers stays between them');
    assert.equal(await isEnabled(page, 'Zoom out'), true);
    assert.deepEqual(await rect(page, 'Key 5'), key, 'the keypad stays visible where it is');
    assert.deepEqual(await controlFaults(page), []);
    await screenshot(page, 'keypad_Niveau_X30_pinched_360x640');

    await pinch(centre, 80, 8);
    assert.ok((await rect(page, 'Image1 (0)')).width < zoomedWidth);
    assert.deepEqual(await rect(page, 'Key 5'), key);
    assert.deepEqual(await controlFaults(page), []);
    assert.deepEqual(page.errors, []);
    await page.closeContext();
  });
});
