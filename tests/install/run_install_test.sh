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
minimal_host=$prefix/$docdir/examples/minimal/minimal_host.c
[ -f "$minimal_host" ] || fail "the minimal host is not installed among the examples"
"$here/check_guide_links.sh" "$prefix/$docdir/host-guide.md" || fail "the installed guide has dead links"
# The package must not point back into the build or source tree (the scratch prefix lies inside
# the build tree, so its own name is taken out first).
if cat "$lib/cmake/kroui/"* "$lib/pkgconfig/kroui.pc" | sed "s|$prefix||g" |
    grep -q -e "$build" -e "$here"; then
    fail "installed package files refer to the build or source tree"
fi

# The package files spell out the prefix given to `cmake --install --prefix`, with no ".." in them.
check_package_files() { # ROOT PREFIX: the files installed below ROOT for PREFIX
    pc=$1$2/$libdir/pkgconfig/kroui.pc
    for line in "prefix=$2" "libdir=\${prefix}/$libdir" "includedir=\${prefix}/include"; do
        grep -qxF "$line" "$pc" || fail "$pc lacks the line $line"
    done
    if grep -rqF '..' "$pc" "$1$2/$libdir/cmake/kroui"; then
        fail "the package files below $1$2 climb with .."
    fi
}
check_package_files "" "$prefix"

export PKG_CONFIG_PATH=$lib/pkgconfig
[ "$(pkg-config --modversion kroui)" = "$version" ] || fail "pkg-config reports another version"
printed=$(pkg-config --cflags --libs kroui | sed 's/ *$//')
[ "$printed" = "-I$prefix/include -I$prefix/include/kroui -L$lib -lui" ] || fail "pkg-config prints $printed"
pkg-config --libs kroui | grep -q -- '-lui' || fail "pkg-config Libs lack -lui"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/install_check" "$here/install_check.c" \
    $(pkg-config --cflags --libs kroui) $link
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/minimal_host" "$minimal_host" \
    $(pkg-config --cflags --libs kroui glib-2.0) $link
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/keys_and_mouse_host" \
    "$here/keys_and_mouse_host.c" $(pkg-config --cflags --libs kroui) $link

# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/sdl_id_check" "$here/sdl_id_check.c" \
    $(pkg-config --cflags kroui sdl2) $(pkg-config --libs sdl2) $link

"$cmake" -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DMINIMAL_HOST="$minimal_host" \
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

# As a distribution installs: the files written for /usr, placed below DESTDIR, and hosts built
# against that staged root (pkg-config's sysroot, CMake's search below the root).
stage=$work/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/stage.log"
[ -f "$stage/usr/include/kroui/kroui.h" ] && [ -f "$stage/usr/$libdir/libui.so.$version" ] ||
    fail "DESTDIR install did not place the files below $stage/usr"
check_package_files "$stage" /usr
if grep -rqF "$stage" "$stage/usr/$libdir/pkgconfig" "$stage/usr/$libdir/cmake/kroui"; then
    fail "the staged package files name the staging folder"
fi
# shellcheck disable=SC2046
PKG_CONFIG_PATH=$stage/usr/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage \
    "$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$work/staged_check" "$here/install_check.c" \
    $(PKG_CONFIG_PATH=$stage/usr/$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage pkg-config --cflags --libs kroui) $link
"$cmake" -S "$here/consumer" -B "$work/staged_consumer" -DCMAKE_PREFIX_PATH="$stage/usr" \
    -DMINIMAL_HOST="$minimal_host" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" >"$work/staged_consumer.log"
"$cmake" --build "$work/staged_consumer" >>"$work/staged_consumer.log"
for host in "$work/staged_check" "$work/staged_consumer/install_check"; do
    LD_LIBRARY_PATH=$stage/usr/$libdir "$host" || fail "$host failed against the staged root"
done
echo "install test: ok ($prefix)"
