#!/usr/bin/env bash
# Builds the Debian package of the programs in Release into build-package/, checks it and its
# desktop files with the tools made for them (lintian, desktop-file-validate, appstreamcli),
# and prints where it is: install it with "apt install ./valta9_*.deb".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
dir=build-package
# GCC 12 at -O3 warns falsely of overlapping copies inside std::string (GCC bug 105329).
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-restrict \
    -DCMAKE_INSTALL_PREFIX=/usr -DVALTA9_TESTS=OFF -DVALTA9_BENCH=OFF >/dev/null
cmake --build "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/valta9_*.deb)

desktop-file-validate packaging/linux/org.valta9.Valta9.desktop
appstreamcli validate --no-net --explain "$dir/packaging/linux/org.valta9.Valta9.metainfo.xml"
# Errors stop here; warnings and notes are shown for what they are worth.
lintian --fail-on error --no-tag-display-limit "$deb"
echo "$deb"
