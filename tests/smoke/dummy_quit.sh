#!/usr/bin/env bash
# game-sdl2 under SDL's dummy drivers runs its frames and exits 0 on a quit
# request (SDL turns SIGTERM into one).
source "$(dirname "$0")/common.sh"

dir=$(make_module_dir dummy_quit "$1")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"

SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
	"$dir/$(basename "$1")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
sleep 3
kill -TERM "$pid"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
if [ "$code" != 0 ]; then
	echo "exit code: $code"
	cat "$dir/stderr.txt"
	exit 1
fi
grep -q "Selected SDL video driver: dummy" "$dir/stdout.txt"
if [ -e "$dir/error.log" ]; then
	echo "error.log was written:"
	cat "$dir/error.log"
	exit 1
fi
echo "exit code 0"
