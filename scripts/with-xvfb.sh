#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X server (Xvfb with a window manager and the Japanese keymap)
# and stops everything it started when the command ends. Usage: with-xvfb.sh COMMAND [ARG...]
set -u
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh COMMAND [ARG...]" >&2; exit 2; }
for tool in Xvfb openbox setxkbmap xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "with-xvfb: missing $tool (run scripts/install-deps.sh)" >&2; exit 1; }
done

workdir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# -displayfd: the server picks a free display number itself and writes it, so parallel runs
# never race for one. -noreset: Xvfb would drop the keymap when its last client disconnects.
mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 "${KROUI_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$workdir/displayfd" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 number <"$workdir/displayfd" || { echo "with-xvfb: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
display=":$number"
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "with-xvfb: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
setxkbmap -model jp106 -layout jp 2>/dev/null || echo "with-xvfb: could not set the jp106 keymap" >&2
HOME="$workdir" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

"$@"
