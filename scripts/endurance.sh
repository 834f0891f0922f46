#!/bin/sh
# SPDX-License-Identifier: MIT
# Lifecycle endurance: runs bench_endurance in the plain build for the resident-set figures and
# in the sanitizer build under LeakSanitizer, which fails the run when anything leaked.
# usage: scripts/endurance.sh [plain-build-dir] [sanitizer-build-dir]
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
plain=${1:-$source/build}
asan=${2:-$source/build-asan}

for dir in "$plain" "$asan"; do
    flags=
    [ "$dir" = "$asan" ] && flags=-DKROUI_SANITIZE=ON
    [ -f "$dir/build.ninja" ] || cmake -S "$source" -B "$dir" -G Ninja $flags >/dev/null
    ninja -C "$dir" bench_endurance >/dev/null
done

export QT_QPA_PLATFORM=offscreen
echo "== resident set (plain build)"
"$plain/bench/bench_endurance" 2>/dev/null | grep '^BM_'
echo "== LeakSanitizer (sanitizer build)"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$source/scripts/lsan.supp \
    "$asan/bench/bench_endurance" 2>"$asan/endurance.log" |
    grep '^BM_'
if grep -q 'LeakSanitizer' "$asan/endurance.log"; then
    grep -A12 'ERROR: LeakSanitizer' "$asan/endurance.log" >&2
    echo "endurance: leaks found" >&2
    exit 1
fi
echo "endurance: no leaks"
