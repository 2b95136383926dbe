#!/usr/bin/env bash
# game-sdl2 writes its sound through SDL's disk driver: the opening demo
# plays silence for its 500 frames (10 s) and 0.5 s of black, then the title
# plays its song. After about 14 s the program is asked to quit and must exit
# 0; raw_levels then checks the recording: silence first, then the title song
# at the level of its headless rendering.
source "$(dirname "$0")/common.sh"
program=$1
analyser=$2

dir=$(make_module_dir disk_title_song "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"

# The disk driver sleeps SDL_DISKAUDIODELAY ms after each buffer of 1024
# frames (21.3 ms at 48000 Hz). Its own default delay is shorter and writes
# about 15 % faster than real time, which would move the song's start in the
# file; 21 ms keeps the file within 2 % of the wall clock. A still shorter
# delay cannot make the test faster: the game paces its frames in real time.
SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk \
	SDL_DISKAUDIOFILE="$dir/audio.raw" SDL_DISKAUDIODELAY=21 \
	"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
quit_and_check "$pid" 14 "$dir"
grep -q "Selected SDL audio driver: disk" "$dir/stdout.txt" || { echo "the disk audio driver was not selected"; exit 1; }
echo "exit code 0"

# The title song is "ALLY" while there is no best-time record. It starts
# 10.5 s after the opening demo, which itself starts once the sound effects
# are synthesised (0.2 s after the device opened here, about 0.5 s under the
# sanitizers); 12 s leaves room for a slow start.
"$analyser" "$dir/audio.raw" ALLY 9 12
