#!/usr/bin/env bash
# The game's pace in the real window under a private Xvfb: delay unit, reveal, first fall and
# the processor use at the move prompt, with and without the idle relief of INKEY$ polling
# (the second build is made in build-no-idle-relief/).
#   bench/window_pace.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source tests/window/xvfb_lib.sh
start_xvfb || { echo "no X server: $XVFB_ERROR" >&2; exit 1; }
trap stop_xvfb EXIT

cmake --build "$build" --target qt_game_pace >/dev/null
echo "== with idle relief"
"$build/bin/qt_game_pace"

cmake -S . -B build-no-idle-relief -DCMAKE_BUILD_TYPE=Release -DZ1O0_TESTS=ON \
      -DCMAKE_CXX_FLAGS=-DZ1O0_NO_IDLE_RELIEF >/dev/null
cmake --build build-no-idle-relief -j "$(nproc)" --target qt_game_pace >/dev/null
echo "== without idle relief"
build-no-idle-relief/bin/qt_game_pace
