#!/bin/sh
# SPDX-License-Identifier: MIT
# The host guide quotes the minimal host; the quote must be the file that the install test builds.
# usage: check_guide_quote.sh GUIDE HOST_SOURCE
set -eu
quoted=$(sed -n '/^```c$/,/^```$/p' "$1" | sed '1d;$d')
[ -n "$quoted" ] || { echo "no C block in $1" >&2; exit 1; }
printf '%s\n' "$quoted" | diff -u "$2" - || { echo "$1 does not quote $2 as it is" >&2; exit 1; }
