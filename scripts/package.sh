#!/usr/bin/env bash
# Builds the Debian package of the programs in Release with Debian's hardening flags into
# build-package/, checks it and its desktop files with the tools made for them (lintian, which
# must show no hardening tag, desktop-file-validate, appstreamcli), and prints where it is:
# install it with "apt install ./valta9_*.deb".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
dir=build-package
# Debian's hardening: fortified functions, stack protector, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_INSTALL_PREFIX=/usr -DVALTA9_TESTS=OFF -DVALTA9_BENCH=OFF >/dev/null
cmake --build "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/valta9_*.deb)

desktop-file-validate packaging/linux/org.valta9.Valta9.desktop
appstreamcli validate --no-net --explain "$dir/packaging/linux/org.valta9.Valta9.metainfo.xml"
# Errors stop here, and so does any hardening tag; warnings and notes are shown for what they
# are worth.
said=$(lintian --fail-on error --display-info --tag-display-limit 0 "$deb") || {
    echo "$said"
    exit 1
}
echo "$said"
if echo "$said" | grep -q 'hardening-'; then
    echo "package.sh: lintian finds the programs built without Debian's hardening" >&2
    exit 1
fi
echo "$deb"
