#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: in the normal build, then in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/setup.sh" "$here/build"
echo "== Tests (release build)"
ctest --test-dir "$here/build" --output-on-failure --parallel "$jobs"

"$here/scripts/setup.sh" "$here/build/sanitize" -DNONOGRAM_SANITIZE=ON -DNONOGRAM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer build)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build/sanitize" --output-on-failure --parallel "$jobs"
