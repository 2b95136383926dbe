#!/bin/sh
# Start-up of game-sdl2 against a bare SDL2 program (startup_floor, which
# opens the same window, frame buffer and sound device and presents the same
# way), side by side: RUNS times each (default 7), alternating, under the
# dummy video and audio drivers and the software renderer. Each run goes
# from exec to the first title frame (the first present whose top-left pixel
# is the title's background, found by the preloaded libpresent_quit.so,
# which then posts a quit; it also holds Z from the first present to skip
# the opening demo), and its peak memory is /usr/bin/time -v's maximum
# resident set size.
# The waits the game must make before that frame are measured, not assumed,
# by the shim: the opening's 500 ms black pause is the span of the black
# presents before the title frame (from the end of the coloured present
# before them to the end of the last), and the two 100 ms waits for the
# music to stop and the frames' pacing are the wall-clock time the main
# thread spends in SDL_Delay outside that span. The time without the waits
# is the total less their sum (the floor's sum, 0, is taken off its own time
# the same way).
# Prints the medians and the ratios to the floor.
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
	waited=$(sed -n 's/^present_quit: .* waited \([0-9.]*\):.*/\1/p' "$tmp/err" | head -n 1)
	pause=$(sed -n 's/^present_quit: .* pause \([0-9.]*\),.*/\1/p' "$tmp/err" | head -n 1)
	rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/err")
	if [ -z "$at" ]; then
		echo "$name: no title frame seen" >&2
		exit 1
	fi
	echo "$name $(echo "$at - $start" | bc -l) $rss $waited $pause" >>"$tmp/figures"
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
gs, fs = median("game", 3), median("floor", 3)
def busy(name):
    return statistics.median(float(r[1]) - float(r[3]) for r in rows if r[0] == name)
gb, fb = busy("game"), busy("floor")
print(f"runs: {len(rows) // 2} each")
print(f"time to first title frame: game {gt * 1000:.1f} ms, floor {ft * 1000:.1f} ms, ratio {gt / ft:.2f}")
gp = median("game", 4)
print(f"  waits: game {gs * 1000:.1f} ms (the black pause {gp * 1000:.1f} ms, the rest in SDL_Delay), floor {fs * 1000:.1f} ms")
print(f"  without the waits: game {gb * 1000:.1f} ms, floor {fb * 1000:.1f} ms, ratio {gb / fb:.2f}")
print(f"peak memory: game {gm:.0f} kB, floor {fm:.0f} kB, ratio {gm / fm:.2f}")
PY
