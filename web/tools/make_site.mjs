// Assembles the site: the page's files, the modules both front ends share, the module (the page's
// and its search worker's), the icons drawn here, and the service worker with the list of every
// file and a version made from their contents.
// The recognizer's worker scripts (reading/) and files (ocr/, from the npm packages in
// --packages) are left out of that list: they are fetched at the first picture read; so is the
// module with colour grids, at the first colour grid.
// Usage: node make_site.mjs --sources DIR --shared DIR --module DIR --packages DIR --out DIR
//        [--store-page URL] [--test-exports FILE]   (the page's exports for the browser tests,
//        loaded after the page's own)
import { createHash } from 'node:crypto';
import { copyFileSync, cpSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import CleanCSS from 'clean-css';
import { minify } from 'terser';
import { copyOcrFiles } from './ocr_files.mjs';
import { encodePng } from './png.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  if (at < 0 || at + 1 >= process.argv.length) {
    if (fallback !== undefined) return fallback;
    console.error(`make_site: missing --${name}`);
    process.exit(2);
  }
  return process.argv[at + 1];
}

const sources = option('sources');
const shared = option('shared');
const moduleDir = option('module');
const packages = option('packages');
const out = option('out');
const storePage = option('store-page', '');
const testExports = option('test-exports', '');

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

const escapeAttribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
for (const name of readdirSync(sources)) {
  if (name === 'sw.js') continue;
  if (statSync(join(sources, name)).isDirectory()) {
    cpSync(join(sources, name), join(out, name), { recursive: true });
    continue;
  }
  if (name === 'index.html') {
    const page = readFileSync(join(sources, name), 'utf8')
      .replace('<meta name="nonogram-store-page" content="">',
               `<meta name="nonogram-store-page" content="${escapeAttribute(storePage)}">`);
    const exportsScript = `<script type="module" src="${basename(testExports)}"></script>\n</body>`;
    // Without its comments, which a phone would download for nothing.
    const shipped = page.replace(/\s*<!--[\s\S]*?-->/g, '');
    writeFileSync(join(out, name), testExports ? shipped.replace('</body>', exportsScript) : shipped);
  } else {
    copyFileSync(join(sources, name), join(out, name));
  }
}
// The ECMAScript modules the Qt app's layouts import too (the keypad geometry), as they are.
for (const name of readdirSync(shared).filter((file) => file.endsWith('.mjs'))) {
  copyFileSync(join(shared, name), join(out, name));
}
// The page's module in its two builds: without colour grids, and with them (colourFiles below).
for (const name of ['nonogram.js', 'nonogram.wasm', 'nonogram_colour.js', 'nonogram_colour.wasm']) {
  copyFileSync(join(moduleDir, name), join(out, name));
}
// The picture reader's module, beside the reading worker that loads it.
for (const name of ['nonogram_reading.mjs', 'nonogram_reading.wasm']) {
  copyFileSync(join(moduleDir, name), join(out, 'reading', name));
}
if (testExports) copyFileSync(testExports, join(out, basename(testExports)));

// The icon: the menu's emblem, a heart drawn as a solved 7 x 6 nonogram, on the app's blue.
const heart = ['0110110', '1111111', '1111111', '0111110', '0011100', '0001000'];
function drawIcon(size, safeFraction) {
  const blue = [0x2f, 0x6f, 0xdb];
  const white = [0xff, 0xff, 0xff];
  const pale = [0x9f, 0xbd, 0xef];
  const inner = size * safeFraction; // the part of the icon every mask keeps
  const cell = Math.floor(inner / 7.6);
  const gap = Math.max(1, Math.floor(cell / 8));
  const left = Math.floor((size - 7 * cell) / 2);
  const top = Math.floor((size - 6 * cell) / 2);
  return encodePng(size, size, (x, y) => {
    const column = Math.floor((x - left) / cell);
    const row = Math.floor((y - top) / cell);
    if (column < 0 || column > 6 || row < 0 || row > 5) return blue;
    const inX = (x - left) % cell;
    const inY = (y - top) % cell;
    if (inX < gap || inY < gap) return blue;
    return heart[row][column] === '1' ? white : pale;
  });
}
writeFileSync(join(out, 'icon-180.png'), drawIcon(180, 0.8));
writeFileSync(join(out, 'icon-192.png'), drawIcon(192, 0.8));
writeFileSync(join(out, 'icon-512.png'), drawIcon(512, 0.8));
writeFileSync(join(out, 'icon-maskable-512.png'), drawIcon(512, 0.6));

