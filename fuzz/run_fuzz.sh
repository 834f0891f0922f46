#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the interface fuzzer (clang, ASan + UBSan) in its own build directory and runs it for a
# bounded time over a scratch copy of the corpus (the named seeds of make_corpus.py and inputs
# kept from longer runs); prints the number of inputs and exported calls executed.
# usage: fuzz/run_fuzz.sh [seconds]
set -eu
seconds=${1:-120}
here=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$here")
build=${KROUI_FUZZ_BUILD:-$source/build-fuzz}

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKROUI_FUZZ=ON -DKROUI_SANITIZE=ON -DKROUI_BUILD_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
ninja -C "$build" fuzz_exports >/dev/null

work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$here"/corpus/* "$work/corpus/"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$build/fuzz/fuzz_exports" "$work/corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$work/artifacts/" \
    >"$work/fuzz.log" 2>&1 || status=$?
tail -n 40 "$work/fuzz.log"
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
calls=$(sed -n 's/^exports_fuzzer: exported calls: *//p' "$work/fuzz.log")
echo "fuzz: ${runs:-0} inputs, ${calls:-?} exported calls (limit ${seconds} s), exit status $status"
ls "$work/artifacts"
exit $status
