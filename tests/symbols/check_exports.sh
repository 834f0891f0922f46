#!/bin/sh
# SPDX-License-Identifier: MIT
# The dynamic symbol table of libui holds exactly the seven interface functions.
set -eu
lib="$1"
expected="KROUI_AttachEventFunc
KROUI_DetachEventFunc
KROUI_GetConfig
KROUI_GetVersion
KROUI_Init
KROUI_SetConfig
KROUI_Term"
actual=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
if [ "$actual" != "$expected" ]; then
    echo "exported symbols differ from the interface:" >&2
    echo "$actual" >&2
    exit 1
fi
soname=$(objdump -p "$lib" | awk '/SONAME/ {print $2}')
if [ "$soname" != "libui.so.1" ]; then
    echo "SONAME is '$soname', not libui.so.1" >&2
    exit 1
fi
echo "1 passed, 0 failed"
