#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix, checks the installed files, and builds and runs hosts
# that see only that prefix: by pkg-config and by find_package, linked with -lui.
# usage: run_install_test.sh CMAKE CC BUILD_DIR WORK_DIR LIBDIR DOCDIR VERSION [HOST_FLAGS [LINK_FLAGS]]
# (the extra flags build the hosts with the sanitizer runtime that a sanitizer build of libui needs)
set -eu
cmake=$1 cc=$2 build=$3 work=$4 libdir=$5 docdir=$6 version=$7 flags=${8:-} link=${9:-}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$work/prefix
lib=$prefix/$libdir

fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

[ -f "$prefix/include/kroui/kroui.h" ] || fail "header not installed"
[ -f "$prefix/include/kroui/kroui_sdl.h" ] || fail "controller id header not installed"
[ -f "$lib/libui.so.$version" ] && [ ! -L "$lib/libui.so.$version" ] || fail "libui.so.$version missing"
[ "$(readlink "$lib/libui.so.1")" = "libui.so.$version" ] || fail "libui.so.1 is not a link to libui.so.$version"
[ "$(readlink "$lib/libui.so")" = "libui.so.1" ] || fail "libui.so is not a link to libui.so.1"
readelf -d "$lib/libui.so.$version" | grep -q 'SONAME.*\[libui\.so\.1\]' || fail "SONAME is not libui.so.1"
[ -f "$lib/cmake/kroui/krouiConfigVersion.cmake" ] || fail "CMake version file missing"
"$here/check_guide_links.sh" "$prefix/$docdir/host-guide.md" || fail "the installed guide has dead links"
# The package must not point back into the build or source tree.
if grep -rq -e "$build" -e "$here" "$lib/cmake/kroui" "$lib/pkgconfig/kroui.pc"; then
    fail "installed package files refer to the build or source tree"
fi

export PKG_CONFIG_PATH=$lib/pkgconfig
[ "$(pkg-config --modversion kroui)" = "$version" ] || fail "pkg-config reports another version"
pkg-config --libs kroui | grep -q -- '-lui' || fail "pkg-config Libs lack -lui"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/install_check" "$here/install_check.c" \
    $(pkg-config --cflags --libs kroui) $link
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/minimal_host" "$here/minimal_host.c" \
    $(pkg-config --cflags --libs kroui glib-2.0) $link
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/keys_and_mouse_host" \
    "$here/keys_and_mouse_host.c" $(pkg-config --cflags --libs kroui) $link

# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/sdl_id_check" "$here/sdl_id_check.c" \
    $(pkg-config --cflags kroui sdl2) $(pkg-config --libs sdl2) $link

"$cmake" -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" >"$work/consumer.log"
"$cmake" --build "$work/consumer" >>"$work/consumer.log"

export QT_QPA_PLATFORM=offscreen
export LD_LIBRARY_PATH=$lib
for host in "$work/install_check" "$work/consumer/install_check"; do
    ldd "$host" | grep -q "libui.so.1 => $lib/libui.so.1" || fail "$host does not load the installed libui"
    "$host" || fail "$host failed"
done
for host in "$work/sdl_id_check" "$work/consumer/sdl_id_check"; do
    "$host" || fail "$host: the installed controller id lookup failed"
done
"$work/keys_and_mouse_host" >"$work/keys_and_mouse_host.log" 2>&1 ||
    { cat "$work/keys_and_mouse_host.log" >&2; fail "the guide's keys and mouse host failed"; }
# The minimal host runs until the player quits: alive in its loop after a few seconds is a pass.
for host in "$work/minimal_host" "$work/consumer/minimal_host"; do
    status=0
    timeout 4 "$host" >"$host.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || { cat "$host.log" >&2; fail "$host left its loop with status $status"; }
done
echo "install test: ok ($prefix)"
