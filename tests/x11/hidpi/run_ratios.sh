#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the game-view host once per device pixel ratio on one private X server: Xft.dpi set with
# xrdb (96, 120, 144, 192) and QT_SCALE_FACTOR=2 at 96 dpi. Usage: run_ratios.sh HOST
set -u
[ $# -eq 1 ] || { echo "usage: run_ratios.sh HOST" >&2; exit 2; }

if [ "${KROUI_HIDPI_INSIDE:-}" != 1 ]; then
    command -v xrdb >/dev/null || { echo "missing xrdb (run scripts/install-deps.sh)" >&2; exit 1; }
    scripts="$(cd "$(dirname "$0")/../../../scripts" && pwd)"
    KROUI_HIDPI_INSIDE=1 KROUI_XVFB_SCREEN=1920x1080x24 exec "$scripts/with-xvfb.sh" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
status=0
# dpi, QT_SCALE_FACTOR (-: unset), expected ratio
while read -r dpi factor ratio; do
    [ "$factor" = - ] && factor=
    echo "== Xft.dpi $dpi${factor:+, QT_SCALE_FACTOR=$factor}: ratio $ratio"
    echo "Xft.dpi: $dpi" | xrdb -merge
    env ${factor:+QT_SCALE_FACTOR=$factor} KROUI_TEST_RATIO="$ratio" \
        timeout --kill-after=10 120 "$1" || status=1
done <<'CASES'
96 - 1
120 - 1.25
144 - 1.5
192 - 2
96 2 2
CASES
exit $status
