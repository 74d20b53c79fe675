// The page's start: the module loaded with the browser's platform, the main menu shown, the frame
// step on every animation frame, the combination files made while the page is idle, and the
// service worker that keeps the site offline.
import { colourBuild, colourUsed, page, plainBuild, report } from './page.mjs';
import { createModule, frameEnded, menuScreen, startModule } from './platform.mjs';

function frame() {
  if (page.module && page.module.ccall('nonogram_frame', 'number', [], []) === 1) frameEnded();
  window.requestAnimationFrame(frame);
}

function showProblem(text) {
  const problem = document.getElementById('problem');
  problem.textContent = text;
  problem.hidden = false;
}

async function start() {
  let created = null;
  let script = plainBuild;
  // The build with colour grids where this browser has used them, else the one a first visit
  // downloads; the first where the other cannot load (kept by no cache, and offline).
  if (colourUsed()) {
    try {
      created = await createModule(colourBuild);
      script = colourBuild;
    } catch (error) {
      report(`the module with colour grids did not load: ${error && error.message ? error.message : error}`);
    }
  }
  try {
    if (!created) created = await createModule(plainBuild);
    const problem = startModule(script, created, menuScreen);
    if (problem) showProblem(problem);
  } catch (error) {
    showProblem(`The app could not start: ${error && error.message ? error.message : error}`);
    return;
  }
  // Started: the first screen has been laid out and painted.
  window.requestAnimationFrame(() => window.setTimeout(() => {
    document.documentElement.dataset.started = performance.now().toFixed(1);
  }, 0));
  window.requestAnimationFrame(frame);
  prepareCombinations();
  // A module started in place of the first makes its own combination files.
  page.onStart = prepareCombinations;
}

// The combination files, one width at a time while the page is idle, so that the first screen
// shows at once and a Go finds its files made; a Go that comes first makes its width itself.
function prepareCombinations() {
  const later = window.requestIdleCallback
    ? (step) => window.requestIdleCallback(step, { timeout: 1000 })
    : (step) => window.setTimeout(step, 50);
  const made = page.module; // a module started in place of this one makes its own
  const step = () => {
    if (page.module !== made) return;
    if (made.ccall('nonogram_prepare', 'number', [], []) === 1) later(step);
    else document.documentElement.dataset.prepared = performance.now().toFixed(1);
  };
  later(step);
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => report(`no offline copy: ${error}`));
  });
}

start();
