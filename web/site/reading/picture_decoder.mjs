// The picture reader's decoder in a browser: a picture file (File, Blob, ArrayBuffer or bytes)
// into 8-bit grey pixels as the reading takes them (reading/picture_decoder.h: each pixel's
// grey_level, transparency laid over white), with the checks the reading makes around the native
// decoder (reading/picture_file.h, reading_job.cpp) and their sentences: the format by its
// signature, the size from the header before anything is decoded, a file cut short. The
// browser's own decoder (createImageBitmap) does the rest, so PNG and JPEG, and WebP, GIF and BMP
// too, whose headers are read here as well.
//
//   const decoded = await decodePicture(file);
//   if (decoded.error) show(decoded.error.message);
//   else read(decoded.picture.grey, decoded.picture.reduction);  // { width, height, pixels }
//
// Runs on the page or in a worker with OffscreenCanvas.

/// What the reading refuses from the header: more pixels than this (ReadingOptions).
export const largestPicturePixels = 40_000_000;

const messages = {
  NotAPicture: 'This file is not a picture the app can read (PNG, JPEG, WebP, GIF or BMP).',
  Damaged: 'The picture\'s file is damaged.',
  CutShort: 'The picture\'s file is cut short.',
  OutOfMemory: 'There is not enough memory to read this picture.',
};

const failure = (fault, message = messages[fault]) => ({ error: { fault, message } });

/// The grey level the reading sees for a colour (reading/image.h's grey_level): the mean of the
/// luminance and the darkest channel.
export function greyLevel(red, green, blue) {
  const luma = Math.trunc((299 * red + 587 * green + 114 * blue + 500) / 1000);
  return (luma + Math.min(red, green, blue) + 1) >> 1;
}

/// "2.5 megapixels", "40 megapixels", as the reading's messages give a count of pixels.
export function megapixels(pixels) {
  const millions = pixels / 1e6;
  return millions >= 10 || Math.abs(millions - Math.round(millions)) < 0.05
    ? `${Math.round(millions)} megapixels` : `${millions.toFixed(1)} megapixels`;
}

const startsWith = (bytes, signature, at = 0) =>
  bytes.length >= at + signature.length && signature.every((value, i) => bytes[at + i] === value);
const ascii = (text) => [...text].map((character) => character.charCodeAt(0));
const big16 = (bytes, at) => (bytes[at] << 8) | bytes[at + 1];
const big32 = (bytes, at) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
const little16 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);
const little24 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
const little32 = (bytes, at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;

const pngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

/// The format whose signature the bytes begin with: 'png', 'jpeg', 'webp', 'gif', 'bmp', or null.
export function formatOf(bytes) {
  if (startsWith(bytes, pngSignature)) return 'png';
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) return 'jpeg';
  if (startsWith(bytes, ascii('RIFF')) && startsWith(bytes, ascii('WEBP'), 8)) return 'webp';
  if (startsWith(bytes, ascii('GIF87a')) || startsWith(bytes, ascii('GIF89a'))) return 'gif';
  if (startsWith(bytes, ascii('BM'))) return 'bmp';
  return null;
}

// The sides of a JPEG from its first frame header, walking the markers before it.
function jpegSides(bytes) {
  let at = 2;
  while (at + 4 <= bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) { // fill byte
      ++at;
      continue;
    }
    if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { // no length
      at += 2;
      continue;
    }
    const length = big16(bytes, at + 2);
    if (length < 2) return null;
    const frame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (frame) return at + 9 <= bytes.length ? { height: big16(bytes, at + 5), width: big16(bytes, at + 7) } : null;
    if (marker === 0xda || marker === 0xd9) return null; // the scan or the end, and no frame before
    at += 2 + length;
  }
  return null;
}

