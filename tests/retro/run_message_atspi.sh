#!/bin/bash
# SPDX-License-Identifier: MIT
# kroui-retro on a full disk (a filled tmpfs in a private mount namespace), on a private X
# server with its own session and accessibility buses: a quick save made through AT-SPI fails,
# and the window's message that says why is read over AT-SPI (atspi_message.py).
# usage: run_message_atspi.sh KROUI_RETRO CORE
set -u
retro=$1 core=$2
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)

if [ "${KROUI_ATSPI_INSIDE:-}" != 1 ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "no private mount namespaces here (unshare -rm): skipped"
        exit 77
    fi
    KROUI_ATSPI_INSIDE=1 exec "$scripts/with-xvfb.sh" dbus-run-session -- "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
# The toolkit's bridge starts when a screen reader is running, or always with this switch.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full"
printf one >"$work/disk1.img"
export HOME=$work XDG_DATA_HOME=$work/full
unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && mkdir "$1/kroui-retro" &&
    { dd if=/dev/zero of="$1/kroui-retro/filler" bs=4k 2>/dev/null; true; } && shift &&
    exec "$@"' sh "$work/full" "$retro" --seconds 60 "$core" "$work/disk1.img" >"$work/log" 2>&1 &
retro_pid=$!
status=0
timeout --kill-after=5 60 /usr/bin/python3 "$here/atspi_message.py" 30 \
    "セーブできません: ディスクの空きがありません" || status=1
kill "$retro_pid" 2>/dev/null
wait "$retro_pid" 2>/dev/null
[ $status -eq 0 ] || { echo "-- kroui-retro output"; cat "$work/log"; } >&2
exit $status
