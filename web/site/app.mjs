// The page's start: the module loaded with the browser's platform, the main menu shown, the frame
// step on every animation frame, the combination files made while the page is idle, and the
// service worker that keeps the site offline.
import { page, report } from './page.mjs';
import { browser, frameEnded, menuScreen } from './platform.mjs';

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
  const storePage = document.querySelector('meta[name="nonogram-store-page"]')?.content || '';
  try {
    const created = await window.createNonogramModule({ browser });
    page.lineColors = JSON.parse(created.ccall('nonogram_line_colors', 'string', [], []));
    page.module = created;
    const problem = created.ccall('nonogram_start', 'string', ['string', 'string'], [menuScreen, storePage]);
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
}

// The combination files, one width at a time while the page is idle, so that the first screen
// shows at once and a Go finds its files made; a Go that comes first makes its width itself.
function prepareCombinations() {
  const later = window.requestIdleCallback
    ? (step) => window.requestIdleCallback(step, { timeout: 1000 })
    : (step) => window.setTimeout(step, 50);
  const step = () => {
    if (page.module.ccall('nonogram_prepare', 'number', [], []) === 1) later(step);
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
