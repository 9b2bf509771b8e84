#!/usr/bin/env bash
# Cross-builds the Qt-free core (text, files, image, model, analysis, presentation, transfer) and
# its GoogleTest suites for 64-bit Windows with MinGW-w64 into build-windows/, and runs every
# suite under Wine. Installs Debian's g++-mingw-w64-x86-64, wine64 and googletest sources first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
dir=build-windows
# GCC 12 at -O3 warns falsely of overlapping copies inside std::string (GCC bug 105329).
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-restrict -DVALTA9_QT=OFF -DVALTA9_GUI=OFF -DVALTA9_BENCH=OFF \
    -DVALTA9_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$dir"
# Wine wants a home of its own and says nothing about itself. Debian's wine64 keeps its
# program out of the PATH.
export WINEPREFIX="${WINEPREFIX:-$PWD/$dir/wine}" WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
status=0
for suite in "$dir"/tests/*.exe; do
    echo "== $(basename "$suite")"
    if ! "$wine" "$suite" --gtest_brief=1; then
        status=1
    fi
done
exit "$status"
