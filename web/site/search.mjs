// The screens' SearchRunner in the browser: Finish's search in a Web Worker (search_worker.js).
import { report } from './page.mjs';

// One worker (search_worker.js) runs the search of Finish, one at a time, so the page goes on
// answering while it runs. A busy worker reads no message: a search is ended by ending its
// worker, and a fresh one is started at once, so the next search finds it loaded. A worker that
// failed is dropped, and the next search starts one: a script that cannot load (offline before
// the site was kept) is not fetched again and again.
export const search = (() => {
  let worker = null;
  let ticket = 0; // of the search started last
  let running = false; // it has not replied yet
  let reply = null; // its reply's text, until polled; '' when the worker failed
  const drop = () => {
    if (worker) worker.terminate();
    worker = null;
    delete document.documentElement.dataset.searchReady;
  };
  let module = 'nonogram.js'; // the build of the page's module, which the worker loads too
  const spawn = () => {
    // Named by the build it loads: a query on its address would not outlive the offline copy's answer.
    const made = new Worker('search_worker.js', { name: module });
    worker = made;
    made.addEventListener('message', (event) => {
      if (worker !== made) return;
      // For the benchmark: when the worker of the coming search had loaded.
      if (event.data.ready) document.documentElement.dataset.searchReady = performance.now().toFixed(1);
      if (event.data.ticket !== ticket || !running) return;
      running = false;
      reply = event.data.reply;
      if (reply === '') drop();
    });
    // The script did not load, or failed outside a search.
    made.addEventListener('error', (event) => {
      event.preventDefault();
      if (worker !== made) return;
      report(`the search worker failed: ${event.message || 'its script did not load'}`);
      drop();
      if (running) reply = '';
      running = false;
    });
  };
  const respawn = () => {
    drop();
    spawn();
  };
  return {
    // The page's module is now the build `script`: a worker loaded with another is dropped.
    useModule(script) {
      if (script === module) return;
      module = script;
      const had = worker !== null;
      drop();
      running = false;
      reply = null;
      if (had) spawn();
    },
    // Loads the worker before its first search.
    warm() {
      if (!worker) spawn();
    },
    start(request) {
      if (!worker) spawn();
      else if (running) respawn();
      ticket += 1;
      running = true;
      reply = null;
      worker.postMessage({ ticket, request });
    },
    poll() {
      const text = reply;
      reply = null;
      return text;
    },
    // Ends the search still running, with its worker; false when none runs (its reply, if it
    // has come, stays to be polled).
    end() {
      if (!running) return false;
      running = false;
      reply = null;
      respawn();
      return true;
    },
  };
})();
