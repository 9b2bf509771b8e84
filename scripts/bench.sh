#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs them: one full open of the sample
# dump, and one full reception from the device simulator. Any further arguments go to both
# (e.g. --benchmark_filter=full_open). Fails when a median is over its budget.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
# GCC 12 at -O3 warns falsely of overlapping copies inside std::string's operator+ (GCC bug
# 105329), which -Werror would turn into a failed build. The window program is not timed.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-restrict \
    -DVALTA9_TESTS=OFF -DVALTA9_BENCH=ON -DVALTA9_GUI=OFF >/dev/null
cmake --build "$dir" --target valta9-open-benchmark valta9-transfer-benchmark
status=0
"$dir/valta9-open-benchmark" "$@" || status=1
"$dir/valta9-transfer-benchmark" "$@" || status=1
exit "$status"