let ocr;
try {
  ocr = copyOcrFiles(packages, out);
} catch (error) {
  console.error(`make_site: ${error.message}`);
  process.exit(1);
}
const recognizerEngine = join(out, 'reading', 'tesseract_engine.js');
writeFileSync(recognizerEngine, readFileSync(recognizerEngine, 'utf8').replace('@OCR_FILES@', JSON.stringify(ocr.list)));

// The page's scripts and style sheet as a phone downloads them: without comments and with short
// local names, which keeps a first visit within its budget. Modules keep their exports' names,
// scripts their top-level ones (the workers and the page call each other by them).
async function minifyFiles(folder) {
  for (const name of readdirSync(join(out, folder))) {
    const path = folder ? `${folder}/${name}` : name;
    const file = join(out, path);
    if (statSync(file).isDirectory()) {
      if (path !== 'ocr') await minifyFiles(path);
      continue;
    }
    if (path === 'sw.js') continue;  // written below, from its source
    if (/\.(m?js)$/.test(name)) {
      const result = await minify(readFileSync(file, 'utf8'), {
        module: name.endsWith('.mjs'), compress: true, mangle: true, format: { comments: false },
      });
      writeFileSync(file, result.code);
    } else if (name.endsWith('.css')) {
      const result = new CleanCSS({ level: 1 }).minify(readFileSync(file, 'utf8'));
      if (result.errors.length > 0) throw new Error(`${path}: ${result.errors.join('; ')}`);
      writeFileSync(file, result.styles);
    }
  }
}
try {
  await minifyFiles('');
} catch (error) {
  console.error(`make_site: ${error.message}`);
  process.exit(1);
}

// Every file the app needs, the page first. The worker keeps the page once, as "./", the address
// a first visit and the home screen open: as "index.html" too it would be downloaded twice.
const walk = (folder) => readdirSync(join(out, folder)).flatMap((name) => {
  const path = folder ? `${folder}/${name}` : name;
  return statSync(join(out, path)).isDirectory() ? walk(path) : [path];
});
// The picture reader's scripts (the page's modules of the reading, its workers, its module, the
// decoder, the placement of its strips) are this version's too, but kept when first fetched: a
// first visit stays within its budget, and before any read the recognizer's files are not there
// offline anyway, so the page says that a first read needs the network whichever file it misses
// (pictures.mjs).
const readingFiles = ['reading/picture_decoder.mjs', 'reading/recognizer.mjs', 'reading/recognizer_worker.js',
  'reading/tesseract_engine.js', 'reading/recognition_codec.js', 'picture_read.mjs', 'read_strip.mjs',
  'reading/reading_worker.js', 'reading/nonogram_reading.mjs', 'reading/nonogram_reading.wasm'];
// The module with colour grids, kept when first fetched, at the first colour grid this browser
// meets: a first visit downloads the black-and-white one alone.
const colourFiles = ['nonogram_colour.js', 'nonogram_colour.wasm'];
const all = walk('').filter((name) => name !== 'sw.js' && !name.startsWith('ocr/'))
  .sort((a, b) => (a === 'index.html' ? -1 : b === 'index.html' ? 1 : a.localeCompare(b)));
const files = all.filter((name) => !readingFiles.includes(name) && !colourFiles.includes(name));
const hash = createHash('sha256');
for (const name of all) hash.update(name).update('\0').update(readFileSync(join(out, name))).update('\0');
const version = hash.digest('hex').slice(0, 16);
// Its comment lines left out, as the minifier leaves out the other scripts': the file itself is
// written as it is, for the lists the tests read from it.
const worker = readFileSync(join(sources, 'sw.js'), 'utf8').replace(/^\s*\/\/.*\n/gm, '')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(files.map((name) => (name === 'index.html' ? './' : name))))
  .replace('@READING_FILES@', JSON.stringify(readingFiles))
  .replace('@COLOUR_FILES@', JSON.stringify(colourFiles))
  .replace('@OCR_VERSION@', ocr.version);
writeFileSync(join(out, 'sw.js'), worker);
console.log(`site ${version}: ${all.length + 1} files in ${out}`);
