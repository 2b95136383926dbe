#!/usr/bin/env bash
# Builds game-sdl2 with its demo data and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

"$top/scripts/setup.sh" play
# A new build folder leaves the tests out (their packages may be missing);
# one that scripts/test.sh made keeps them, so its test commands still work.
options=()
[ -f "$top/build/CMakeCache.txt" ] || options=(-DGAME_BUILD_TESTS=OFF)
cmake -S "$top" -B "$top/build" "${options[@]}"
cmake --build "$top/build" -j"$(nproc)" --target game-sdl2
exec "$top/build/game-sdl2"
