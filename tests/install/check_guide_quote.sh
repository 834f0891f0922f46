#!/bin/sh
# SPDX-License-Identifier: MIT
# The host guide quotes hosts that the install test builds; each quote must be its file as it is.
# The block opens with ```INFO (default "c"; "c keys" for a second C block).
# usage: check_guide_quote.sh GUIDE HOST_SOURCE [INFO]
set -eu
info=${3:-c}
quoted=$(sed -n "/^\`\`\`$info\$/,/^\`\`\`\$/p" "$1" | sed '1d;$d')
[ -n "$quoted" ] || { echo "no C block in $1" >&2; exit 1; }
printf '%s\n' "$quoted" | diff -u "$2" - || { echo "$1 does not quote $2 as it is" >&2; exit 1; }
