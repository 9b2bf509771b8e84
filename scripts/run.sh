#!/usr/bin/env bash
# Sets up what building and running need, builds the programs (without the tests and the
# benchmarks) and shows the bundled sample dump: in the window when there is a display, as the
# command-line summary when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build -DVALTA9_TESTS=OFF -DVALTA9_BENCH=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/valta9 build/sample/sample.drn
fi
build/valta9-cli show build/sample/sample.drn
