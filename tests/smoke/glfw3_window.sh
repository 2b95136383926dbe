#!/usr/bin/env bash
# game-glfw3's window: a full-screen request on a 1920 x 1080 X screen makes
# a window of the screen's size, whatever size was asked, with the title
# pillarboxed in it (screenshot); without a display the platform cannot
# start, writes its fatal message line and exits 1.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/glfw3_common.sh"
program=$1 make_config=$2

# Without a display first, then in an Xvfb.
dir=$(make_module_dir glfw3_no_display "$program")
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" || code=$?
cat "$dir/stdout.txt" "$dir/stderr.txt"
[ "$code" = 1 ] || { echo "exit code without a display: $code, not 1"; exit 1; }
grep -qx "INFO: ShowMessageBox - 'Fatal error' - 'Could not initialise GLFW3'" "$dir/stdout.txt" || { echo "no fatal message line"; exit 1; }
grep -q "^ERROR: GLFW error received (" "$dir/stderr.txt" || { echo "GLFW's error not reported"; exit 1; }

start_xvfb 1920x1080x24

dir=$(make_module_dir glfw3_fullscreen "$program")
"$make_config" --display-mode 0 --out "$dir/Config.dat"
"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
window=$(wait_for_window "$pid") || { echo "no game window"; kill -KILL "$pid"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
sleep 1
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
# Holding the OK key skips the opening demo.
xdotool keydown z
sleep 1
xdotool keyup z
sleep 2
import -window "$window" "$dir/fullscreen_title.png"
close_window "$window"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
echo "full-screen window: $geometry"
[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }
[ "$geometry" = 1920x1080 ] || { echo "full-screen window is not 1920x1080"; exit 1; }

# 320 x 240 at 4.5 window pixels a game pixel: 1440 x 1080 from left 240.
echo "screenshot: $dir/fullscreen_title.png"
pixel() { convert "$dir/fullscreen_title.png" -format "%[pixel:p{$1,$2}]" info:; }
pillar=$(pixel 100 500)
background=$(pixel 262 472)   # game pixel (5, 105): title background
echo "pillar $pillar, title background $background"
[ "$pillar" = "srgb(0,0,0)" ] && [ "$background" = "srgb(32,32,32)" ] || { echo "title not pillarboxed in the screen"; exit 1; }
echo "full screen takes the screen's size; no display exits 1"
