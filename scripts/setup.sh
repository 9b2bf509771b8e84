#!/usr/bin/env bash
# Installs the Debian packages a task needs: "run" (build and run the programs; the default),
# "test" (and every test), "fuzz" (and the fuzzers), "package" (and the .deb with its checks),
# "windows" (the cross-build of the core for Windows). Safe to run again: when everything is in
# place it changes nothing. Without root and without sudo it says what to run as root.
set -euo pipefail

run=(
    build-essential cmake ninja-build pkg-config
    libcli11-dev nlohmann-json3-dev
    qt6-base-dev qt6-charts-dev qt6-serialport-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
    qt6-qpa-plugins qt6-translations-l10n
    libqt6sql6-sqlite libqt6sql6-psql libpq-dev libsqlite3-dev libxlsxwriter-dev libssl-dev libzstd-dev
    zlib1g-dev
    fonts-liberation fonts-dejavu-core
)
test=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xvfb xauth postgresql openssl)
fuzz=(clang libclang-rt-14-dev)
package=(dpkg-dev lintian desktop-file-utils appstream)
windows=(cmake ninja-build g++-mingw-w64-x86-64 wine64 googletest)

packages=()
case "${1:-run}" in
run) packages=("${run[@]}") ;;
test) packages=("${run[@]}" "${test[@]}") ;;
fuzz) packages=("${run[@]}" "${fuzz[@]}") ;;
package) packages=("${run[@]}" "${package[@]}") ;;
windows) packages=("${windows[@]}") ;;
*)
    echo "setup.sh: run, test, fuzz, package or windows, not «$1»" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Не хватает пакетов; выполните от имени root: apt-get update && ${install[*]}" >&2
    exit 1
fi
echo "Устанавливаются: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${install[@]}"
