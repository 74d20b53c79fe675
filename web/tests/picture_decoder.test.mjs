// The picture decoder of the browser (site/reading/picture_decoder.mjs): headers read for their
// sides without decoding, files cut short told apart from whole ones, every format decoded by
// chromium into the grey the reading sees (transparency over white), and the files it refuses
// with their sentence, a 20000 x 20000 PNG before any decoding. Pictures made by ImageMagick.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { readFileSync, writeFileSync } from 'node:fs';
import { launchBrowser, openApp, phonePage, siteDir, startServer } from './support.mjs';
import { pictureFolder } from './ocr_support.mjs';
import { formatOf, greyLevel, isCutShort, megapixels, readHeader } from '../site/reading/picture_decoder.mjs';

const slow = { timeout: 180000 };

let pictures;
let server;
let browser;
let page;
before(async () => {
  pictures = pictureFolder();
  server = await startServer({ root: siteDir });
  browser = await launchBrowser();
  page = await phonePage(browser);
  await openApp(page, server.url);
});
after(async () => {
  await page?.closeContext();
  await browser?.close();
  await server?.close();
  pictures?.remove();
});

// An RGBA picture as ImageMagick reads it (a PAM file), from rows of [red, green, blue, alpha].
function pam(name, rows) {
  const width = rows[0].length;
  const header = `P7\nWIDTH ${width}\nHEIGHT ${rows.length}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n`;
  const path = pictures.path(`${name}.pam`);
  writeFileSync(path, Buffer.concat([Buffer.from(header, 'latin1'), Buffer.from(rows.flat(2))]));
  return path;
}

// Colours whose grey the reading's grey_level gives, and transparency laid over white.
const colours = [
  [[0, 0, 0, 255], [255, 255, 255, 255], [255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [255, 255, 0, 255]],
  [[0, 255, 255, 255], [128, 128, 128, 255], [200, 30, 90, 255], [17, 34, 51, 255], [250, 240, 230, 255], [90, 90, 200, 255]],
  [[0, 0, 0, 128], [255, 0, 0, 0], [0, 0, 255, 64], [0, 0, 0, 255], [255, 255, 255, 255], [10, 200, 10, 255]],
];
const overWhite = ([red, green, blue, alpha]) => greyLevel(...[red, green, blue].map((value) => Math.round((value * alpha + 255 * (255 - alpha)) / 255)));

const bytesOf = (path) => [...readFileSync(path)];

// A JPEG with an EXIF segment giving its orientation (6: shown turned a quarter clockwise), as a
// phone's camera writes it.
function withOrientation(jpeg, orientation) {
  const tiff = [0x49, 0x49, 0x2a, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0, 0, 0, 0, 0];
  const payload = [...Buffer.from('Exif\0\0', 'latin1'), ...tiff];
  const segment = [0xff, 0xe1, (payload.length + 2) >> 8, (payload.length + 2) & 0xff, ...payload];
  return Buffer.concat([jpeg.subarray(0, 2), Buffer.from(segment), jpeg.subarray(2)]);
}

// Decodes in the page; `kind` is how the bytes are handed over (a File, a Blob, an ArrayBuffer
// or a Uint8Array). Resolves to the error, or to the grey's sides and pixels.
async function decodeInPage(bytes, kind = 'file') {
  return page.evaluate(async (data, how) => {
    const { decodePicture } = await import('/reading/picture_decoder.mjs');
    const array = new Uint8Array(data);
    const input = { file: () => new File([array], 'picture'), blob: () => new Blob([array]), buffer: () => array.buffer,
                    bytes: () => array }[how]();
    const decoded = await decodePicture(input);
    if (decoded.error) return { error: decoded.error };
    const { grey, reduction } = decoded.picture;
    return { width: grey.width, height: grey.height, pixels: [...grey.pixels], reduction, header: decoded.header };
  }, bytes, kind);
}

test('the sides come from each format\'s header, without decoding', () => {
  const source = pam('sides', Array.from({ length: 23 }, (_, y) => Array.from({ length: 37 }, (_, x) => [x * 6, y * 10, 128, 255])));
  const cases = [
    ['png', 'a.png', []],
    ['png', 'palette.png', ['-colors', '64', '-type', 'Palette']],
    ['jpeg', 'a.jpg', []],
    ['jpeg', 'progressive.jpg', ['-interlace', 'JPEG']],
    ['webp', 'lossy.webp', []],
    ['webp', 'lossless.webp', ['-define', 'webp:lossless=true']],
    ['webp', 'extended.webp', ['-alpha', 'on', '-channel', 'A', '-evaluate', 'set', '50%', '+channel']],
    ['gif', 'a.gif', []],
    ['bmp', 'a.bmp', []],
    ['bmp', 'core.bmp', ['-define', 'bmp:format=bmp2']],
    ['jpeg', 'with-exif.jpg'],
  ];
  const exif = withOrientation(readFileSync(pictures.convert([source], 'plain.jpg')), 6);
  for (const [format, name, options] of cases) {
    const bytes = name === 'with-exif.jpg' ? exif : readFileSync(pictures.convert([source, ...options], name));
    assert.equal(formatOf(bytes), format, name);
    assert.deepEqual(readHeader(bytes), { format, width: 37, height: 23 }, name);
    assert.equal(isCutShort(bytes, format), false, `${name} whole`);
    assert.equal(isCutShort(Buffer.concat([bytes, Buffer.alloc(100)]), format), false, `${name} with bytes after its end`);
    assert.equal(isCutShort(bytes.subarray(0, Math.floor(bytes.length * 0.6)), format), true, `${name} cut short`);
  }
  assert.equal(formatOf(Buffer.from('width 5\nheight 5\n')), null);
  assert.equal(readHeader(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13])), null);
});

