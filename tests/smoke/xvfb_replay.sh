#!/usr/bin/env bash
# A playthrough recording through a real program (game-sdl2 or game-glfw3)
# in a real X server at real speed, for its first FRAMES frames. The replay
# shim SHIM, preloaded (see replay_shim.h), hands the program the recorded
# keys frame by frame through the program's own event path, so real timing
# cannot move them; at each waypoint of the recording within those frames it
# reads the stage the game is on, and after the last frame it asks the
# program to quit. The run passes when every such waypoint (at least one)
# was on its stage and the program exits 0 without writing error.log.
# Screenshots every 10 s stay in the module folder for a look. The window
# runs at magnification 2 (see xvfb_title.sh).
# Usage: xvfb_replay.sh PROGRAM SHIM RECORDING FRAMES
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/glfw3_common.sh" # the leak check under ASan
program=$1
shim=$2
recording=$3
frames=$4

start_xvfb 1280x1024x24
dir=$(make_module_dir "xvfb_replay_$(basename "$program")" "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
# No sound: SDL's dummy driver; for game-glfw3, ALSA without any PCM.
echo "# no PCM at all" >"$dir/no_alsa.conf"

# The waypoints the run must pass, counted here too, so that a shim that
# skipped some would not pass.
expected=$(awk -v last="$frames" '$1 == "expect" && $3 == "stage" && $2 <= last { n++ } END { print n + 0 }' "$recording")
[ "$expected" -gt 0 ] || { echo "the recording has no waypoint within its first $frames frames"; exit 1; }
echo "replaying $frames frames of $recording through $(basename "$program"): $expected waypoints"

# The shim comes before the sanitizer runtime in the preload list.
if [ -n "${ASAN_OPTIONS:-}" ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
LD_PRELOAD="$shim" REPLAY_SHIM_RECORDING="$recording" REPLAY_SHIM_FRAMES="$frames" REPLAY_SHIM_REPORT="$dir/report.txt" \
	SDL_AUDIODRIVER=dummy ALSA_CONFIG_PATH="$dir/no_alsa.conf" \
	"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!

# Real speed: FRAMES frames take FRAMES / 50 seconds; a slow machine may hold
# the program back, so the wait allows a good deal more.
limit=$((frames / 50 * 2 + 60))
code=timeout
shooters=()
for ((second = 1; second <= limit; ++second)); do
	sleep 1
	if ! kill -0 "$pid" 2>/dev/null; then
		code=0
		wait "$pid" || code=$?
		break
	fi
	if ((second % 10 == 0)); then
		import -window root "$dir/at_$(printf %03d "$second")s.png" 2>/dev/null &
		shooters+=($!)
	fi
done
if [ "$code" = timeout ]; then
	kill -KILL "$pid" 2>/dev/null || true
	wait "$pid" 2>/dev/null || true
fi
for shooter in "${shooters[@]}"; do
	wait "$shooter" || true
done

cat "$dir/stdout.txt"
echo "--- the shim's report ($dir/report.txt)"
cat "$dir/report.txt" 2>/dev/null || echo "(none)"
echo "screenshots: $(ls "$dir"/at_*.png 2>/dev/null | tr '\n' ' ')"
fail() {
	echo "$1"
	cat "$dir/stderr.txt"
	exit 1
}
[ -s "$dir/report.txt" ] || fail "the shim wrote no report: was it loaded?"
! grep -q "^error " "$dir/report.txt" || fail "the shim could not replay"
[ "$code" != timeout ] || fail "the program did not finish its $frames frames within $limit s"
[ "$code" = 0 ] || fail "exit code: $code"
[ ! -e "$dir/error.log" ] || fail "error.log was written: $(cat "$dir/error.log")"
read -r _ last checked wrong < <(grep "^end " "$dir/report.txt") || fail "the program quit before frame $frames"
wrong_lines=$(grep "^waypoint .* wrong$" "$dir/report.txt" || true)
[ "$wrong" = 0 ] && [ -z "$wrong_lines" ] || fail "waypoints missed: $wrong_lines"
[ "$checked" = "$expected" ] || fail "$checked waypoints checked, not $expected"
echo "all $expected waypoints of the first $last frames reached; exit code 0"
