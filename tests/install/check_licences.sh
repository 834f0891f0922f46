#!/bin/sh
# SPDX-License-Identifier: MIT
# The licence as a distribution reads it: LICENSE is the MIT text for the kroui authors,
# debian/copyright states the same terms as Expat in DEP-5 form, and licensecheck finds MIT in
# every source file. Prose, pictures and fuzzer inputs carry no header.
# usage: check_licences.sh SOURCE_DIR
set -eu
source=$1
fail() { echo "licences: $*" >&2; exit 1; }

grep -qx 'MIT License' "$source/LICENSE" || fail "LICENSE is not the MIT licence"
grep -qx 'Copyright (c) 2026 the kroui authors' "$source/LICENSE" || fail "LICENSE lacks the copyright line"
copyright=$source/debian/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "debian/copyright is not in DEP-5 form"
sed -n '/^Files: \*$/,/^$/p' "$copyright" | grep -qx 'License: Expat' || fail "Files: * is not under Expat"
# The Expat paragraph word for word as LICENSE words it.
# The stand-alone paragraph is the one that opens after an empty line.
awk 'prev == "" && $0 == "License: Expat" { on = 1; prev = $0; next }
     on && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
     { on = 0; prev = $0 }' "$copyright" >"${TMPDIR:-/tmp}/expat.$$"
sed -n '/^Permission/,$p' "$source/LICENSE" | diff -u - "${TMPDIR:-/tmp}/expat.$$" >&2 || {
    rm -f "${TMPDIR:-/tmp}/expat.$$"
    fail "the Expat text in debian/copyright differs from LICENSE"
}
rm -f "${TMPDIR:-/tmp}/expat.$$"

list=${TMPDIR:-/tmp}/sources.$$
find "$source" -path "$source/.git" -prune -o -path "$source/fuzz/corpus" -prune -o -type f \
    ! -name '*.md' ! -name '*.png' \
    ! -path "$source/debian/changelog" ! -path "$source/debian/copyright" \
    ! -path "$source/debian/source/format" -print >"$list"
[ "$(wc -l <"$list")" -gt 100 ] || { rm -f "$list"; fail "too few source files found under $source"; }
missing=$(tr '\n' '\0' <"$list" | xargs -0 licensecheck --check "." --lines 0 | grep -v ': .*MIT' || true)
rm -f "$list"
[ -z "$missing" ] || fail "no MIT licence found in:
$missing"
