#!/usr/bin/env bash
# Saves a PNG of every page of the main window with a dump open, and of its dialogs (the bundled
# sample unless a file is given) into build/screenshots/, or the folder given second.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
dump="${1:-build/sample/sample.drn}"
out="${2:-build/screenshots}"
QT_QPA_PLATFORM=offscreen build/valta9-screenshots "$dump" "$out"
ls "$out"/*.png
