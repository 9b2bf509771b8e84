#!/usr/bin/env bash
# Takes the screens users have: 1366 x 768 at 100 %, 1280 x 1024 at 150 % and 200 %, 1920 x 1080
# at 200 %, each a virtual screen (Xvfb) with a window manager (Openbox), so that the windows are
# framed and placed as on a desktop, under a Russian locale. On each it saves the whole screen and
# the window alone for every page of the main window, every dialog, the operative sheet of all
# frames in its preview and the archive window with its plan of visits, and a sheet of the page and archive screens side
# by side, into build/screenshots/WxH-SCALE/ (or under the folder given second), and prints each
# window's size and place. The sample dump is shown unless another is given first.
#
# scripts/screenshots.sh --docs [DUMP] also copies the sheets and the README's pictures of the
# window into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=false
if [ "${1:-}" = --docs ]; then
    docs=true
    shift
fi
scripts/setup.sh test
scripts/build.sh build >/dev/null
dump=$(realpath "${1:-build/sample/sample.drn}")
out="${2:-build/screenshots}"

shoot() { # WIDTH HEIGHT SCALE FOLDER
    local factor
    factor=$(printf '%d.%02d' $(($3 / 100)) $(($3 % 100)))
    # shellcheck disable=SC2016
    xvfb-run -a -s "-screen 0 ${1}x${2}x24" bash -c '
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        sleep 1
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$1" LC_ALL=ru_RU.UTF-8 \
            build/valta9-screenshots "$2" "$3"
        status=$?
        kill "$wm"
        exit "$status"' screenshots "$factor" "$dump" "$4"
}

for screen in 1366x768@100 1280x1024@150 1280x1024@200 1920x1080@200; do
    size=${screen%@*}
    scale=${screen#*@}
    folder="$out/${size}-${scale}"
    rm -rf "$folder"
    echo "== $size at $scale %"
    shoot "${size%x*}" "${size#*x}" "$scale" "$folder"
done

if $docs; then
    for screen in 1366x768-100 1280x1024-150 1280x1024-200 1920x1080-200; do
        cp "$out/$screen/sheet.png" "docs/screens-$screen.png"
    done
    cp "$out/1366x768-100/04-TabSheet_Cikl-TabSheet_Per.png" docs/window-overloads.png
    cp "$out/1366x768-100/05-TabSheet_Grafik-TabSheet_Param.png" docs/window-param-chart.png
    cp "$out/1280x1024-150/01-TabSheet_Const-TabSheet_Ident.png" docs/window-150-service.png
    cp "$out/1366x768-100/"*-Form_Archive.png docs/archive-window.png
    cp "$out/1366x768-100/"*-Form_Archive-plan.png docs/archive-plan.png
fi
ls "$out"/*/sheet.png
