#!/usr/bin/env bash
# game-sdl2 under SDL's dummy drivers runs its frames and exits 0 on a quit
# request (SDL turns SIGTERM into one).
source "$(dirname "$0")/common.sh"

dir=$(make_module_dir dummy_quit "$1")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"

SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
	"$dir/$(basename "$1")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
quit_and_check "$pid" 3 "$dir"
grep -q "Selected SDL video driver: dummy" "$dir/stdout.txt"
echo "exit code 0"
