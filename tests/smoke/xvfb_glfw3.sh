#!/usr/bin/env bash
# game-glfw3 in a real X server with Mesa's OpenGL: holding the OK key (Z)
# skips the opening demo and the title shows (screenshot); a new press of Z on
# the first menu item starts a new game, whose stage fades in (screenshot).
# Then the window is asked to close, as its close button would, and the
# program must exit 0. The screenshots stay in the module folder.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/glfw3_common.sh"
program=$1

start_xvfb 1280x1024x24

dir=$(make_module_dir xvfb_glfw3 "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!

fail() {
	echo "$1"
	kill -KILL "$pid" 2>/dev/null || true
	cat "$dir/stdout.txt" "$dir/stderr.txt"
	exit 1
}

# The game reads the keyboard once a frame, so a key is held for a while.
press() {
	xdotool keydown "$1"
	sleep "$2"
	xdotool keyup "$1"
}

window=$(wait_for_window "$pid") || fail "no game window"
sleep 1

press z 1
sleep 2
import -window "$window" "$dir/title.png"
echo "screenshot: $dir/title.png"
press z 0.3
sleep 3
import -window "$window" "$dir/new_game.png"
echo "screenshot: $dir/new_game.png"

close_window "$window"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }
[ ! -e "$dir/error.log" ] || { echo "error.log was written:"; cat "$dir/error.log"; exit 1; }
grep -q "GL_VERSION = " "$dir/stdout.txt" || { echo "no OpenGL context reported"; exit 1; }

# The window shows the 320 x 240 screen at two window pixels a game pixel.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

size=$(convert "$dir/title.png" -format "%wx%h" info:)
[ "$size" = 640x480 ] || { echo "window size $size, not 640x480"; exit 1; }

background=$(pixel "$dir/title.png" 10 210)   # game pixel (5, 105): title background
title=$(colours "$dir/title.png" 288x80+176+80)     # the title picture at (88, 40), 144 x 40
menu=$(colours "$dir/title.png" 96x72+272+256)      # the two menu items at (136, 128)
echo "title: background $background, colours: title $title, menu $menu"
[ "$background" = "srgb(32,32,32)" ] || { echo "title background not dark grey"; exit 1; }
[ "$title" -gt 2 ] && [ "$menu" -gt 2 ] || { echo "title screen incomplete"; exit 1; }

# The stage: a full picture of many colours, no longer the title.
stage=$(colours "$dir/new_game.png" 640x480+0+0)
changed=$(compare -metric AE "$dir/title.png" "$dir/new_game.png" null: 2>&1 || true)
echo "new game: $stage colours, $changed pixels differ from the title"
[ "$stage" -gt 8 ] || { echo "new-game stage not shown"; exit 1; }
[ "${changed%% *}" -gt 100000 ] || { echo "the picture did not change from the title"; exit 1; }
echo "title and new-game stage shown, exit code 0"
