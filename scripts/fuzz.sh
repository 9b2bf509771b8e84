#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/, seeds their corpora and runs each for
# the given number of seconds (600 by default), as many at once as there are cores:
#   open     the open path and every view text;
#   receive  the reception from a fake line, the total check, the dump writer, operator texts;
#   output   what show, show --json and views print, with any separator and file name.
# Findings land in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh fuzz
seconds="${1:-600}"
dir=build-fuzz

# The window program takes no part in any of this, so it is left out.
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVALTA9_FUZZ=ON -DVALTA9_TESTS=OFF -DVALTA9_BENCH=OFF -DVALTA9_GUI=OFF >/dev/null
cmake --build "$dir" --target valta9-open-fuzzer valta9-receive-fuzzer valta9-output-fuzzer \
    valta9-sample-dump

seeds="$dir/seeds"
mkdir -p "$seeds"
for seed in 4301 1 2 7 99 65535; do
    "$dir/valta9-sample-dump" --seed "$seed" --out "$seeds/sample-$seed.drn"
done

# open: whole dumps, a bare image without the operator tail, erased flash, a zeroed image and a
# file too short.
mkdir -p "$dir/corpus-open"
cp "$seeds"/sample-*.drn "$dir/corpus-open/"
head -c 270337 "$seeds/sample-4301.drn" >"$dir/corpus-open/sample-4301-no-tail.drn"
head -c 270337 /dev/zero | tr '\0' '\377' >"$dir/corpus-open/all-ff.drn"
head -c 270337 /dev/zero >"$dir/corpus-open/all-zero.drn"
printf 'DRN' >"$dir/corpus-open/short.drn"

# output: separator and file name first, then a dump.
mkdir -p "$dir/corpus-output"
printf '\001,\005a.drn' | cat - "$seeds/sample-4301.drn" >"$dir/corpus-output/comma.drn"
printf '\001.\004\304\340\354\357' | cat - "$seeds/sample-7.drn" >"$dir/corpus-output/cp1251.drn"
printf '\003abc\002\033[' | cat - "$seeds/sample-99.drn" >"$dir/corpus-output/escape.drn"

# receive: flags, the handshake answer, the stream's length (3 bytes), then its pattern: a whole
# image, one byte short, broken off, a wrong answer, silence, and a cancelled reading.
mkdir -p "$dir/corpus-receive"
printf '\000\240\001\040\004' | cat - "$seeds/sample-4301.drn" >"$dir/corpus-receive/whole.bin"
printf '\000\240\000\040\004\001\002\003' >"$dir/corpus-receive/one-short.bin"
printf '\000\240\210\023\000\001' >"$dir/corpus-receive/broken-off.bin"
printf '\000\132\001\040\004\001' >"$dir/corpus-receive/wrong-answer.bin"
printf '\002\000\001\040\004\001' >"$dir/corpus-receive/silent.bin"
printf '\020\240\001\040\004\010' >"$dir/corpus-receive/cancelled.bin"

# Undefined behaviour stops a run like a crash does, with its stack.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
run() {
    local target="$1"
    mkdir -p "$dir/findings/$target"
    "$dir/valta9-$target-fuzzer" "$dir/corpus-$target" \
        -max_len=270600 -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$dir/findings/$target/" \
        >"$dir/$target.log" 2>&1 || return 1
}
running=0
for target in open receive output; do
    run "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
for target in open receive output; do
    echo "== $target"
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY" "$dir/$target.log" || true
done
exit "$status"
