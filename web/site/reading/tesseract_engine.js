// Tesseract's LSTM engine in the browser: the tesseract.js-core module, driven through its
// WebIDL bindings, and the English model, both fetched from this site's ocr/ folder. What it
// does per crop is what the native recognizer does (reading/native/tesseract_recognizer.cpp):
// OEM 1, the page segmentation mode and the whitelist of each request, the grey crop handed over
// as it is (any scaling and padding are the reading's), symbols with their boxes, confidences
// and the LSTM's other choices.
//
// A classic script for the recognizer's worker (importScripts) and for the benchmark, which runs
// it on a page's main thread too: globalThis.nonogramTesseractEngine.load(options) resolves to
// an engine whose recognize(requests) answers at once (the codec's objects both ways), or
// rejects with an error whose `reason` says why (offline, missing, stalled, damaged, memory,
// unsupported).
'use strict';

(() => {
  // The files make_site.mjs copied from the npm packages, with their sizes:
  // { cores: [{ name, needs, files: [script, module] }], model }, each file { path, bytes } with
  // its path from the site's root.
  const ocrFiles = @OCR_FILES@;

  // Tesseract's own numbers (its enums are not set on the module when it is instantiated here).
  const oemLstmOnly = 1;
  const pageModes = { SingleLine: 7, SingleWord: 8, SingleCharacter: 10, Block: 6 };
  const symbolLevel = 4; // RIL_SYMBOL

  // The smallest modules that use a SIMD and a relaxed SIMD instruction (i8x16.splat, then
  // i8x16.relaxed_swizzle): which core a browser runs.
  const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
  const relaxedSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 15, 1, 13, 0, 65, 0, 253, 15, 65, 0, 253, 15, 253, 128, 2, 11]);

  class LoadFault extends Error {
    constructor(reason, detail) {
      super(detail);
      this.reason = reason;
    }
  }

  const isMemoryError = (error) => error instanceof RangeError ||
    /out of memory|allocation failed|memory access/i.test(String(error && error.message));

  function supports(probe) {
    try {
      return WebAssembly.validate(probe);
    } catch {
      return false;
    }
  }

  /// The core this browser runs, the named one where it can.
  function chosenCore(preferred) {
    const runs = ocrFiles.cores.filter(({ needs }) => needs === 'none' || (needs === 'simd' && supports(simdProbe)) ||
      (needs === 'relaxed-simd' && supports(simdProbe) && supports(relaxedSimdProbe)));
    return runs.find((core) => core.name === preferred) || runs[0];
  }

  // One file, with a deadline that restarts with every chunk: a download that stops is given
  // up after stallMs without a byte, however long a slow one takes in all. Its size is checked.
  async function download(file, siteRoot, stallMs, counted) {
    const controller = new AbortController();
    let timer = 0;
    const arm = () => {
      clearTimeout(timer);
      timer = setTimeout(() => controller.abort(), stallMs);
    };
    const lost = (error) => (controller.signal.aborted ? new LoadFault('stalled', file.path)
      : new LoadFault('offline', `${file.path}: ${error.message}`));
    arm();
    try {
      let response;
      try {
        response = await fetch(new URL(file.path, siteRoot), { signal: controller.signal });
      } catch (error) {
        throw lost(error);
      }
      if (!response.ok) throw new LoadFault('missing', `${file.path}: HTTP ${response.status}`);
      const bytes = new Uint8Array(file.bytes);
      let received = 0;
      const reader = response.body.getReader();
      for (;;) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (error) {
          throw lost(error);
        }
        if (chunk.done) break;
        arm();
        if (received + chunk.value.length > bytes.length) {
          reader.cancel().catch(() => {});
          throw new LoadFault('damaged', `${file.path}: longer than ${file.bytes} bytes`);
        }
        bytes.set(chunk.value, received);
        received += chunk.value.length;
        counted(chunk.value.length);
      }
      if (received !== bytes.length) throw new LoadFault('damaged', `${file.path}: ${received} of ${file.bytes} bytes`);
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }

  async function gunzip(bytes) {
    try {
      const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (error) {
      throw new LoadFault('damaged', `the model does not unpack: ${error.message}`);
    }
  }

  // Runs the core's script from its bytes, so that its download is checked as the others are.
  async function runScript(bytes, path) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    try {
      if (typeof importScripts === 'function') {
        importScripts(url);
      } else {
        await new Promise((resolve, reject) => {
          const script = document.createElement('script');
          script.src = url;
          script.onload = resolve;
          script.onerror = () => reject(new Error('the script does not run'));
          document.head.append(script);
        });
      }
    } catch (error) {
      throw new LoadFault('damaged', `${path}: ${error.message}`);
    } finally {
      URL.revokeObjectURL(url);
    }
    if (typeof globalThis.TesseractCore !== 'function') throw new LoadFault('damaged', `${path} defines no TesseractCore`);
  }

  async function instantiate(compiled, memoryName) {
    let memory = null;
    const messages = [];
    const module = await new Promise((resolve, reject) => {
      globalThis.TesseractCore({
        print: () => {},
        printErr: (text) => messages.push(text),
        // The module compiled here, its memory kept, to hand crops over without a file between.
        instantiateWasm(imports, done) {
          WebAssembly.instantiate(compiled, imports).then((instance) => {
            memory = instance.exports[memoryName];
            done(instance, compiled);
          }, reject);
          return {};
        },
        onAbort: (what) => reject(new Error(`aborted: ${what}`)),
      }).then(resolve, reject);
    });
    return { module, memory, messages };
  }

  class Engine {
    constructor(module, memory, api, core) {
      this.module = module;
      this.memory = memory;
      this.api = api;
      this.core = core;
      this.whitelist = '';
      this.buffer = 0;
      this.bufferSize = 0;
    }

    // Room for a crop in the module's memory: one buffer, grown as crops need.
    cropBuffer(size) {
      if (size > this.bufferSize) {
        if (this.buffer) this.module._free(this.buffer);
        this.buffer = this.module._malloc(size);
        this.bufferSize = this.buffer ? size : 0;
        if (!this.buffer) throw new RangeError('no memory for a crop');
      }
      return this.buffer;
    }

    recognizeOne(request) {
      const { module, api } = this;
      const answer = { id: request.id, text: '', symbols: [] };
      const { width, height, pixels } = request.crop;
      if (width <= 0 || height <= 0) return answer;
      if (request.whitelist !== this.whitelist) {
        api.SetVariable('tessedit_char_whitelist', request.whitelist);
        this.whitelist = request.whitelist;
      }
      api.SetPageSegMode(pageModes[request.mode]);
      const at = this.cropBuffer(pixels.length);
      // A view made after the allocation: a grown memory has a new buffer.
      new Uint8Array(this.memory.buffer, at, pixels.length).set(pixels);
      api.SetImage(at, width, height, 1, width);
      if (api.Recognize(null) !== 0) return answer;
      answer.text = api.GetUTF8Text();
      const it = api.GetIterator();
      if (module.getPointer(it) === 0) return answer;
      try {
        do {
          // Nothing read: no symbol, and no choices to ask for (the core asserts on those).
          const text = it.GetUTF8Text(symbolLevel);
          if (!text) continue;
          const corners = it.getBoundingBox(symbolLevel);
          const symbol = {
            text,
            box: { left: corners.x0, top: corners.y0, width: corners.x1 - corners.x0, height: corners.y1 - corners.y0 },
            confidence: it.Confidence(symbolLevel),
            choices: [],
          };
          // Tesseract 5's ChoiceIterator gives 0 to 100, as the symbol's confidence.
          const choice = new module.ChoiceIterator(it);
          try {
            do {
              const choiceText = choice.GetUTF8Text();
              if (choiceText) symbol.choices.push({ text: choiceText, confidence: choice.Confidence() });
            } while (choice.Next());
          } finally {
            module.destroy(choice);
          }
          answer.symbols.push(symbol);
        } while (it.Next(symbolLevel));
      } finally {
        module.destroy(it);
      }
      return answer;
    }

    /// The codec's request objects in, their answers out, in order.
    recognize(requests) {
      return requests.map((request) => this.recognizeOne(request));
    }
  }

  /// Options: siteRoot (a URL, the folder ocr/ is in), stallMs, core (a name to prefer),
  /// onProgress({ loaded, total }) with the bytes downloaded so far.
  async function load({ siteRoot, stallMs = 30000, core: preferred = '', onProgress = () => {} }) {
    if (typeof WebAssembly !== 'object' || typeof DecompressionStream !== 'function') {
      throw new LoadFault('unsupported', 'no WebAssembly or no DecompressionStream');
    }
    const core = chosenCore(preferred);
    if (!core) throw new LoadFault('unsupported', 'no core this browser runs');
    const [script, wasm] = core.files;
    const total = script.bytes + wasm.bytes + ocrFiles.model.bytes;
    let loaded = 0;
    onProgress({ loaded, total });
    const counted = (count) => {
      loaded += count;
      onProgress({ loaded, total });
    };
    const [scriptBytes, wasmBytes, modelBytes] = await Promise.all(
      [script, wasm, ocrFiles.model].map((file) => download(file, siteRoot, stallMs, counted)));

    let compiled;
    try {
      compiled = await WebAssembly.compile(wasmBytes);
    } catch (error) {
      throw isMemoryError(error) ? new LoadFault('memory', error.message) : new LoadFault('damaged', `${wasm.path}: ${error.message}`);
    }
    const memoryExport = WebAssembly.Module.exports(compiled).find((entry) => entry.kind === 'memory');
    if (!memoryExport) throw new LoadFault('damaged', `${wasm.path} exports no memory`);
    await runScript(scriptBytes, script.path);
    const model = await gunzip(modelBytes);
    try {
      const { module, memory, messages } = await instantiate(compiled, memoryExport.name);
      module.FS.mkdir('/tessdata');
      module.FS.writeFile('/tessdata/eng.traineddata', model);
      const api = new module.TessBaseAPI();
      // Messages (an empty crop, a guessed resolution) would reach the console: none are wanted.
      api.SetVariable('debug_file', '/dev/null');
      if (api.Init('/tessdata', 'eng', oemLstmOnly) !== 0) {
        throw new LoadFault('damaged', `the English model does not load: ${messages.join(' ')}`);
      }
      // The engine holds the model now; the file's copy would only take memory.
      module.FS.unlink('/tessdata/eng.traineddata');
      api.SetVariable('debug_file', '/dev/null');
      // The crops come without a resolution; saying one keeps Tesseract from guessing.
      api.SetVariable('user_defined_dpi', '300');
      // The LSTM's other choices for each symbol, with their probabilities.
      api.SetVariable('lstm_choice_mode', '2');
      const engine = new Engine(module, memory, api, core.name);
      engine.paths = [script.path, wasm.path, ocrFiles.model.path];
      return engine;
    } catch (error) {
      if (error instanceof LoadFault) throw error;
      throw isMemoryError(error) ? new LoadFault('memory', error.message) : new LoadFault('damaged', error.message);
    }
  }

  globalThis.nonogramTesseractEngine = Object.freeze({ load, ocrFiles, isMemoryError });
})();
