#!/usr/bin/env bash
# Builds game-sdl2 with its demo data and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

"$top/scripts/setup.sh" play
cmake -S "$top" -B "$top/build" -DGAME_BUILD_TESTS=OFF
cmake --build "$top/build" -j"$(nproc)" --target game-sdl2
exec "$top/build/game-sdl2"
