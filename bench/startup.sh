#!/bin/sh
# Start-up of game-sdl2 against a bare SDL2 program (startup_floor), side by
# side: RUNS times each (default 7), alternating, under the dummy video and
# audio drivers and the software renderer. Each run goes from exec to the
# first title frame (the first present whose top-left pixel is the title's
# background, found by the preloaded libpresent_quit.so, which then posts a
# quit; it also holds Z from the first present to skip the opening demo),
# and its peak memory is /usr/bin/time -v's maximum resident set size.
# Prints the medians and the ratios. The game's time includes its fixed
# 500 ms black pause after the opening demo; the figure without it is
# printed too, and also without the two fixed 100 ms waits of the music
# changes (the opening's and the title's).
#
#   bench/startup.sh [build-dir]
set -eu
build=${1:-build}
runs=${RUNS:-7}
shim=$build/bench/libpresent_quit.so
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export PRESENT_QUIT_COLOUR=202020

one() { # name program...
	name=$1
	shift
	start=$(date +%s.%N)
	PRESENT_QUIT_KEY=29 LD_PRELOAD=$shim /usr/bin/time -v "$@" >"$tmp/out" 2>"$tmp/err" || true
	at=$(sed -n 's/^present_quit: \([0-9.]*\) after.*/\1/p' "$tmp/err" | head -n 1)
	rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/err")
	if [ -z "$at" ]; then
		echo "$name: no title frame seen" >&2
		exit 1
	fi
	echo "$name $(echo "$at - $start" | bc -l) $rss" >>"$tmp/figures"
}

i=0
while [ $i -lt "$runs" ]; do
	one game "$build/game-sdl2"
	one floor "$build/bench/startup_floor" 202020
	i=$((i + 1))
done

python3 - "$tmp/figures" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def median(name, column):
    return statistics.median(float(r[column]) for r in rows if r[0] == name)
gt, ft = median("game", 1), median("floor", 1)
gm, fm = median("game", 2), median("floor", 2)
print(f"runs: {len(rows) // 2} each")
print(f"time to first title frame: game {gt * 1000:.1f} ms, floor {ft * 1000:.1f} ms, ratio {gt / ft:.2f}")
print(f"  without the 500 ms black pause: game {(gt - 0.5) * 1000:.1f} ms, ratio {(gt - 0.5) / ft:.2f}")
print(f"  without it and the two 100 ms music-change waits: game {(gt - 0.7) * 1000:.1f} ms, ratio {(gt - 0.7) / ft:.2f}")
print(f"peak memory: game {gm:.0f} kB, floor {fm:.0f} kB, ratio {gm / fm:.2f}")
PY
