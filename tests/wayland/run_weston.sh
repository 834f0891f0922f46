#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the window-items host and the demo under weston (headless, on a private socket and
# runtime folder), once natively on Wayland and once with XWayland, and stops weston after
# each; natively also the keys and mouse test at ratios 1 and 2.
# Usage: run_weston.sh WINDOW_ITEMS_HOST DEMO INPUT_TEST
set -u
[ $# -eq 3 ] || { echo "usage: run_weston.sh WINDOW_ITEMS_HOST DEMO INPUT_TEST" >&2; exit 2; }
host="$1" demo="$2" input_test="$3"
for tool in weston weston-screenshooter Xwayland convert; do
    command -v "$tool" >/dev/null || { echo "run_weston: missing $tool (run scripts/install-deps.sh)" >&2; exit 1; }
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
stop_weston() {
    [ -n "$weston_pid" ] && { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; }
    weston_pid=
}
trap 'stop_weston; rm -rf "$runtime"' EXIT INT TERM

# $1: extra weston options. Sets WAYLAND_DISPLAY once the compositor's socket is there.
start_weston() {
    local socket="kroui-test-$$-$RANDOM"
    rm -f "$runtime/weston.log"
    # --debug lets weston-screenshooter take the output's picture; pixman renders it.
    XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug \
        --no-config --idle-time=0 --width=1600 --height=1200 --socket="$socket" \
        --log="$runtime/weston.log" "$@" >/dev/null 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
    [ -S "$runtime/$socket" ] || { echo "run_weston: weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }
    export WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland
}

status=0
expect() { # what, pattern, output file
    grep -q "$2" "$3" || { echo "FAIL: $1: no \"$2\" in its output" >&2; status=1; }
}
unset QT_QPA_PLATFORM DISPLAY

echo "== weston without XWayland: the library runs on Wayland natively"
start_weston
shots="$runtime/shots"
mkdir -p "$shots"
KROUI_TEST_SESSION=wayland KROUI_TEST_SHOT="$shots" timeout --kill-after=10 60 "$host" || status=1
echo "-- QT_SCALE_FACTOR=2: device pixels are the surface's coordinates at buffer scale 1"
QT_SCALE_FACTOR=2 KROUI_TEST_RATIO=2 KROUI_TEST_SESSION=wayland KROUI_TEST_SHOT="$shots" \
    timeout --kill-after=10 60 "$host" || status=1
for ratio in 1 2; do
    echo "-- keys and the captured mouse, QT_SCALE_FACTOR=$ratio"
    QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=$ratio timeout --kill-after=10 60 "$input_test" || status=1
done
timeout --kill-after=10 60 "$demo" --seconds 2 >"$runtime/demo.log" 2>&1 || status=1
cat "$runtime/demo.log"
expect "demo on Wayland" "test picture drawn into a subsurface" "$runtime/demo.log"
expect "demo on Wayland" "terminated cleanly" "$runtime/demo.log"
stop_weston

echo "== weston with XWayland: the library runs on X"
start_weston --xwayland
display=
for _ in $(seq 100); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log")
    [ -n "$display" ] && break
    sleep 0.05
done
[ -n "$display" ] || { echo "run_weston: XWayland did not listen" >&2; cat "$runtime/weston.log" >&2; exit 1; }
export DISPLAY="$display"
KROUI_TEST_SESSION=xwayland timeout --kill-after=10 60 "$host" || status=1
timeout --kill-after=10 60 "$demo" --seconds 2 >"$runtime/demo.log" 2>&1 || status=1
cat "$runtime/demo.log"
expect "demo on XWayland" "test picture drawn into it" "$runtime/demo.log"
expect "demo on XWayland" "terminated cleanly" "$runtime/demo.log"
stop_weston
exit $status
