// The recognizer's byte layout (site/reading/recognition_codec.js), under node: the bytes of a
// batch field by field as its comment documents them (the C++ side is written against that),
// round trips, and malformed batches refused with a RangeError rather than read past their end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import '../site/reading/recognition_codec.js';

const codec = globalThis.nonogramRecognitionCodec;

// Little-endian fields, as the layout's comment spells them.
function bytes(...fields) {
  const out = [];
  for (const [kind, value] of fields) {
    const view = new DataView(new ArrayBuffer(4));
    if (kind === 'magic') out.push(...[...value].map((c) => c.charCodeAt(0)));
    else if (kind === 'u8') out.push(value);
    else if (kind === 'raw') out.push(...value);
    else if (kind === 'string') {
      const text = new TextEncoder().encode(value);
      view.setUint32(0, text.length, true);
      out.push(...new Uint8Array(view.buffer), ...text);
    } else {
      if (kind === 'u32') view.setUint32(0, value, true);
      if (kind === 'i32') view.setInt32(0, value, true);
      if (kind === 'f32') view.setFloat32(0, value, true);
      out.push(...new Uint8Array(view.buffer));
    }
  }
  return new Uint8Array(out);
}

const requests = [
  { id: 7, mode: 'SingleLine', whitelist: '0123456789', crop: { width: 3, height: 2, pixels: new Uint8Array([0, 1, 2, 253, 254, 255]) } },
  { id: -2, mode: 'Block', whitelist: '', crop: { width: 1, height: 1, pixels: new Uint8Array([128]) } },
  { id: 0, mode: 'SingleCharacter', whitelist: '½€', crop: { width: 0, height: 0, pixels: new Uint8Array() } },
  { id: 2147483647, mode: 'SingleWord', whitelist: ' 0', crop: { width: 0, height: 5, pixels: new Uint8Array() } },
];
const answers = [
  {
    id: 7,
    text: '12\n',
    symbols: [
      { text: '1', box: { left: 10, top: 13, width: 9, height: 14 }, confidence: 99.5,
        choices: [{ text: '1', confidence: 93.25 }, { text: '7', confidence: 0 }] },
      { text: '2', box: { left: 22, top: 13, width: 10, height: 14 }, confidence: 98.75, choices: [] },
    ],
  },
  { id: -2, text: '', symbols: [] },
  { id: 3, text: 'é\n', symbols: [{ text: 'é', box: { left: 0, top: 0, width: 0, height: 0 }, confidence: 0, choices: [] }] },
];

test('a batch of requests is laid out field by field as documented', () => {
  const encoded = codec.encodeRequests(requests.slice(0, 2));
  const expected = bytes(['magic', 'NRQ1'], ['u32', 2],
    ['i32', 7], ['u8', 0], ['string', '0123456789'], ['i32', 3], ['i32', 2], ['raw', [0, 1, 2, 253, 254, 255]],
    ['i32', -2], ['u8', 3], ['string', ''], ['i32', 1], ['i32', 1], ['raw', [128]]);
  assert.deepEqual(encoded, expected);
});

test('a batch of answers is laid out field by field as documented', () => {
  const encoded = codec.encodeAnswers(answers.slice(0, 2));
  const expected = bytes(['magic', 'NRA1'], ['u32', 2],
    ['i32', 7], ['string', '12\n'], ['u32', 2],
    ['string', '1'], ['i32', 10], ['i32', 13], ['i32', 9], ['i32', 14], ['f32', 99.5], ['u32', 2],
    ['string', '1'], ['f32', 93.25], ['string', '7'], ['f32', 0],
    ['string', '2'], ['i32', 22], ['i32', 13], ['i32', 10], ['i32', 14], ['f32', 98.75], ['u32', 0],
    ['i32', -2], ['string', ''], ['u32', 0]);
  assert.deepEqual(encoded, expected);
});

test('requests and answers come back as they went, UTF-8, empty crops and extreme ids too', () => {
  assert.deepEqual(codec.decodeRequests(codec.encodeRequests(requests)), requests);
  assert.deepEqual(codec.decodeAnswers(codec.encodeAnswers(answers)), answers);
  // A batch in a larger buffer (a view into the module's memory) reads the same.
  const encoded = codec.encodeAnswers(answers);
  const inside = new Uint8Array(encoded.length + 16);
  inside.set(encoded, 8);
  assert.deepEqual(codec.decodeAnswers(inside.subarray(8, 8 + encoded.length)), answers);
  assert.deepEqual(codec.decodeRequests(codec.encodeRequests([])), []);
});

test('requests the layout cannot hold are refused when encoded', () => {
  assert.throws(() => codec.encodeRequests([{ ...requests[0], mode: 'Sparse' }]), RangeError);
  assert.throws(() => codec.encodeRequests([{ ...requests[0], crop: { width: 3, height: 3, pixels: new Uint8Array(6) } }]), RangeError);
});

test('malformed batches are refused with a RangeError, never read past their end', () => {
  const request = codec.encodeRequests(requests);
  const answer = codec.encodeAnswers(answers);
  // Every batch cut short, at each of its bytes.
  for (let length = 0; length < request.length; ++length) {
    assert.throws(() => codec.decodeRequests(request.subarray(0, length)), RangeError, `requests cut at ${length}`);
  }
  for (let length = 0; length < answer.length; ++length) {
    assert.throws(() => codec.decodeAnswers(answer.subarray(0, length)), RangeError, `answers cut at ${length}`);
  }
  const withByte = (batch, at, value) => {
    const changed = batch.slice();
    changed[at] = value;
    return changed;
  };
  const cases = [
    ['a request batch signature', () => codec.decodeRequests(withByte(request, 3, 0x32))],
    ['answers read as requests', () => codec.decodeRequests(answer)],
    ['a mode beyond Block', () => codec.decodeRequests(withByte(request, 12, 4))],
    ['a count no bytes can hold', () => codec.decodeRequests(bytes(['magic', 'NRQ1'], ['u32', 0xffffffff]))],
    ['a crop larger than its bytes', () => codec.decodeRequests(bytes(['magic', 'NRQ1'], ['u32', 1], ['i32', 1], ['u8', 0],
                                                                      ['string', ''], ['i32', 65536], ['i32', 65536]))],
    ['bytes after the last request', () => codec.decodeRequests(new Uint8Array([...request, 0]))],
    ['a symbol count no bytes can hold', () => codec.decodeAnswers(bytes(['magic', 'NRA1'], ['u32', 1], ['i32', 1], ['string', ''],
                                                                          ['u32', 1 << 30]))],
    ['a text that is no UTF-8', () => codec.decodeAnswers(bytes(['magic', 'NRA1'], ['u32', 1], ['i32', 1], ['u32', 1], ['raw', [0xff]],
                                                                 ['u32', 0]))],
  ];
  for (const [name, decode] of cases) assert.throws(decode, RangeError, name);
});
