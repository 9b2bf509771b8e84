#!/usr/bin/env bash
# Installs the Debian packages a task needs: "run" (build and run the programs; the default),
# "test" (and every test), "fuzz" (and the fuzzers), "package" (and the .deb with its checks),
# "windows" (the cross-build of the core for Windows). Safe to run again: when everything is in
# place it changes nothing. Without root and without sudo it says what to run as root. The tests
# and the screenshots also need the locale ru_RU.UTF-8, which is made when missing.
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
# The XLSX files the tests write are read back by openpyxl; the screenshots are taken under Xvfb
# with a window manager, so that the windows carry their title bars.
test=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xvfb xauth postgresql locales
      python3-openpyxl openbox man-db groff-base openssl)
fuzz=(clang libclang-rt-14-dev)
package=(dpkg-dev lintian desktop-file-utils appstream man-db groff-base)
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
# The tests run under a Russian locale as well as under C.UTF-8.
need_locale=false
if [ "${1:-run}" = test ] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    need_locale=true
fi
if [ ${#missing[@]} -eq 0 ] && ! $need_locale; then
    exit 0
fi

install=(apt-get install -y --no-install-recommends "${missing[@]}")
make_locale=(sh -c "sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen &&
grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen;
locale-gen")
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    todo=()
    [ ${#missing[@]} -eq 0 ] || todo+=("apt-get update && ${install[*]}")
    $need_locale && todo+=("${make_locale[2]}")
    echo "Не хватает пакетов или локали ru_RU.UTF-8; выполните от имени root:" >&2
    printf '  %s\n' "${todo[@]}" >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Устанавливаются: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${install[@]}"
fi
if $need_locale; then
    echo "Создается локаль ru_RU.UTF-8"
    "${sudo[@]}" "${make_locale[@]}"
fi
