// The reading's Web Worker (a module worker the page's pictures.mjs starts for each read): it
// decodes the picture file it is handed (picture_decoder.mjs, with the reading's checks and
// sentences), then runs the reading job in the picture reader's module (nonogram_reading.mjs, of
// web/reading_worker.cpp) off the page's thread. The job's batches go to the page a handful of
// crops at a time, as the recognizer's bytes, and their answers come back the same way; the end is
// the result's bytes, which the page's module reads.
//
//   page -> worker: { type: 'read', file }, then { type: 'answers', bytes } for each batch
//   worker -> page: { type: 'requests', bytes, done, total } while crops are left to read,
//                   { type: 'result', bytes } at the end, { type: 'failed', message | reason }
import createReadingModule from './nonogram_reading.mjs';
import {decodePicture} from './picture_decoder.mjs';

// Crops a batch to the recognizer holds at most: the worker reads one in a few milliseconds, and
// the page shows how far the read is after each.
const handful = 16;

let loading = null;  // the module, loaded at the first read
let loaded = false;

// The bytes the module handed back at `pointer`, their length at `lengthPointer`, copied out.
function bytesAt(module, pointer, lengthPointer) {
    const length = new DataView(module.HEAPU8.buffer).getUint32(lengthPointer, true);
    return module.HEAPU8.slice(pointer, pointer + length);
}

// Calls `call(lengthPointer)` of the module, which hands back a pointer and writes a length.
function handedBack(module, call) {
    const lengthPointer = module._malloc(4);
    try {
        const pointer = call(lengthPointer);
        return pointer === 0 ? null : bytesAt(module, pointer, lengthPointer);
    } finally {
        module._free(lengthPointer);
    }
}

// Into the module's memory, for the length of one call.
function withBytes(module, bytes, call) {
    const pointer = module._malloc(Math.max(1, bytes.length));
    try {
        module.HEAPU8.set(bytes, pointer);
        return call(pointer);
    } finally {
        module._free(pointer);
    }
}

// The next batch, or the end: what the job wants now.
function goOn(module) {
    if (module._reading_finished() === 1) {
        const result = handedBack(module, (length) => module._reading_result(length));
        self.postMessage({type: 'result', bytes: result}, [result.buffer]);
        return;
    }
    const requests = handedBack(module, (length) => module._reading_requests(handful, length));
    if (!requests) return;  // the answers of the batch out are awaited
    self.postMessage(
        {type: 'requests', bytes: requests, done: module._reading_done(), total: module._reading_total()},
        [requests.buffer]);
}

async function read(file) {
    const decoded = await decodePicture(file);
    if (decoded.error) {
        self.postMessage({type: 'failed', message: decoded.error.message});
        return;
    }
    if (!loading) loading = createReadingModule();
    const module = await loading;
    loaded = true;
    const {width, height, pixels} = decoded.picture.grey;
    withBytes(module, pixels, (pointer) => module._reading_start(pointer, width, height));
    goOn(module);
}

self.addEventListener('message', (event) => {
    const message = event.data;
    const step = message.type === 'read' ? read(message.file) : loading.then((module) => {
        withBytes(
            module, new Uint8Array(message.bytes),
            (pointer) => module._reading_answers(pointer, message.bytes.byteLength));
        goOn(module);
    });
    // An abort inside the module (out of memory most likely), or a module that did not load.
    step.catch(
        (error) =>
            self.postMessage({type: 'failed', reason: loaded ? 'crashed' : 'unavailable', detail: String(error)}));
});
