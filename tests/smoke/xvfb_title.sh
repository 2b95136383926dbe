#!/usr/bin/env bash
# game-sdl2 in a real X server: holding the OK key (Z) skips the opening demo;
# after its black pause the title shows. A screenshot of the whole screen is
# checked, then the program is asked to quit and must exit 0.
source "$(dirname "$0")/common.sh"
program=$1

if [ -z "${INSIDE_XVFB:-}" ]; then
	export INSIDE_XVFB=1
	exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

dir=$(make_module_dir xvfb_title "$program")
# No Config.dat: the defaults, full screen at magnification 2.
SDL_AUDIODRIVER=dummy "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!

sleep 2
xdotool keydown z
sleep 1
xdotool keyup z
sleep 2
import -window root "$dir/title.png"
kill -TERM "$pid"
code=$(wait_for_exit "$pid" 20)
cat "$dir/stdout.txt"
echo "screenshot: $dir/title.png"

[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }

# The 320 x 240 screen fills 1280 x 960 at y 32 (four screen pixels a game pixel).
pixel() { convert "$dir/title.png" -format "%[pixel:p{$1,$2}]" info:; }
colours() { convert "$dir/title.png" -crop "$1" +repage -format %k info:; }

background=$(pixel 20 452)   # game pixel (5, 105): title background
echo "background: $background"
[ "$background" = "srgb(32,32,32)" ] || { echo "title background not dark grey"; exit 1; }

title=$(colours 576x160+352+192)  # the title picture at (88, 40), 144 x 40
menu=$(colours 192x144+544+544)   # the two menu items at (136, 128)
version=$(colours 448x32+400+896) # version label and digits at (100, 216)
echo "colours: title $title, menu $menu, version $version"
[ "$title" -gt 2 ] && [ "$menu" -gt 2 ] && [ "$version" -gt 1 ] || { echo "title screen incomplete"; exit 1; }
echo "title screen shown, exit code 0"
