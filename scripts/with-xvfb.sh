#!/bin/bash
# Runs a command on a private X server (Xvfb with a window manager and the Japanese keymap)
# and stops everything it started when the command ends. Usage: with-xvfb.sh COMMAND [ARG...]
set -u
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh COMMAND [ARG...]" >&2; exit 2; }
for tool in Xvfb openbox setxkbmap xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "with-xvfb: missing $tool (run scripts/install-deps.sh)" >&2; exit 1; }
done

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "with-xvfb: no free display number" >&2; exit 1; }

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# -noreset: Xvfb would drop the keymap when its last client disconnects.
Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "with-xvfb: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
setxkbmap -model jp106 -layout jp 2>/dev/null || echo "with-xvfb: could not set the jp106 keymap" >&2
HOME="$workdir" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

"$@"
