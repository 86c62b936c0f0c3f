#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and runs it: in a
# window when an X display is available, headless otherwise (400 frames, then
# a summary line). Arguments are passed to the program (tarnwick --help lists
# them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarnwick
cd "$build"
exec ./tarnwick "$@"
