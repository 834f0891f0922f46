#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds kroui and starts the demo host on your display. Without a
# display it runs the demo on a private Xvfb, saves a screenshot and says where.
# Extra arguments go to the demo (see ./run-demo.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build="${KROUI_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
ninja -C "$build" -j"${KROUI_JOBS:-$(nproc)}" kroui-demo
demo=("$PWD/$build/host/kroui-demo")
export LD_LIBRARY_PATH="$PWD/$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export QT_QPA_PLATFORM=xcb

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "${demo[@]}" "$@"
fi

shot="${KROUI_SCREENSHOT:-$PWD/$build/kroui-demo.png}"
echo "run-demo: no display, running under Xvfb"
scripts/with-xvfb.sh "${demo[@]}" --screenshot "$shot" "$@"
echo "run-demo: screenshot of the demo: $shot"
