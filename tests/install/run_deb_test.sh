#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a copy of the source tree, checks them with lintian, unpacks
# them into a scratch root with dpkg -x and builds and runs the guide's minimal host against
# that root only: by pkg-config and by find_package. The demo host from the package runs too.
# usage: run_deb_test.sh SOURCE_DIR WORK_DIR (KROUI_JOBS, default 4, bounds the build's jobs)
set -eu
source=$1 work=$2 jobs=${KROUI_JOBS:-4}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "deb test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/src"
# Only the files the repository holds (committed or new), never a build tree.
git -C "$source" ls-files -z --cached --others --exclude-standard |
    tar -C "$source" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$work/src" -xf -

# The checks of the package build are this build's own tests, already run by ctest.
(cd "$work/src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
    dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log" >&2
    fail "dpkg-buildpackage failed (log: $work/build.log)"
}

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Version)
changes=$work/kroui_${version}_$arch.changes
for package in libkroui1 libkroui-dev kroui-demo; do
    [ -f "$work/${package}_${version}_$arch.deb" ] || fail "$package was not built"
done
deb() { echo "$work/${1}_${version}_$arch.deb"; }

lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
}

# What each package holds and needs.
contents() { dpkg-deb -c "$(deb "$1")" | awk '{print $6}' | sed 's|^\./|/|'; }
lib=/usr/lib/$multiarch
contents libkroui1 | grep -qx "$lib/libui.so.1" || fail "libkroui1 lacks libui.so.1"
if contents libkroui1 | grep -q -e '/include/' -e "$lib/libui.so\$"; then
    fail "libkroui1 holds development files"
fi
for file in /usr/include/kroui/kroui.h /usr/include/kroui/kroui_sdl.h "$lib/libui.so" "$lib/pkgconfig/kroui.pc" \
    "$lib/cmake/kroui/krouiConfig.cmake" "$lib/cmake/kroui/krouiTargets.cmake"; do
    contents libkroui-dev | grep -qx "$file" || fail "libkroui-dev lacks $file"
done
for program in kroui-demo kroui-retro; do
    contents kroui-demo | grep -qx /usr/bin/$program || fail "kroui-demo lacks /usr/bin/$program"
done
contents libkroui-dev | grep -qx /usr/share/doc/libkroui-dev/host-guide.md.gz ||
    fail "libkroui-dev lacks the host guide"
depends=$(dpkg-deb -f "$(deb libkroui1)" Depends)
for needed in libqt6widgets6 libsdl2 libc6; do
    echo "$depends" | grep -q "$needed" || fail "libkroui1 does not depend on $needed: $depends"
done
# The symbols file names exactly the seven exports.
dpkg-deb --ctrl-tarfile "$(deb libkroui1)" | tar -xO ./symbols >"$work/symbols"
[ "$(grep -c '^ KROUI_' "$work/symbols")" -eq 7 ] || fail "symbols file does not list seven exports"
[ "$(grep -c '^ ' "$work/symbols")" -eq 7 ] || fail "symbols file lists more than the seven exports"

root=$work/root
for package in libkroui1 libkroui-dev kroui-demo; do
    dpkg -x "$(deb "$package")" "$root"
done

"$here/check_guide_links.sh" "$root/usr/share/doc/libkroui-dev/host-guide.md.gz" ||
    fail "the guide in libkroui-dev has dead links"

export PKG_CONFIG_PATH=$root$lib/pkgconfig
cc -std=c99 -Wall -Wextra -Werror -o "$work/minimal_host" "$here/minimal_host.c" \
    $(pkg-config --cflags --libs kroui glib-2.0)
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/consumer.log"
cmake --build "$work/consumer" >>"$work/consumer.log"
grep -q "$root" "$work/consumer/CMakeCache.txt" || fail "CMake did not find kroui in the unpacked root"

export QT_QPA_PLATFORM=offscreen
export LD_LIBRARY_PATH=$root$lib
for host in "$work/minimal_host" "$work/consumer/minimal_host"; do
    ldd "$host" | grep -q "libui.so.1 => $root$lib/libui.so.1" || fail "$host does not load the unpacked libui"
    status=0
    timeout 4 "$host" >"$host.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || { cat "$host.log" >&2; fail "$host left its loop with status $status"; }
done
"$root/usr/bin/kroui-demo" --seconds 1 >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "kroui-demo failed"; }
grep -q "terminated cleanly" "$work/demo.log" || fail "kroui-demo did not end cleanly"
"$root/usr/bin/kroui-retro" --help | grep -q "usage: kroui-retro" || fail "kroui-retro does not start"
echo "deb test: ok ($work)"
