#!/usr/bin/env bash
# Sets up and builds the project, then runs the solver on the bundled example puzzle.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" "$here/build"
exec "$here/build/bin/nonogram-solve" --picture "$here/examples/heart_15.non"
