#!/bin/bash
# SPDX-License-Identifier: MIT
# kroui-retro's desktop entry, AppStream metainfo and icon as a desktop and a software centre
# read them: each validates without a remark, and they name one another and known file types.
# usage: check_desktop_files.sh FOLDER (host/retro/desktop)
set -u
folder=$1
desktop=$folder/kroui-retro.desktop
metainfo=$folder/io.github.kroui.kroui_retro.metainfo.xml
icon=$folder/kroui-retro.svg
status=0
fail() { echo "check_desktop_files: $*" >&2; status=1; }

remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -qE '^[EWIP]:' <<<"$report" && fail "appstreamcli remarks: $report"
xmllint --noout "$icon" || fail "the icon is not well-formed XML"
grep -q '<svg[^>]*viewBox=' "$icon" || fail "the icon has no viewBox to scale by"

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Icon)" = "$(basename "$icon" .svg)" ] || fail "Icon= does not name $(basename "$icon")"
[ "$(value Exec)" = "kroui-retro %f" ] || fail "Exec= is $(value Exec)"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after $id"
# Every file type offered is one the shared MIME database knows.
IFS=';' read -ra types <<<"$(value MimeType)"
[ ${#types[@]} -gt 0 ] || fail "no MimeType="
for type in "${types[@]}"; do
    [ -f "/usr/share/mime/$type.xml" ] || fail "unknown file type $type"
done
[ $status -eq 0 ] && echo "check_desktop_files: ok (${#types[@]} file types)"
exit $status
