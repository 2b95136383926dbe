#!/usr/bin/env bash
# game-sdl2's default display mode (full screen at magnification 2) on an X
# server without a window manager: the window covers the 1280 x 1024 screen
# and shows the whole 320 x 240 picture at four screen pixels a game pixel,
# letterboxed between two black bands 32 pixels high. Holding the OK key (Z)
# skips the opening demo; a screenshot of the whole screen is checked, then
# the program is asked to quit and must exit 0. Once with each of SDL's two
# renderers here: OpenGL (for which SDL makes the window anew) and software.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
program=$1

start_xvfb 1280x1024x24

# The OpenGL driver that SDL loads leaves allocations behind in a library it
# has already unloaded, where no suppression can name it.
if [ -n "${ASAN_OPTIONS:-}" ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

check_fullscreen() {
	local renderer=$1
	# No settings file: the defaults choose full screen.
	dir=$(make_module_dir "xvfb_fullscreen_$renderer" "$program")
	SDL_RENDER_DRIVER=$renderer SDL_AUDIODRIVER=dummy "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
	pid=$!

	window=
	for ((i = 0; i < 200; ++i)); do
		window=$(xdotool search --name "Quendrel ~ Vashtimo Lunedra" 2>/dev/null | head -n 1 || true)
		[ -n "$window" ] && break
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	[ -n "$window" ] || { echo "no game window"; kill -KILL "$pid" 2>/dev/null; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
	sleep 1
	xdotool keydown z
	sleep 1
	xdotool keyup z
	sleep 2
	# SDL makes the window anew for its OpenGL renderer: the one found first may
	# be gone.
	window=$(xdotool search --name "Quendrel ~ Vashtimo Lunedra" 2>/dev/null | tail -n 1 || true)
	[ -n "$window" ] || { echo "no game window"; kill -KILL "$pid" 2>/dev/null; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
	geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
	position=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p')
	import -window root "$dir/screen.png"
	kill -TERM "$pid"
	wait_for_exit "$pid" 20
	code=$EXIT_CODE
	cat "$dir/stdout.txt"
	echo "window: $geometry at $position"
	echo "screenshot: $dir/screen.png"
	[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }
	[ ! -e "$dir/error.log" ] || { echo "error.log was written:"; cat "$dir/error.log"; exit 1; }
	[ "$geometry" = 1280x1024 ] && [ "$position" = 0,0 ] || { echo "the window does not cover the screen"; exit 1; }

	pixel() { convert "$dir/screen.png" -format "%[pixel:p{$1,$2}]" info:; }
	colours() { convert "$dir/screen.png" -crop "$1" +repage -format %k info:; }

	# The picture's edges: rows 32 to 991 and every column hold the title's dark
	# grey background (at game column 5 and the two outer columns).
	black=srgb\(0,0,0\) grey=srgb\(32,32,32\)
	for spot in "20 0 $black" "20 31 $black" "20 32 $grey" "20 452 $grey" "20 991 $grey" "20 992 $black" "20 1023 $black" \
		"0 500 $grey" "1279 500 $grey" "640 16 $black" "640 1008 $black"; do
		set -- $spot
		got=$(pixel "$1" "$2")
		[ "$got" = "$3" ] || { echo "pixel ($1, $2) is $got, not $3"; exit 1; }
	done

	# The title picture at (88, 40), 144 x 40; the menu at (136, 128); the version
	# label at (100, 216): each at four pixels a game pixel, 32 pixels down.
	title=$(colours 576x160+352+192)
	menu=$(colours 192x144+544+544)
	version=$(colours 448x32+400+896)
	echo "colours: title $title, menu $menu, version $version"
	[ "$title" -gt 2 ] && [ "$menu" -gt 2 ] && [ "$version" -gt 1 ] || { echo "title screen incomplete"; exit 1; }
	echo "$renderer: the whole title screen fills the screen, letterboxed; exit code 0"
}

check_fullscreen opengl
check_fullscreen software