function webpSides(bytes) {
  if (bytes.length < 30) return null;
  const chunk = String.fromCharCode(...bytes.subarray(12, 16));
  if (chunk === 'VP8X') return { width: little24(bytes, 24) + 1, height: little24(bytes, 27) + 1 };
  if (chunk === 'VP8L' && bytes[20] === 0x2f) {
    const bits = little32(bytes, 21);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (chunk === 'VP8 ' && startsWith(bytes, [0x9d, 0x01, 0x2a], 23)) {
    return { width: little16(bytes, 26) & 0x3fff, height: little16(bytes, 28) & 0x3fff };
  }
  return null;
}

/// The format and sides in the header, read without decoding: { format, width, height }, or
/// null when the bytes begin no picture whose header can be read.
export function readHeader(bytes) {
  const format = formatOf(bytes);
  let sides = null;
  if (format === 'png') {
    if (bytes.length >= 24 && startsWith(bytes, ascii('IHDR'), 12)) sides = { width: big32(bytes, 16), height: big32(bytes, 20) };
  } else if (format === 'jpeg') {
    sides = jpegSides(bytes);
  } else if (format === 'webp') {
    sides = webpSides(bytes);
  } else if (format === 'gif') {
    if (bytes.length >= 10) sides = { width: little16(bytes, 6), height: little16(bytes, 8) };
  } else if (format === 'bmp' && bytes.length >= 26) {
    const core = little32(bytes, 14) === 12;
    sides = core ? { width: little16(bytes, 18), height: little16(bytes, 20) }
      : { width: little32(bytes, 18) | 0, height: Math.abs(little32(bytes, 22) | 0) };
  }
  if (!sides || !(sides.width > 0) || !(sides.height > 0)) return null;
  return { format, width: sides.width, height: sides.height };
}

// The chunks from the signature on: false when one runs past the end or the walk ends
// without IEND.
function pngComplete(bytes) {
  let at = pngSignature.length;
  while (at + 12 <= bytes.length) {
    const next = at + 12 + big32(bytes, at);
    if (next > bytes.length) return false;
    if (startsWith(bytes, ascii('IEND'), at + 4)) return true;
    at = next;
  }
  return false;
}

function gifComplete(bytes) {
  const table = (flags) => (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
  const subBlocks = (at) => {
    while (at < bytes.length) {
      if (bytes[at] === 0) return at + 1;
      at += bytes[at] + 1;
    }
    return -1;
  };
  let at = 13 + table(bytes[10]);
  while (at >= 0 && at < bytes.length) {
    const block = bytes[at];
    if (block === 0x3b) return true;
    if (block === 0x21) at = subBlocks(at + 2);
    else if (block === 0x2c) at = at + 10 <= bytes.length ? subBlocks(at + 10 + table(bytes[at + 9]) + 1) : -1;
    else return true; // not a block: damaged rather than short, which the decoder says
  }
  return false;
}

/// True when the file ends before its picture does. Data after the end of the picture is not a
/// fault (as the reading's own check).
export function isCutShort(bytes, format) {
  switch (format) {
    case 'png': return !pngComplete(bytes);
    case 'jpeg':
      for (let at = bytes.length - 1; at > 3; --at) {
        if (bytes[at - 1] === 0xff && bytes[at] === 0xd9) return false;
      }
      return true;
    case 'webp': return bytes.length < 8 + little32(bytes, 4);
    case 'gif': return !gifComplete(bytes);
    case 'bmp': return bytes.length < little32(bytes, 2);
    default: return false;
  }
}

async function bytesOf(input) {
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  if (ArrayBuffer.isView(input)) return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
  return new Uint8Array(await input.arrayBuffer());
}

function canvas(width, height) {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(width, height);
  const element = document.createElement('canvas');
  element.width = width;
  element.height = height;
  return element;
}

// The bitmap's grey, tile by tile, so that no canvas is larger than a phone's browser allows
// and the colour pixels of only one tile are held at a time.
function greyOf(bitmap) {
  const { width, height } = bitmap;
  const grey = new Uint8Array(width * height);
  const tileWidth = Math.min(width, 4096);
  const tileHeight = Math.max(1, Math.min(height, Math.floor((1 << 22) / tileWidth)));
  const surface = canvas(tileWidth, tileHeight);
  const context = surface.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.imageSmoothingEnabled = false;
  for (let top = 0; top < height; top += tileHeight) {
    const rows = Math.min(tileHeight, height - top);
    for (let left = 0; left < width; left += tileWidth) {
      const columns = Math.min(tileWidth, width - left);
      // White under the picture: a transparent pixel reads as the paper it would be shown on.
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, columns, rows);
      context.drawImage(bitmap, left, top, columns, rows, 0, 0, columns, rows);
      const colours = context.getImageData(0, 0, columns, rows).data;
      for (let y = 0; y < rows; ++y) {
        let from = y * columns * 4;
        let to = (top + y) * width + left;
        for (let x = 0; x < columns; ++x, from += 4) {
          grey[to++] = greyLevel(colours[from], colours[from + 1], colours[from + 2]);
        }
      }
    }
  }
  return grey;
}

/// Decodes a picture file: { picture: { grey: { width, height, pixels }, reduction }, header }, or
/// { error: { fault, message } } with fault 'NotAPicture', 'Damaged', 'CutShort', 'TooLarge' or
/// 'OutOfMemory' (the reading's names) and one sentence to show. The option largestPixels is the
/// reading's bound. The reduction is always 1: the reading allows one only for pictures beyond
/// 48 megapixels, which its bound refuses.
export async function decodePicture(input, { largestPixels = largestPicturePixels } = {}) {
  let bytes;
  try {
    bytes = await bytesOf(input);
  } catch {
    return failure('Damaged', 'The picture\'s file could not be read.');
  }
  const format = formatOf(bytes);
  if (!format) return failure('NotAPicture');
  const header = readHeader(bytes);
  if (!header) return failure('Damaged');
  if (header.width * header.height > largestPixels) {
    return failure('TooLarge', `This picture is ${header.width} x ${header.height} pixels; the largest read is ${megapixels(largestPixels)}.`);
  }
  if (isCutShort(bytes, format)) return failure('CutShort');

  let bitmap;
  try {
    // The file's own values, as the native decoder gives them: no colour profile applied. The
    // orientation a photo's EXIF gives is applied, as the browser shows the photo.
    bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none' });
  } catch (error) {
    return failure(error instanceof RangeError ? 'OutOfMemory' : 'Damaged');
  }
  try {
    const pixels = greyOf(bitmap);
    if (!pixels) return failure('OutOfMemory');
    return { picture: { grey: { width: bitmap.width, height: bitmap.height, pixels }, reduction: 1 }, header };
  } catch (error) {
    return failure(error instanceof RangeError || error?.name === 'QuotaExceededError' ? 'OutOfMemory' : 'Damaged');
  } finally {
    bitmap.close();
  }
}
