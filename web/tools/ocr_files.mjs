// The character recognizer's files in the site (ocr/): Tesseract compiled to WebAssembly
// (npm tesseract.js-core) and the English LSTM model (npm @tesseract.js-data/eng, the
// best_int model), copied from web/node_modules as the pinned packages hold them. None is in
// the service worker's install list: the recognizer worker fetches them at its first batch and
// the service worker keeps them then, in a cache of their own.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

// The cores the worker picks from, best first, by what the browser's WebAssembly runs: the
// LSTM-only builds (no legacy engine, so 0.6 MB smaller), each a small script and its module.
// The SIMD one reads a crop 5 times faster than the plain one (4.4 against 21.9 ms in headless
// Chromium), which stays for browsers without SIMD (Safari before 16.4). The relaxed SIMD build
// read as fast and gave the same answers, so it is not shipped.
const cores = [
  { name: 'simd-lstm', needs: 'simd' },
  { name: 'lstm', needs: 'none' },
];
const model = '@tesseract.js-data/eng/4.0.0_best_int/eng.traineddata.gz';

/// Copies the files into `out`/ocr. Returns the worker's list of them ({ cores, model }, paths
/// from the site's root) and a version made from their contents.
export function copyOcrFiles(packages, out) {
  const core = join(packages, 'tesseract.js-core');
  if (!existsSync(join(core, 'package.json')) || !existsSync(join(packages, model))) {
    throw new Error(`the recognizer's npm packages are not in ${packages}: run npm ci --prefix web`);
  }
  mkdirSync(join(out, 'ocr'), { recursive: true });
  const hash = createHash('sha256');
  const copied = (from, name) => {
    const path = `ocr/${name}`;
    copyFileSync(from, join(out, path));
    hash.update(path).update('\0').update(readFileSync(from)).update('\0');
    return { path, bytes: statSync(from).size };
  };
  const list = {
    cores: cores.map(({ name, needs }) => ({
      name,
      needs,
      files: [copied(join(core, `tesseract-core-${name}.js`), `tesseract-core-${name}.js`),
              copied(join(core, `tesseract-core-${name}.wasm`), `tesseract-core-${name}.wasm`)],
    })),
    model: copied(join(packages, model), 'eng.traineddata.gz'),
  };
  // Tesseract's licence travels with its build.
  copyFileSync(join(core, 'LICENSE'), join(out, 'ocr', 'LICENSE'));
  return { list, version: hash.digest('hex').slice(0, 16) };
}