test('the grey and the sizes in messages are the reading\'s', () => {
  // grey_level's own figures: the mean of the luminance and the darkest channel.
  assert.deepEqual([[0, 0, 0], [255, 255, 255], [255, 0, 0], [0, 0, 255], [255, 255, 0], [128, 128, 128]]
    .map((colour) => greyLevel(...colour)), [0, 255, 38, 15, 113, 128]);
  assert.deepEqual([40e6, 12.02e6, 2.5e6, 9.97e6].map(megapixels),
                   ['40 megapixels', '12 megapixels', '2.5 megapixels', '10 megapixels']);
});

test('every format decodes to the grey the reading sees, transparency over white', slow, async () => {
  const source = pam('colours', colours);
  const opaqueRows = colours.map((row) => row.map(([r, g, b]) => [r, g, b, 255]));
  const opaque = pam('opaque', opaqueRows);
  const expected = (rows) => rows.flat().map(overWhite);
  // A palette's transparency is all or nothing.
  const binaryRows = colours.map((row) => row.map(([r, g, b, a]) => [r, g, b, a >= 128 ? 255 : 0]));
  const binary = pam('binary', binaryRows);
  const cases = [
    ['a PNG with transparency', pictures.convert([source], 'colours.png'), colours],
    ['a palette PNG', pictures.convert([binary, '-type', 'PaletteAlpha'], 'palette.png'), binaryRows],
    ['a lossless WebP', pictures.convert([source, '-define', 'webp:lossless=true'], 'colours.webp'), colours],
    ['a BMP', pictures.convert([opaque, '-type', 'TrueColor'], 'colours.bmp'), opaqueRows],
    ['a GIF', pictures.convert([opaque], 'colours.gif'), opaqueRows],
  ];
  // A file's colour notes (here a gamma of 1) are not applied: the reading sees the values the
  // file holds, as the native decoder gives them.
  cases.push(['a PNG with a gamma of its own',
              pictures.convert([opaque, '-set', 'gamma', '1.0', '-define', 'png:include-chunk=gAMA'], 'gamma.png'), opaqueRows]);
  for (const [name, path, rows] of cases) {
    const decoded = await decodeInPage(bytesOf(path));
    assert.equal(decoded.error, undefined, `${name}: ${JSON.stringify(decoded.error)}`);
    assert.deepEqual([decoded.width, decoded.height, decoded.reduction], [6, 3, 1], name);
    const want = expected(rows);
    // Transparency is laid over white in 8 bits, a level apart at most; opaque pixels exactly.
    decoded.pixels.forEach((value, i) => assert.ok(Math.abs(value - want[i]) <= (rows.flat()[i][3] === 255 ? 0 : 1),
                                                   `${name}, pixel ${i}: ${value}, not ${want[i]}`));
  }

  // A JPEG: as ImageMagick decodes it, to within what two decoders' rounding differ by.
  const jpeg = pictures.convert([opaque, '-quality', '95', '-sampling-factor', '1x1'], 'colours.jpg');
  const reference = readFileSync(pictures.convert([jpeg, '-depth', '8'], 'colours-back.rgb'));
  const decoded = await decodeInPage(bytesOf(jpeg), 'blob');
  assert.deepEqual([decoded.width, decoded.height], [6, 3]);
  decoded.pixels.forEach((value, i) => {
    const want = greyLevel(reference[3 * i], reference[3 * i + 1], reference[3 * i + 2]);
    assert.ok(Math.abs(value - want) <= 3, `the JPEG's pixel ${i}: ${value}, ImageMagick's ${want}`);
  });
});

