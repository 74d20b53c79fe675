#!/usr/bin/env bash
# The web app: builds it with emscripten into build/web (the site in build/web/site), after the
# native tree whose combination files its suites read. Usage:
#   scripts/web.sh              build the site and the WebAssembly suites
#   scripts/web.sh serve [PORT] build, then serve the site on every address of this machine (8080)
#   scripts/web.sh test         build with the tests' exports, then run the suites under node and
#                               the browser tests
# NONOGRAM_STORE_PAGE=URL sets the store page that "Rate the app" opens.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
command=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/setup.sh" "$here/build"
# The npm packages: the browser tests' and the character recognizer's files the site copies.
# Installed again only when package-lock.json changes (npm's own copy in node_modules leaves out
# the root entry, so it never equals the lock file: a copy of ours marks what is installed).
installed="$here/web/node_modules/.installed-package-lock.json"
if ! cmp -s "$here/web/package-lock.json" "$installed" 2>/dev/null; then
  npm ci --prefix "$here/web" --no-audit --no-fund --loglevel=error
  cp "$here/web/package-lock.json" "$installed"
fi

# Debian's emscripten runs node with the modules it ships; its generated JavaScript needs
# --no-experimental-fetch under Node 20, and so does every suite run through the emulator.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)
# The tests' exports (window.nonogram) are built into the site for the tests alone.
test_exports=OFF
[ "$command" = test ] && test_exports=ON
emcmake cmake -S "$here/web" -B "$here/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" -DNONOGRAM_HOST_ASSETS_DIR="$here/build/assets" \
  -DNONOGRAM_STORE_PAGE="${NONOGRAM_STORE_PAGE:-}" -DNONOGRAM_WERROR=ON -DNONOGRAM_TEST_EXPORTS=$test_exports >/dev/null
cmake --build "$here/build/web" --parallel

case "$command" in
  build) ;;
  serve)
    exec "$node" "$here/web/tools/serve.mjs" "$here/build/web/site" --port "${2:-8080}" ;;
  test)
    echo "== Web app: engine and screens suites as WebAssembly under node"
    ctest --test-dir "$here/build/web" --output-on-failure --parallel "$jobs"
    echo "== Web app: browser tests (chromium, a phone emulated), and the keypad geometry both front ends load"
    NONOGRAM_BIN_DIR="$here/build/bin" NONOGRAM_SITE_DIR="$here/build/web/site" \
      NONOGRAM_SCREENSHOT_DIR="$here/build/web-screenshots" \
      "$node" --test --test-concurrency=2 "$here/web/tests/" "$here/tests/layout/" ;;
  *)
    echo "usage: scripts/web.sh [build | serve [PORT] | test]" >&2
    exit 2 ;;
esac
