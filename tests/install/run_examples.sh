#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds every installed example host with its own Makefile and runs it on the X server in
# DISPLAY (with-xvfb.sh) against the kroui that PKG_CONFIG_PATH and LD_LIBRARY_PATH find: its
# window must appear and it must say what it does; the SDL picture must fill the game view and
# stay below the menu bar; a key typed into the keyboard host's window must reach it; the hosts
# that take SIGTERM end cleanly on it.
# usage: run_examples.sh EXAMPLES_DIR WORK_DIR
set -eu
examples=$1 work=$2
fail() { echo "examples: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs an X server in DISPLAY"
unset QT_QPA_PLATFORM

rm -rf "$work"
mkdir -p "$work"
cp -r "$examples/." "$work/"

# Waits up to 20 s for a line matching $2 in the file $1, typing the key $3 (unless "-") into
# the window $4 every half second meanwhile: the first press may come before the focus.
wait_for_line() {
    [ "$3" = - ] || xdotool windowactivate --sync "$4" >/dev/null 2>&1 || true
    for step in $(seq 200); do
        grep -q -- "$2" "$1" && return 0
        [ "$3" = - ] || [ $((step % 5)) -ne 1 ] || xdotool key "$3"
        sleep 0.1
    done
    return 1
}

pixel() { # X Y: the screen's colour there as #RRGGBB
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# The SDL picture (#2060C0) fills the game view's centre and the menu bar stays above it.
check_picture() { # WINDOW LOG
    view=$(grep '^game view' "$2" | tail -1 | sed 's/game view //; s/ to /,/')
    left=${view%%,*} rest=${view#*,}
    top=${rest%%,*} rest=${rest#*,}
    right=${rest%%,*} bottom=${rest#*,}
    origin_x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    origin_y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    [ "$top" -gt 0 ] || fail "the game view $view leaves no room for the bars"
    centre_x=$((origin_x + (left + right) / 2)) centre_y=$((origin_y + (top + bottom) / 2))
    for _ in $(seq 100); do
        [ "$(pixel "$centre_x" "$centre_y")" = "#2060C0" ] && break
        sleep 0.1
    done
    [ "$(pixel "$centre_x" "$centre_y")" = "#2060C0" ] ||
        fail "the game view's centre shows $(pixel "$centre_x" "$centre_y"), not the SDL picture"
    bar=$(pixel $((origin_x + 4)) $((origin_y + 4)))
    [ "$bar" != "#2060C0" ] || fail "the SDL picture covers the menu bar"
}

# directory program argument title key-to-type what-it-prints on-TERM
while read -r directory program argument title key printed on_term; do
    title=$(echo "$title" | tr _ ' ')
    make -C "$work/$directory" CC="cc -Werror" >"$work/$directory.build.log" 2>&1 ||
        { cat "$work/$directory.build.log" >&2; fail "$directory does not build with its Makefile"; }
    binary=$work/$directory/$program
    ldd "$binary" | grep -q "libui.so.1 => ${LD_LIBRARY_PATH%%:*}/libui.so.1" ||
        fail "$program does not load the libui under test"
    log=$work/$directory.log
    [ "$argument" = - ] && argument=
    # shellcheck disable=SC2086
    stdbuf -oL "$binary" $argument >"$log" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name "^$title\$" | head -1) ||
        { kill "$pid"; cat "$log" >&2; fail "$program shows no window \"$title\""; }
    wait_for_line "$log" "$printed" "$key" "$window" || { kill "$pid"; cat "$log" >&2; fail "$program never printed \"$printed\""; }
    [ "$directory" = sdl_picture ] && check_picture "$window" "$log"
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    case $on_term in
    clean)
        [ "$status" -eq 0 ] && grep -q "terminated cleanly" "$log" ||
            { cat "$log" >&2; fail "$program did not end cleanly on SIGTERM (status $status)"; }
        ;;
    killed) [ "$status" -eq 143 ] || { cat "$log" >&2; fail "$program ended with $status before SIGTERM"; } ;;
    esac
    echo "examples: $directory ok"
done <<TABLE
minimal minimal_host - kroui_host - game.view killed
sdl_picture sdl_picture_host - SDL_picture_host - game.view clean
pads pad_host --virtual-pad pad_host - pad.1.holds.button1 clean
keyboard key_host - key_host a key.0x41.scan.0x001E.released clean
TABLE
