#!/bin/bash
# Runs the real-display test programs under their own X server: Xvfb (kept from resetting its
# keymap), a window manager and the Japanese 106 keymap. Everything it starts it stops.
set -u
programs=("$@")
[ ${#programs[@]} -gt 0 ] || { echo "usage: run_suite.sh PROGRAM..." >&2; exit 2; }

for tool in Xvfb openbox setxkbmap xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
setxkbmap -model jp106 -layout jp || { echo "setxkbmap failed" >&2; exit 1; }
HOME="$workdir" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
status=0
for program in "${programs[@]}"; do
    echo "== $(basename "$program")"
    timeout --kill-after=10 240 "$program" || status=1
done
exit $status
