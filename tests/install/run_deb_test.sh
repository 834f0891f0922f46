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

# The licence, read from the copy before the package build fills it.
"$here/check_licences.sh" "$work/src" || fail "the licence is not stated everywhere"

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
packages="libkroui1 libkroui-dev kroui-demo kroui-retro kroui-msx"
for package in $packages; do
    [ -f "$work/${package}_${version}_$arch.deb" ] || fail "$package was not built"
done
deb() { echo "$work/${1}_${version}_$arch.deb"; }

# Clean at every level lintian has; the only override is the one for the library's name.
lintian --pedantic --fail-on error,warning,info,pedantic "$changes" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian reports tags"
}
overrides=$(cd "$work/src/debian" && grep -H -v '^#' ./*lintian-overrides 2>/dev/null | grep -v ':$' || true)
[ "$overrides" = "./libkroui1.lintian-overrides:package-name-doesnt-match-sonames libui1" ] ||
    fail "lintian overrides beyond the library name: $overrides"

for package in $packages; do
    dpkg-deb --fsys-tarfile "$(deb "$package")" | tar -xO "./usr/share/doc/$package/copyright" |
        cmp -s - "$work/src/debian/copyright" || fail "$package does not carry debian/copyright"
done

# What each package holds.
contents() { dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|'; }
lib=/usr/lib/$multiarch
while read -r package file; do
    contents "$package" | grep -qx "$file" || fail "$package lacks $file"
done <<EOF
libkroui1 $lib/libui.so.1
libkroui-dev /usr/include/kroui/kroui.h
libkroui-dev /usr/include/kroui/kroui_sdl.h
libkroui-dev $lib/libui.so
libkroui-dev $lib/pkgconfig/kroui.pc
libkroui-dev $lib/cmake/kroui/krouiConfig.cmake
libkroui-dev $lib/cmake/kroui/krouiConfigVersion.cmake
libkroui-dev /usr/share/doc/libkroui-dev/host-guide.md.gz
kroui-demo /usr/bin/kroui-demo
kroui-demo /usr/share/man/man1/kroui-demo.1.gz
kroui-retro /usr/bin/kroui-retro
kroui-retro /usr/share/man/man1/kroui-retro.1.gz
kroui-retro /usr/share/applications/kroui-retro.desktop
kroui-retro /usr/share/icons/hicolor/scalable/apps/kroui-retro.svg
kroui-retro /usr/share/metainfo/io.github.kroui.kroui_retro.metainfo.xml
kroui-msx /usr/bin/kroui-msx
kroui-msx /usr/share/man/man1/kroui-msx.1.gz
EOF
if contents libkroui1 | grep -q -e '/include/' -e "$lib/libui.so\$"; then
    fail "libkroui1 holds development files"
fi
# The demo package is the demo host alone.
others=$(contents kroui-demo | grep -v -x -e /usr/bin/kroui-demo -e /usr/share/man/man1/kroui-demo.1.gz \
    -e '/usr/share/doc/kroui-demo/.*' || true)
[ -z "$others" ] || fail "kroui-demo holds more than the demo host: $others"

# What each package needs.
while read -r package field needed; do
    value=$(dpkg-deb -f "$(deb "$package")" "$field")
    printf '%s\n' "$value" | tr ',' '\n' | sed 's/^ *//' | grep -qxF "$needed" ||
        fail "$package $field lacks $needed: $value"
done <<EOF
libkroui-dev Depends libkroui1 (= $version)
libkroui-dev Recommends libsdl2-dev
libkroui-dev Suggests libglib2.0-dev
kroui-demo Depends libkroui1 (= $version)
kroui-retro Depends libkroui1 (= $version)
kroui-retro Recommends libretro-nestopia
kroui-retro Recommends libretro-core-info
kroui-msx Depends libkroui1 (= $version)
kroui-msx Depends openmsx
EOF
depends=$(dpkg-deb -f "$(deb libkroui1)" Depends)
for needed in libqt6widgets6 libsdl2 libc6; do
    echo "$depends" | grep -q "$needed" || fail "libkroui1 does not depend on $needed: $depends"
done
# The symbols file names exactly the seven exports.
dpkg-deb --ctrl-tarfile "$(deb libkroui1)" | tar -xO ./symbols >"$work/symbols"
[ "$(grep -c '^ KROUI_' "$work/symbols")" -eq 7 ] || fail "symbols file does not list seven exports"
[ "$(grep -c '^ ' "$work/symbols")" -eq 7 ] || fail "symbols file lists more than the seven exports"

root=$work/root
for package in $packages; do
    dpkg -x "$(deb "$package")" "$root"
done

"$here/check_guide_links.sh" "$root/usr/share/doc/libkroui-dev/host-guide.md.gz" ||
    fail "the guide in libkroui-dev has dead links"

# The installed pkg-config file names /usr as it is, with no ".." in it. Hosts are built against
# the unpacked root through a copy of it whose prefix is that root (the other packages' files,
# GLib's and SDL's, stay the machine's).
pc=$root$lib/pkgconfig/kroui.pc
for line in prefix=/usr "libdir=\${prefix}/lib/$multiarch" "includedir=\${prefix}/include"; do
    grep -qxF "$line" "$pc" || fail "kroui.pc lacks the line $line"
done
printed=$(PKG_CONFIG_PATH=$root$lib/pkgconfig pkg-config --cflags --libs kroui | sed 's/ *$//')
[ "$printed" = "-I/usr/include/kroui -lui" ] || fail "pkg-config --cflags --libs kroui prints $printed"
mkdir -p "$work/pkgconfig"
sed "s|^prefix=/usr\$|prefix=$root/usr|" "$pc" >"$work/pkgconfig/kroui.pc"
export PKG_CONFIG_PATH=$work/pkgconfig
examples=$root/usr/share/doc/libkroui-dev/examples
cc -std=c99 -Wall -Wextra -Werror -o "$work/minimal_host" "$examples/minimal/minimal_host.c" \
    $(pkg-config --cflags --libs kroui glib-2.0)
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DMINIMAL_HOST="$examples/minimal/minimal_host.c" >"$work/consumer.log"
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
"$root/usr/bin/kroui-msx" --help | grep -q "usage: kroui-msx" || fail "kroui-msx does not start"

# The examples as a host author starts from them: copied out of the package, built with their
# own Makefiles against the unpacked files and run on a private X server.
"$source/scripts/with-xvfb.sh" "$here/run_examples.sh" "$examples" "$work/examples" ||
    fail "an installed example failed"
echo "deb test: ok ($work)"
