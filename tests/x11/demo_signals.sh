#!/bin/bash
# SPDX-License-Identifier: MIT
# The demo host ends cleanly on SIGTERM and SIGINT, from its own loop and from inside the
# library's nested loops (the settings dialog, the quit box): exit 0, "terminated cleanly".
# Runs inside run_suite.sh (a private X server, window manager, jp keymap); KROUI_DEMO names
# the demo program.
set -u
demo="${KROUI_DEMO:?KROUI_DEMO must name kroui-demo}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0

# Waits up to 10 s for a visible window whose name matches; prints its id.
find_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# run_case SIGNAL WHERE: WHERE is "loop", "settings" or "quit box".
run_case() {
    local signal=$1 where=$2 pid main dialog status
    QT_QPA_PLATFORM=xcb "$demo" >"$log" 2>&1 &
    pid=$!
    if ! main=$(find_window 'KRO デモ'); then
        echo "FAIL: $signal in $where: the main window never came"
        kill -KILL "$pid" 2>/dev/null
        failures=$((failures + 1))
        return
    fi
    case "$where" in
    settings)
        xdotool windowactivate --sync "$main" key --clearmodifiers alt+s
        dialog=$(find_window '環境設定') || echo "FAIL: $signal in $where: no settings dialog"
        ;;
    "quit box")
        xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
        dialog=$(find_window '^終了$') || echo "FAIL: $signal in $where: no quit box"
        ;;
    esac
    sleep 0.3
    kill "-$signal" "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: $signal in $where: still running 10 s later"
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        failures=$((failures + 1))
        return
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ] || ! grep -q 'terminated cleanly' "$log"; then
        echo "FAIL: $signal in $where: exit status $status"
        cat "$log"
        failures=$((failures + 1))
        return
    fi
    echo "ok: $signal in $where"
}

for signal in TERM INT; do
    for where in loop settings "quit box"; do
        run_case "$signal" "$where"
    done
done
[ "$failures" -eq 0 ]
