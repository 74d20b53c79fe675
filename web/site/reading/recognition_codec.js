// The recognizer's batches as bytes: the requests the reading (C++) hands to the recognizer
// worker, and the answers it gets back, in one documented layout so that either side can be
// written against it and a batch crosses from the module's memory to the worker in one copy.
//
// Every integer is little-endian (WebAssembly's own order, so the C++ side may memcpy); a string
// is a u32 byte length followed by its UTF-8 bytes, without a terminating zero.
//
//   Requests: "NRQ1", u32 count, then per request
//     i32 id
//     u8  mode: 0 SingleLine, 1 SingleWord, 2 SingleCharacter, 3 Block (RecognitionMode's order)
//     string whitelist (empty: any character)
//     i32 width, i32 height, then width x height grey bytes, row after row (0 black, 255 white)
//   Answers: "NRA1", u32 count, then per answer
//     i32 id, string text, u32 symbol count, then per symbol
//       string text, i32 left, i32 top, i32 width, i32 height, f32 confidence (0 to 100),
//       u32 choice count, then per choice: string text, f32 confidence (0 to 100)
//
// A classic script with no import or export, so that the worker loads it with importScripts and
// a page module with `import './recognition_codec.js'`; both find it as
// globalThis.nonogramRecognitionCodec. A malformed batch throws a RangeError saying where.
'use strict';

