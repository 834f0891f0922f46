#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the real-display test programs one after another on a private X server with a window
# manager and the Japanese 106 keymap (scripts/with-xvfb.sh), each bounded in time.
set -u
[ $# -gt 0 ] || { echo "usage: run_suite.sh PROGRAM..." >&2; exit 2; }

if [ "${KROUI_X11_SUITE_INSIDE:-}" != 1 ]; then
    command -v xdotool >/dev/null || { echo "missing xdotool" >&2; exit 1; }
    scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
    KROUI_X11_SUITE_INSIDE=1 exec "$scripts/with-xvfb.sh" "$0" "$@"
fi

# The key tests mean nothing on another layout.
setxkbmap -query | grep -q '^layout: *jp' || { echo "the jp keymap is not set" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
status=0
for program in "$@"; do
    echo "== $(basename "$program")"
    timeout --kill-after=10 240 "$program" || status=1
done
exit $status
