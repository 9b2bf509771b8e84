#!/bin/sh
# The manual pages render without a warning under the C locale (ASCII, where the Russian letters
# take their stand-ins), under C.UTF-8 and ru_RU.UTF-8, and as lintian renders them; and the
# pages made from --help reach every command below the top.
set -u
status=0
for page in "$@"; do
    for locale in C C.UTF-8 ru_RU.UTF-8; do
        said=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        if [ -n "$said" ]; then
            echo "$page under $locale:"
            echo "$said" | head -5
            status=1
        fi
    done
    said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
        2>&1 >/dev/null)
    if [ -n "$said" ]; then
        echo "$page as lintian renders it:"
        echo "$said" | head -5
        status=1
    fi
done
# A command two levels down and an option of the window: the pages follow the programs' help.
for expected in 'valta9\\-cli archive add' 'valta9\\-cli export' 'valta9\\-cli assess' \
    '\\-\\-archive'; do
    if ! cat "$@" | grep -q "$expected"; then
        echo "no page holds «$expected»"
        status=1
    fi
done
exit $status
