#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds a host project that vendors kroui with add_subdirectory: it gets the library alone
# (none of kroui's tests, tools, benchmarks or demo), without kroui's warnings-as-errors, links
# kroui::ui, and its host runs.
# usage: run_vendor_test.sh CMAKE SOURCE_DIR HOST_SOURCE WORK_DIR (KROUI_JOBS bounds the build)
set -eu
cmake=$1 source=$2 host=$3 work=$4 jobs=${KROUI_JOBS:-4}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "vendor test: $*" >&2; exit 1; }

rm -rf "$work"
"$cmake" -S "$here/vendor" -B "$work" -G Ninja -DKROUI_SOURCE_DIR="$source" \
    -DHOST_SOURCE="$host" >"$work.log" 2>&1 || { cat "$work.log" >&2; fail "configure failed"; }
targets=$("$cmake" --build "$work" --target help)
for target in kroui-demo kroui-retro snapshot bench_window_construction main_window_test; do
    if printf '%s\n' "$targets" | grep -q "^$target:"; then
        fail "the vendored build defines kroui's own target $target"
    fi
done
# The host asks for no -Werror itself, so any is kroui's.
if grep -q -- '-Werror' "$work/build.ninja"; then
    fail "kroui's code is built with -Werror inside a host's build"
fi
"$cmake" --build "$work" --target minimal_host -j "$jobs" >>"$work.log" 2>&1 ||
    { tail -30 "$work.log" >&2; fail "the host did not build"; }

status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$work/minimal_host" >"$work/host.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/host.log" >&2; fail "the vendored host left its loop with status $status"; }
echo "vendor test: ok ($work)"
