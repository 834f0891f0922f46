#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds kroui and runs every test (unit, host and the real-display
# suite). Extra arguments go to ctest, e.g. ./run-tests.sh -L unit
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build="${KROUI_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
ninja -C "$build" -j"${KROUI_JOBS:-$(nproc)}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
