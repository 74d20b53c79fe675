#!/usr/bin/env bash
# Sets up and builds the project, then opens the app in a window. Without a display it says so
# and shows the command-line solver's answer to the bundled example puzzle instead.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"

if [ -x "$here/build/bin/nonogram-app" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$here/build/bin/nonogram-app" "$@"
fi
echo "No display to open the app on: here is the command-line solver on examples/heart_15.non instead."
exec "$here/build/bin/nonogram-solve" --picture "$here/examples/heart_15.non"
