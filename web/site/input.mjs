// The screens' Input in the browser: Escape and Back held in the current frame, the space as
// typed; and Back on a phone, through the history.

const keysDown = new Set();
let escapeThisFrame = false; // down at some moment since the last frame step
let backThisFrame = false; // Back through the history since the last frame step
let spaceTyped = false; // while the change of a field that received a space is handled

window.addEventListener('keydown', (event) => {
  if (event.repeat) return;
  keysDown.add(event.key);
  if (event.key === 'Escape') escapeThisFrame = true;
});
window.addEventListener('keyup', (event) => keysDown.delete(event.key));
window.addEventListener('blur', () => keysDown.clear());

export const input = {
  escapeHeld: () => keysDown.has('Escape') || escapeThisFrame || backThisFrame,
  buttonHeld: (name) => name === 'space' && (keysDown.has(' ') || spaceTyped),
  endFrame() {
    escapeThisFrame = keysDown.has('Escape');
    backThisFrame = false;
  },
};

/// Runs `action` (the change of a field) with the space held when `typed` says a space was typed
/// into the field.
export function whileTyped(typed, action) {
  spaceTyped = typed;
  try {
    action();
  } finally {
    spaceTyped = false;
  }
}

// Back on a phone (the gesture or the button) goes back in the history. While a screen other
// than the menu is shown, one entry of the app's own stands on top: going back from it is the
// Back key, which the frame step sees. On the menu there is none, so Back leaves the app.
let guarded = window.history.state && window.history.state.nonogram === 'back';
let droppingGuard = false;
let onMenu = false; // the shown screen is the menu

/// Keeps the history entry of the app's own while a screen other than the menu is shown, and only then.
export function guardBack(menuShown) {
  onMenu = menuShown;
  keepGuard();
}

function keepGuard() {
  if (!onMenu && !guarded) {
    window.history.pushState({ nonogram: 'back' }, '');
    guarded = true;
  } else if (onMenu && guarded && !droppingGuard) {
    droppingGuard = true;
    window.history.back();
  }
}

window.addEventListener('popstate', (event) => {
  const onGuard = Boolean(event.state && event.state.nonogram === 'back');
  if (droppingGuard) {
    droppingGuard = false;
    guarded = onGuard;
    keepGuard();
    return;
  }
  if (!onGuard && guarded) {
    guarded = false;
    backThisFrame = true;
  }
});
