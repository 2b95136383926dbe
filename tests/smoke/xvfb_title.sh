#!/usr/bin/env bash
# game-sdl2 in a real X server: holding the OK key (Z) skips the opening demo;
# after its black pause the title shows. A screenshot of the game's window is
# checked, then the program is asked to quit and must exit 0. The window runs
# at magnification 2 (display mode 2): without a window manager, X servers
# like Xvfb do not give a full-screen window the screen's size.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
program=$1

start_xvfb 1280x1024x24

dir=$(make_module_dir xvfb_title "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
# The OpenGL driver that SDL loads here leaves allocations behind in a library
# it has already unloaded, where no suppression can name it; our own leaks are
# checked by the headless scenarios and the dummy-driver run.
if [ -n "${ASAN_OPTIONS:-}" ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
SDL_AUDIODRIVER=dummy "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!

sleep 2
xdotool keydown z
sleep 1
xdotool keyup z
sleep 2
window=$(xdotool search --name "Quendrel ~ Vashtimo Lunedra" | head -n 1)
[ -n "$window" ] || { echo "no game window"; kill -TERM "$pid"; exit 1; }
import -window "$window" "$dir/title.png"
kill -TERM "$pid"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
echo "screenshot: $dir/title.png"

[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }

# The window shows the 320 x 240 screen at two window pixels a game pixel.
pixel() { convert "$dir/title.png" -format "%[pixel:p{$1,$2}]" info:; }
colours() { convert "$dir/title.png" -crop "$1" +repage -format %k info:; }

background=$(pixel 10 210)   # game pixel (5, 105): title background
echo "background: $background"
[ "$background" = "srgb(32,32,32)" ] || { echo "title background not dark grey"; exit 1; }

title=$(colours 288x80+176+80)     # the title picture at (88, 40), 144 x 40
menu=$(colours 96x72+272+256)      # the two menu items at (136, 128)
version=$(colours 224x16+200+432)  # version label and digits at (100, 216)
echo "colours: title $title, menu $menu, version $version"
[ "$title" -gt 2 ] && [ "$menu" -gt 2 ] && [ "$version" -gt 1 ] || { echo "title screen incomplete"; exit 1; }
echo "title screen shown, exit code 0"
