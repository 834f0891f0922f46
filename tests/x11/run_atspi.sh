#!/bin/bash
# SPDX-License-Identifier: MIT
# Shows the demo host's main window on a private X server with its own session bus and
# accessibility bus, and reads it over AT-SPI as a screen reader would (atspi_read_tree.py).
# usage: run_atspi.sh DEMO_HOST
set -u
demo=$1
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)

if [ "${KROUI_ATSPI_INSIDE:-}" != 1 ]; then
    KROUI_ATSPI_INSIDE=1 exec "$scripts/with-xvfb.sh" dbus-run-session -- "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
# The toolkit's bridge starts when a screen reader is running, or always with this switch.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
log=$(mktemp)
"$demo" --seconds 60 >"$log" 2>&1 &
demo_pid=$!
status=0
timeout --kill-after=5 60 /usr/bin/python3 "$here/atspi_read_tree.py" 20 || status=1
kill "$demo_pid" 2>/dev/null
wait "$demo_pid" 2>/dev/null
[ $status -eq 0 ] || { echo "-- demo host output"; cat "$log"; } >&2
rm -f "$log"
exit $status
