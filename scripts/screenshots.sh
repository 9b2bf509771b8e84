#!/usr/bin/env bash
# Saves a PNG of every page of the main window with a dump open, and of its dialogs (the bundled
# sample unless a file is given), at 100 %, 150 % and 200 % scaling on a 1280 x 1024 screen,
# into build/screenshots/100, 150 and 200 (or under the folder given second). Each folder also
# holds the whole screen with the window as it comes up, 00-screen.png. Runs on a virtual
# screen (Xvfb), so that the window is placed as on a real desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/build.sh build >/dev/null
dump="${1:-build/sample/sample.drn}"
out="${2:-build/screenshots}"
for scale in 100 150 200; do
    factor=$(printf '%d.%02d' $((scale / 100)) $((scale % 100)))
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$factor" \
        xvfb-run -a -s "-screen 0 1280x1024x24" build/valta9-screenshots "$dump" "$out/$scale"
done
ls "$out"/*/*.png
