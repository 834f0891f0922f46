#!/bin/bash
# SPDX-License-Identifier: MIT
# The demo host prints the keys typed into its window and the captured mouse's motion, as a
# newcomer sees them. Runs inside run_suite.sh (a private X server, window manager, jp keymap);
# KROUI_DEMO names the demo program.
set -u
demo="${KROUI_DEMO:?KROUI_DEMO must name kroui-demo}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# Waits up to 10 s for a line matching the pattern in the demo's output.
await() {
    for _ in $(seq 100); do
        grep -q "$1" "$log" && return 0
        sleep 0.1
    done
    fail "no \"$1\" in the demo's output"
    return 1
}

QT_QPA_PLATFORM=xcb "$demo" >"$log" 2>&1 &
pid=$!
main=
for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --name 'KRO デモ' 2>/dev/null | head -n1)
    [ -n "$main" ] && break
    sleep 0.1
done
if [ -z "$main" ]; then
    fail "the main window never came"
else
    xdotool windowactivate --sync "$main"
    sleep 0.3
    xdotool key a
    await 'code 5 key pressed: virtual key 0x41 (0x41), scan code 0x1E'
    await 'code 5 key released: virtual key 0x41 (0x41), scan code 0x1E'
    xdotool key --clearmodifiers alt+BackSpace
    await 'user command mouse capture: capture'
    sleep 0.3
    xdotool mousemove_relative -- 12 0
    await 'code 6 mouse moved by'
    xdotool click 1
    await 'code 6 mouse left button released'
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid"
grep -q 'terminated cleanly' "$log" || fail "the demo did not end cleanly"
[ "$failures" -eq 0 ] || { echo "-- the demo's output:"; cat "$log"; exit 1; }
echo "demo keys and mouse: passed"
