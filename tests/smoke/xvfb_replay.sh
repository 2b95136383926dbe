#!/usr/bin/env bash
# The committed playthrough through game-sdl2 in a real X server, at real
# speed, for its first minute: replay_keys.py sends the recorded key presses
# and releases with xdotool at 50 frames a second. Real timing drifts, so
# this run checks only that the game lives through it, that the title and
# then the new-game stage show, and that it quits with exit code 0 when
# asked; the screenshots (title, new-game stage, every 10 s) are printed for
# a look. The window runs at magnification 2 (see xvfb_title.sh).
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/glfw3_common.sh" # wait_for_window, the title, ASan
program=$1
recording=$2
seconds=${3:-60}

if [ -z "${INSIDE_XVFB:-}" ]; then
	export INSIDE_XVFB=1
	exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

dir=$(make_module_dir xvfb_replay "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
SDL_AUDIODRIVER=dummy "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
window=$(wait_for_window "$pid") || { echo "no game window"; kill -TERM "$pid"; exit 1; }
# Where the window lies on the screen: X and Y.
X=0
Y=0
eval "$(xdotool getwindowgeometry --shell "$window")"

# Frames of the recording: the title's first frame (OK held from the start
# skips the opening demo; its black pause ends on frame 28), a frame on the
# title before the new game is chosen, and one on the new-game stage a
# little after its first waypoint.
title_frame=28
first_waypoint=$(awk '$1 == "expect" && $3 == "stage" { print $2; exit }' "$recording")
python3 "$(dirname "$0")/replay_keys.py" "$recording" "$window" "$title_frame" "$seconds" "$dir" \
	title=36 "new_game=$((first_waypoint + 20))" | tee "$dir/replay.txt"
replayed=${PIPESTATUS[0]}

alive=yes
kill -0 "$pid" 2>/dev/null || alive=no
[ "$alive" = no ] || kill -TERM "$pid"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
[ "$replayed" = 0 ] || { echo "the replay failed"; exit 1; }
[ "$alive" = yes ] || { echo "the game ended during the replay (exit code $code)"; cat "$dir/stderr.txt"; exit 1; }
[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }
if [ -e "$dir/error.log" ]; then
	echo "error.log was written:"
	cat "$dir/error.log"
	exit 1
fi

# The screens seen: the title's dark grey under the menu, then a stage in
# its place. Window pixels are found through the window's place on the
# screen (the screenshots show the whole screen).
echo "window at ($X, $Y)"
shot() { awk -v name="$1" '$2 == name { print $4 }' "$dir/replay.txt"; }
pixel() { convert "$1" -format "%[pixel:p{$((X + $2)),$((Y + $3))}]" info:; }
colours() { convert "$1" -crop "640x480+$X+$Y" +repage -format %k info:; }
title_pixel=$(pixel "$(shot title)" 10 210)
stage_pixel=$(pixel "$(shot new_game)" 10 210)
stage_colours=$(colours "$(shot new_game)")
echo "title background: $title_pixel; new-game stage: $stage_pixel, $stage_colours colours"
[ "$title_pixel" = "srgb(32,32,32)" ] || { echo "the title did not show"; exit 1; }
[ "$stage_pixel" != "srgb(32,32,32)" ] && [ "$stage_colours" -gt 8 ] || { echo "the new-game stage did not show"; exit 1; }
echo "the game lived through ${seconds} s of the recording; exit code 0"