(() => {
  const modes = ['SingleLine', 'SingleWord', 'SingleCharacter', 'Block'];
  const requestsMagic = 'NRQ1';
  const answersMagic = 'NRA1';
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8', { fatal: true });

  // A growing buffer of little-endian fields.
  class Writer {
    constructor(size) {
      this.bytes = new Uint8Array(size);
      this.view = new DataView(this.bytes.buffer);
      this.at = 0;
    }

    room(count) {
      if (this.at + count <= this.bytes.length) return;
      const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.at + count));
      grown.set(this.bytes.subarray(0, this.at));
      this.bytes = grown;
      this.view = new DataView(grown.buffer);
    }

    magic(text) {
      this.room(4);
      for (let i = 0; i < 4; ++i) this.bytes[this.at + i] = text.charCodeAt(i);
      this.at += 4;
    }

    u8(value) {
      this.room(1);
      this.view.setUint8(this.at, value);
      this.at += 1;
    }

    u32(value) {
      this.room(4);
      this.view.setUint32(this.at, value, true);
      this.at += 4;
    }

    i32(value) {
      this.room(4);
      this.view.setInt32(this.at, value, true);
      this.at += 4;
    }

    f32(value) {
      this.room(4);
      this.view.setFloat32(this.at, value, true);
      this.at += 4;
    }

    raw(bytes) {
      this.room(bytes.length);
      this.bytes.set(bytes, this.at);
      this.at += bytes.length;
    }

    string(text) {
      const bytes = encoder.encode(text);
      this.u32(bytes.length);
      this.raw(bytes);
    }

    done() {
      return this.bytes.slice(0, this.at);
    }
  }

  class Reader {
    constructor(bytes, what) {
      this.bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      this.view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
      this.at = 0;
      this.what = what;
    }

    need(count, field) {
      if (count > this.bytes.length - this.at) {
        throw new RangeError(`${this.what}: ${field} at byte ${this.at} runs past the end (${this.bytes.length} bytes)`);
      }
    }

    magic(expected) {
      this.need(4, 'the signature');
      const found = String.fromCharCode(...this.bytes.subarray(0, 4));
      if (found !== expected) throw new RangeError(`${this.what}: begins with no "${expected}"`);
      this.at = 4;
    }

    u8(field) {
      this.need(1, field);
      return this.view.getUint8(this.at++);
    }

    u32(field) {
      this.need(4, field);
      const value = this.view.getUint32(this.at, true);
      this.at += 4;
      return value;
    }

    i32(field) {
      this.need(4, field);
      const value = this.view.getInt32(this.at, true);
      this.at += 4;
      return value;
    }

    f32(field) {
      this.need(4, field);
      const value = this.view.getFloat32(this.at, true);
      this.at += 4;
      return value;
    }

    raw(count, field) {
      this.need(count, field);
      const bytes = this.bytes.slice(this.at, this.at + count);
      this.at += count;
      return bytes;
    }

    string(field) {
      const length = this.u32(`${field}'s length`);
      this.need(length, field);
      let text;
      try {
        text = decoder.decode(this.bytes.subarray(this.at, this.at + length));
      } catch {
        throw new RangeError(`${this.what}: ${field} at byte ${this.at} is no UTF-8`);
      }
      this.at += length;
      return text;
    }

    // A count of items of at least `smallest` bytes each: one the remaining bytes cannot hold is
    // refused before anything is allocated for it.
    count(smallest, field) {
      const count = this.u32(field);
      if (count * smallest > this.bytes.length - this.at) {
        throw new RangeError(`${this.what}: ${field} ${count} is more than the remaining bytes hold`);
      }
      return count;
    }

    end() {
      if (this.at !== this.bytes.length) {
        throw new RangeError(`${this.what}: ${this.bytes.length - this.at} bytes after the last item`);
      }
    }
  }

  /// [{ id, mode: 'SingleLine' | ..., whitelist, crop: { width, height, pixels } }] -> Uint8Array
  function encodeRequests(requests) {
    const writer = new Writer(64 + requests.reduce((sum, request) => sum + 32 + request.crop.pixels.length, 0));
    writer.magic(requestsMagic);
    writer.u32(requests.length);
    for (const request of requests) {
      const mode = modes.indexOf(request.mode ?? 'SingleLine');
      if (mode < 0) throw new RangeError(`request ${request.id}: no recognition mode "${request.mode}"`);
      const { width, height, pixels } = request.crop;
      if (pixels.length !== Math.max(width, 0) * Math.max(height, 0)) {
        throw new RangeError(`request ${request.id}: ${pixels.length} pixels for a crop of ${width} x ${height}`);
      }
      writer.i32(request.id);
      writer.u8(mode);
      writer.string(request.whitelist ?? '');
      writer.i32(width);
      writer.i32(height);
      writer.raw(pixels);
    }
    return writer.done();
  }

  function decodeRequests(bytes) {
    const reader = new Reader(bytes, 'requests');
    reader.magic(requestsMagic);
    const count = reader.count(17, 'the request count');
    const requests = [];
    for (let i = 0; i < count; ++i) {
      const id = reader.i32('an id');
      const modeNumber = reader.u8('a mode');
      if (modeNumber >= modes.length) throw new RangeError(`requests: request ${id} has no mode ${modeNumber}`);
      const whitelist = reader.string('a whitelist');
      const width = reader.i32('a width');
      const height = reader.i32('a height');
      // Negative sides are an empty crop, as the reading's own pictures take them.
      const size = Math.max(width, 0) * Math.max(height, 0);
      const pixels = reader.raw(size, `the pixels of request ${id}`);
      requests.push({ id, mode: modes[modeNumber], whitelist, crop: { width, height, pixels } });
    }
    reader.end();
    return requests;
  }

  /// [{ id, text, symbols: [{ text, box: { left, top, width, height }, confidence,
  ///    choices: [{ text, confidence }] }] }] -> Uint8Array
  function encodeAnswers(answers) {
    const writer = new Writer(1024);
    writer.magic(answersMagic);
    writer.u32(answers.length);
    for (const answer of answers) {
      writer.i32(answer.id);
      writer.string(answer.text);
      writer.u32(answer.symbols.length);
      for (const symbol of answer.symbols) {
        writer.string(symbol.text);
        writer.i32(symbol.box.left);
        writer.i32(symbol.box.top);
        writer.i32(symbol.box.width);
        writer.i32(symbol.box.height);
        writer.f32(symbol.confidence);
        writer.u32(symbol.choices.length);
        for (const choice of symbol.choices) {
          writer.string(choice.text);
          writer.f32(choice.confidence);
        }
      }
    }
    return writer.done();
  }

  function decodeAnswers(bytes) {
    const reader = new Reader(bytes, 'answers');
    reader.magic(answersMagic);
    const count = reader.count(12, 'the answer count');
    const answers = [];
    for (let i = 0; i < count; ++i) {
      const id = reader.i32('an id');
      const text = reader.string('a text');
      const symbolCount = reader.count(28, 'a symbol count');
      const symbols = [];
      for (let s = 0; s < symbolCount; ++s) {
        const symbolText = reader.string('a symbol');
        const box = { left: reader.i32('a box'), top: reader.i32('a box'), width: reader.i32('a box'),
                      height: reader.i32('a box') };
        const confidence = reader.f32('a confidence');
        const choiceCount = reader.count(8, 'a choice count');
        const choices = [];
        for (let c = 0; c < choiceCount; ++c) {
          choices.push({ text: reader.string('a choice'), confidence: reader.f32('a choice confidence') });
        }
        symbols.push({ text: symbolText, box, confidence, choices });
      }
      answers.push({ id, text, symbols });
    }
    reader.end();
    return answers;
  }

  globalThis.nonogramRecognitionCodec = Object.freeze({
    modes: Object.freeze([...modes]), encodeRequests, decodeRequests, encodeAnswers, decodeAnswers,
  });
})();
