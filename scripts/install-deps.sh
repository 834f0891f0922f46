#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that kroui's build, demo and tests need, and the Japanese locales
# the encoding tests run under. Installs only what is missing, so it is safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-private-dev libsdl2-dev libglib2.0-dev libx11-dev libxtst-dev libxcb1-dev
    libwayland-dev qt6-wayland weston xwayland
    libgtest-dev googletest libgmock-dev libbenchmark-dev
    xvfb xdotool openbox x11-xkb-utils x11-utils x11-xserver-utils imagemagick
    fonts-noto-cjk qt6-translations-l10n locales
    clang libclang-rt-14-dev binutils
    devscripts licensecheck debhelper dpkg-dev fakeroot lintian git
    at-spi2-core python3-pyatspi dbus-daemon
    retroarch-dev libretro-nestopia libpng-dev libjpeg-dev libsamplerate0-dev libxext-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg retroarch
    libretro-core-info desktop-file-utils appstream shared-mime-info libxml2-utils
    openmsx cbios
)

# Root runs apt and localedef directly; anyone else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update
    as_root apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "install-deps: all ${#packages[@]} packages present"
fi

# locale -a lists names in normalised form (ja_JP.sjis, ja_JP.utf8).
have_locale() { locale -a 2>/dev/null | grep -qix "$1"; }

# glibc warns that Shift-JIS is not ASCII compatible and exits 1 although the locale is built;
# success is judged by the locale being listed afterwards.
make_locale() {
    local charmap="$1" name="$2" listed="$3"
    have_locale "$listed" && return 0
    echo "install-deps: generating locale $name"
    as_root localedef --no-warnings=ascii -f "$charmap" -i ja_JP "$name" || true
    have_locale "$listed" || { echo "install-deps: could not generate $name" >&2; exit 1; }
}
make_locale SHIFT_JIS ja_JP.SJIS ja_JP.sjis
make_locale UTF-8 ja_JP.UTF-8 ja_JP.utf8
