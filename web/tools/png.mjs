// A PNG encoder for opaque images, enough for the app's icons: no library needed. An image of at
// most 256 colours is written with a palette, at the fewest bits per pixel that hold its colours
// (an icon of three colours takes 2 bits a pixel instead of 24), any other as RGB.
import { deflateSync } from 'node:zlib';

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const body = Buffer.concat([head.subarray(4), data]);
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(body), 0);
  return Buffer.concat([head.subarray(0, 4), body, tail]);
}

// The image's colours in the order met, or null past 256.
function paletteOf(pixels) {
  const index = new Map();
  for (const [r, g, b] of pixels) {
    const key = (r << 16) | (g << 8) | b;
    if (!index.has(key)) {
      if (index.size === 256) return null;
      index.set(key, index.size);
    }
  }
  return index;
}

/// The PNG file of a width x height image; `pixel(x, y)` gives [r, g, b].
export function encodePng(width, height, pixel) {
  const pixels = [];
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) pixels.push(pixel(x, y));
  const palette = paletteOf(pixels);
  const depth = palette === null ? 8 : [1, 2, 4, 8].find((bits) => palette.size <= 2 ** bits);
  const rowBytes = palette === null ? 3 * width : Math.ceil((width * depth) / 8);
  const rows = Buffer.alloc(height * (1 + rowBytes)); // each row: filter 0 (none), then its pixels
  for (let y = 0; y < height; ++y) {
    const start = y * (1 + rowBytes) + 1;
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = pixels[y * width + x];
      if (palette === null) {
        rows.set([r, g, b], start + 3 * x);
      } else {
        const bit = x * depth;
        rows[start + (bit >> 3)] |= palette.get((r << 16) | (g << 8) | b) << (8 - depth - (bit & 7));
      }
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth; // bits per channel, or per palette index
  header[9] = palette === null ? 2 : 3; // RGB, or indexed colour
  const chunks = [chunk('IHDR', header)];
  if (palette !== null) {
    const entries = Buffer.alloc(3 * palette.size);
    for (const [key, at] of palette) entries.set([key >> 16, (key >> 8) & 0xff, key & 0xff], 3 * at);
    chunks.push(chunk('PLTE', entries));
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    ...chunks,
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
