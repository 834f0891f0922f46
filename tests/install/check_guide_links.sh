#!/bin/sh
# SPDX-License-Identifier: MIT
# Every link and picture of an installed host guide must resolve beside it: the guide is read
# where it is installed, with no source tree at hand. The guide may be compressed (Debian).
# usage: check_guide_links.sh INSTALLED_GUIDE
set -eu
guide=$1
[ -f "$guide" ] || { echo "guide links: no guide at $guide" >&2; exit 1; }
dir=$(dirname "$guide")
case $guide in
*.gz) text=$(gzip -dc "$guide") ;;
*) text=$(cat "$guide") ;;
esac
links=$(printf '%s\n' "$text" | grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//' | sort -u)
[ -n "$links" ] || { echo "guide links: $guide has no links at all" >&2; exit 1; }
status=0
for link in $links; do
    case $link in
    http://* | https://*)
        echo "guide links: $link points off the machine" >&2
        status=1
        ;;
    *)
        target=$dir/${link%%#*}
        [ -e "$target" ] || { echo "guide links: $link is not installed beside the guide" >&2; status=1; }
        ;;
    esac
done
exit $status
