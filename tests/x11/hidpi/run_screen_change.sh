#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs HOST on a private X server split into two RandR monitors, the left one at device pixel
# ratio 1 and the right one at 2. Usage: run_screen_change.sh HOST
set -u
[ $# -eq 1 ] || { echo "usage: run_screen_change.sh HOST" >&2; exit 2; }

if [ "${KROUI_SCREENS_INSIDE:-}" != 1 ]; then
    command -v xrandr >/dev/null || { echo "missing xrandr (run scripts/install-deps.sh)" >&2; exit 1; }
    scripts="$(cd "$(dirname "$0")/../../../scripts" && pwd)"
    KROUI_SCREENS_INSIDE=1 KROUI_XVFB_SCREEN=2560x1024x24 exec "$scripts/with-xvfb.sh" "$0" "$@"
fi

xrandr --setmonitor left 1280/338x1024/270+0+0 none >/dev/null &&
    xrandr --setmonitor right 1280/338x1024/270+1280+0 none >/dev/null ||
    { echo "run_screen_change: could not define the monitors" >&2; exit 1; }
unset QT_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="left=1;right=2" timeout --kill-after=10 120 "$1"