test('a photo is turned as its EXIF says, and any bytes, a File, a Blob or a buffer, decode alike', slow, async () => {
  const source = pam('wide', Array.from({ length: 20 }, () => Array.from({ length: 30 }, () => [200, 200, 200, 255])));
  const turned = [...withOrientation(readFileSync(pictures.convert([source], 'turned.jpg')), 6)];
  const read = await decodeInPage(turned);
  assert.deepEqual([read.width, read.height], [20, 30]);
  assert.deepEqual(read.header, { format: 'jpeg', width: 30, height: 20 });
  for (const kind of ['blob', 'buffer', 'bytes']) assert.deepEqual(await decodeInPage(turned, kind), read, kind);
});

test('a picture larger than a canvas tile decodes whole, pixel for pixel', slow, async () => {
  // Wider than 4096 and taller than one tile of 4096 columns: four tiles, each edge crossed.
  const [width, height] = [5000, 1100];
  const pgm = pictures.path('large.pgm');
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) pixels[y * width + x] = (x * 7 + y * 13) & 255;
  writeFileSync(pgm, Buffer.concat([Buffer.from(`P5\n${width} ${height}\n255\n`), pixels]));
  const png = bytesOf(pictures.convert([pgm], 'large.png'));
  const wrong = await page.evaluate(async (data, w, h) => {
    const { decodePicture } = await import('/reading/picture_decoder.mjs');
    const { picture } = await decodePicture(new Uint8Array(data));
    if (picture.grey.width !== w || picture.grey.height !== h) return -1;
    let count = 0;
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) count += picture.grey.pixels[y * w + x] !== ((x * 7 + y * 13) & 255);
    return count;
  }, png, width, height);
  assert.equal(wrong, 0);
});

// A PNG's signature and header chunk (with its CRC) and the end chunk: the sides of any picture
// in a few bytes.
function pngHeaderOnly(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    let crc = 0xffffffff;
    for (const byte of body) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE((crc ^ 0xffffffff) >>> 0);
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 0, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IEND', Buffer.alloc(0))]);
}

test('files that are no picture, cut short, damaged or too large are refused with their sentence', slow, async () => {
  const source = pam('small', Array.from({ length: 16 }, (_, y) => Array.from({ length: 16 }, (_, x) => [x * 16, y * 16, 0, 255])));
  const png = readFileSync(pictures.convert([source], 'small.png'));
  const jpeg = readFileSync(pictures.convert([source], 'small.jpg'));
  const gif = readFileSync(pictures.convert([source], 'small.gif'));
  // The compressed data of the PNG's IDAT chunk spoiled, its chunks whole.
  const spoiled = Buffer.from(png);
  const data = spoiled.indexOf('IDAT') + 4;
  spoiled.fill(0xa5, data + 2, data + spoiled.readUInt32BE(data - 8));
  const cutShort = { fault: 'CutShort', message: 'The picture\'s file is cut short.' };
  const damaged = { fault: 'Damaged', message: 'The picture\'s file is damaged.' };
  const notAPicture = { fault: 'NotAPicture', message: 'This file is not a picture the app can read (PNG, JPEG, WebP, GIF or BMP).' };
  const cases = [
    ['a puzzle file', Buffer.from('width 5\nheight 5\nrows\n1\n'), notAPicture],
    ['an empty file', Buffer.alloc(0), notAPicture],
    ['a PNG cut short', png.subarray(0, png.length >> 1), cutShort],
    ['a JPEG cut short', jpeg.subarray(0, jpeg.length >> 1), cutShort],
    ['a GIF cut short', gif.subarray(0, gif.length >> 1), cutShort],
    ['a PNG signature and nothing', png.subarray(0, 8), damaged],
    ['a PNG whose pixel data is spoiled', spoiled, damaged],
    ['a PNG of 20000 x 20000', pngHeaderOnly(20000, 20000),
     { fault: 'TooLarge', message: 'This picture is 20000 x 20000 pixels; the largest read is 40 megapixels.' }],
    ['a PNG of 8000 x 5001', pngHeaderOnly(8000, 5001),
     { fault: 'TooLarge', message: 'This picture is 8000 x 5001 pixels; the largest read is 40 megapixels.' }],
  ];
  // Anything refused from its bytes is refused before the browser's decoder sees it.
  await page.evaluate(() => {
    window.decodes = 0;
    const decode = window.createImageBitmap;
    window.createImageBitmap = (...args) => {
      ++window.decodes;
      return decode.apply(window, args);
    };
  });
  for (const [name, bytes, error] of cases) {
    const before = await page.evaluate(() => window.decodes);
    assert.deepEqual(await decodeInPage([...bytes]), { error }, name);
    const decodes = (await page.evaluate(() => window.decodes)) - before;
    assert.equal(decodes, name.includes('spoiled') ? 1 : 0, `${name}: ${decodes} decodes`);
  }
  // At the bound itself, a picture is decoded (an 8000 x 5000 PNG header reaches the decoder).
  assert.equal((await decodeInPage([...pngHeaderOnly(8000, 5000)])).error.fault, 'Damaged');
});
