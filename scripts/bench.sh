#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs them: one full open of the sample
# dump beside the time merely to read it, the open command in the window with every page
# painted, the operative sheet of all 2048 frames written to PDF, a full reception from the
# device simulator, and one reading at the real line's 9600 bytes a second (about half a
# minute) as a ratio to the line's own 28.56 s, and 10 000 generated dumps imported into the
# crane archive with fleet queries over them, on SQLite and on a private PostgreSQL server,
# beside the time merely to read the files (about 2.7 GB in a temporary folder, removed again),
# and "valta9-cli show" of the sample as a whole process beside "cat" of it.
# The import is held against the PostgreSQL server's own binary COPY of the same rows.
# "scripts/bench.sh fleet" runs only the fleet at a national organisation's scale instead: a
# synthetic PostgreSQL archive of 200 000 readings of 40 000 cranes and some ten million overload
# records made in SQL (a few minutes, some 3 GB in a temporary folder), each fleet question timed
# with the plan the server chose. Any further arguments go to each Google Benchmark (e.g.
# --benchmark_repetitions=5). Fails when a figure is over its budget.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
dir=build-bench
# GCC 12 at -O3 warns falsely of overlapping copies inside std::string's operator+ (GCC bug
# 105329), which -Werror would turn into a failed build.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-restrict \
    -DVALTA9_TESTS=OFF -DVALTA9_BENCH=ON -DVALTA9_GUI=ON >/dev/null
if [ "${1:-}" = "fleet" ]; then
    cmake --build "$dir" --target valta9-fleet-benchmark
    exec "$dir/valta9-fleet-benchmark"
fi
cmake --build "$dir" --target valta9-open-benchmark valta9-window-benchmark \
    valta9-report-benchmark valta9-transfer-benchmark valta9-archive-benchmark \
    valta9-cli-start-benchmark
status=0
"$dir/valta9-open-benchmark" "$@" || status=1
"$dir/valta9-window-benchmark" "$@" || status=1
"$dir/valta9-report-benchmark" "$@" || status=1
"$dir/valta9-transfer-benchmark" "$@" || status=1
"$dir/valta9-archive-benchmark" || status=1
"$dir/valta9-cli-start-benchmark" || status=1
exit "$status"
