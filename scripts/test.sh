#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: in the normal build, then in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer; between the two the web app's suites and
# browser tests; then runs every fuzz target briefly. Every build treats compiler warnings as
# errors (the web app's too: scripts/web.sh configures it so), clang-tidy checks the release
# build's sources and the web app's own, and qmllint the app's QML.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/setup.sh" "$here/build" -DNONOGRAM_WERROR=ON
echo "== Tests (release build)"
ctest --test-dir "$here/build" --output-on-failure --parallel "$jobs"
echo "== qmllint (every QML file of the app; any finding fails)"
cmake --build "$here/build" --target all_qmllint

# The web app: the engine and screens suites as WebAssembly under node, then the browser tests.
"$here/scripts/web.sh" test
echo "== clang-tidy (every source of the release build, and the web app's own as emscripten builds them)"
"$here/scripts/tidy.sh" "$here/build" "$here/build/web"

# The sanitizer and fuzz trees are built at -O1 with line tables only: half the compile time of
# -O2 -g on two processors, and a report still names each frame's function, file and line.
checked_flags="-O1 -g1 -DNDEBUG"
"$here/scripts/setup.sh" "$here/build/sanitize" -DNONOGRAM_WERROR=ON -DNONOGRAM_SANITIZE=ON \
  -DNONOGRAM_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$checked_flags"
echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer build)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build/sanitize" --output-on-failure --parallel "$jobs"

# A short bounded run of each fuzz target from its committed seeds, so that CI keeps them
# building and passing; fuzz/README.md tells how to hunt for longer. This tree is also the build
# without Qt: Qt is hidden from CMake, so every layer below the app (engine, complete solver,
# library, screens, command-line tools) must configure and compile without it.
"$here/scripts/setup.sh" "$here/build/fuzz" -DNONOGRAM_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ -DNONOGRAM_FUZZ=ON \
  -DNONOGRAM_APP=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DNONOGRAM_TESTS=OFF -DNONOGRAM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$checked_flags"
echo "== Fuzzing (6 s per target, 15 s for each keypad session, as many at once as there are processors)"
fuzz_target() {
  local target=$1 work seconds
  work=$(mktemp -d)
  local dict=()
  [ -f "$here/fuzz/dict/$target.dict" ] && dict=(-dict="$here/fuzz/dict/$target.dict")
  # A keypad session checks every press and solves again at every Go: it runs one or two hundred
  # inputs a second where most targets run thousands, too few in 6 s to mean much.
  seconds=6
  case $target in keypad | keypad_any_size) seconds=15 ;; esac
  if ! "$here/build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -seed=1 "${dict[@]}" \
      -artifact_prefix="$here/build/fuzz/$target-" "$work" "$here/fuzz/corpus/$target" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    echo "fuzz_$target failed; the input is saved as $here/build/fuzz/$target-*" >&2
    return 1
  fi
  echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work.log")"
  rm -rf "$work" "$work.log"
}
fuzz_failed=0
running=0
for target in puzzle_file clue_text keypad keypad_any_size saved_result saved_result_writes combination_file any_size_puzzle \
    damaged_assets batch_tree puzzle_import search_texts picture picture_outcome non_text webpbn_xml olsak_file clue_lists \
    pbm_file game_id colour_keypad; do
  fuzz_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || fuzz_failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || fuzz_failed=1
  running=$((running - 1))
done
[ "$fuzz_failed" -eq 0 ] || exit 1
