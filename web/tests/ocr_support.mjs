// What the recognizer's and the decoder's browser tests share: pictures made with ImageMagick in
// a temporary folder, grey crops read back from them, the ink boxes a crop's symbols should
// have, and the recognizer driven from a page.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import '../site/reading/recognition_codec.js';

/// The recognizer worker's scripts, which the site's service worker keeps at the first read
/// rather than installs (the list make_site.mjs wrote into it), as paths in the site.
export function lazyReadingFiles(site) {
  const worker = readFileSync(join(site, 'sw.js'), 'utf8');
  return JSON.parse(/const readingFiles = (\[.*?\]);/.exec(worker)[1]);
}

/// A temporary folder for pictures; `remove()` deletes it.
export function pictureFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'nonogram-pictures-'));
  return {
    folder,
    path: (name) => join(folder, name),
    /// Runs ImageMagick's convert with `args`, the last being the file name to write here.
    convert(args, name) {
      execFileSync('convert', [...args, join(folder, name)]);
      return join(folder, name);
    },
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

/// A binary PGM file's pixels: { width, height, pixels: number[] }.
export function readPgm(path) {
  const bytes = readFileSync(path);
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(bytes.toString('latin1', 0, 64));
  if (!header || header[3] !== '255') throw new Error(`${path}: not an 8-bit binary PGM`);
  return { width: Number(header[1]), height: Number(header[2]), pixels: [...bytes.subarray(header[0].length)] };
}

/// A text drawn black on white in DejaVu Sans, with a white border, as a grey crop.
export function textCrop(pictures, text, { pointSize = 20, border = 8, name }) {
  const file = pictures.convert(['-background', 'white', '-fill', 'black', '-font', 'DejaVu-Sans', '-pointsize', String(pointSize),
    `label:${text}`, '-bordercolor', 'white', '-border', String(border), '-colorspace', 'Gray', '-depth', '8'],
  `${name}.pgm`);
  return readPgm(file);
}

/// The boxes of the crop's pieces of ink (pixels darker than 128, 8-connected), in reading order:
/// line after line, left to right in a line.
export function inkBoxes({ width, height, pixels }) {
  const seen = new Uint8Array(width * height);
  const boxes = [];
  for (let start = 0; start < pixels.length; ++start) {
    if (seen[start] || pixels[start] >= 128) continue;
    const box = { left: width, top: height, right: -1, bottom: -1 };
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const at = stack.pop();
      const x = at % width;
      const y = Math.floor(at / width);
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
      for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
          const nx = x + dx;
          const ny = y + dy;
          const next = ny * width + nx;
          if (nx >= 0 && nx < width && ny >= 0 && ny < height && !seen[next] && pixels[next] < 128) {
            seen[next] = 1;
            stack.push(next);
          }
        }
      }
    }
    boxes.push({ left: box.left, top: box.top, width: box.right - box.left + 1, height: box.bottom - box.top + 1 });
  }
  return boxes.sort((a, b) => (a.top + a.height <= b.top ? -1 : b.top + b.height <= a.top ? 1 : a.left - b.left));
}

/// In the page: the recognizer of this page (made at the first call, its progress reports kept in
/// window.recognizerProgress), answering `requests` ({ crop: { pixels: number[] } } as JSON
/// carries them). Resolves to { answers } or { error: { name, reason, message } }. With `asBytes`
/// the batch crosses as the codec's bytes (made and read here), as the reading hands it over.
export async function recognizeInPage(page, requests, options = {}, { asBytes = false } = {}) {
  const codec = globalThis.nonogramRecognitionCodec;
  const bytes = asBytes ? [...codec.encodeRequests(requests.map((request) =>
    ({ ...request, crop: { ...request.crop, pixels: new Uint8Array(request.crop.pixels) } })))] : null;
  const read = await page.evaluate(async (batch, batchBytes, settings) => {
    const { createRecognizer } = await import('/reading/recognizer.mjs');
    if (!window.recognizer) {
      window.recognizerProgress = [];
      window.recognizer = createRecognizer({ ...settings, onProgress: (progress) => window.recognizerProgress.push(progress) });
    }
    try {
      if (batchBytes) return { bytes: [...await window.recognizer.recognizeBytes(new Uint8Array(batchBytes))] };
      const requestsIn = batch.map((request) => ({ ...request, crop: { ...request.crop, pixels: new Uint8Array(request.crop.pixels) } }));
      return { answers: await window.recognizer.recognize(requestsIn) };
    } catch (error) {
      return { error: { name: error.name, reason: error.reason, message: error.message } };
    }
  }, requests, bytes, options);
  return read.bytes ? { answers: codec.decodeAnswers(new Uint8Array(read.bytes)) } : read;
}
