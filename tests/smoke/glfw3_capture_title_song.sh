#!/usr/bin/env bash
# game-glfw3 in a real X server with its sound device's output captured to a
# WAV file (GAME_AUDIO_CAPTURE) on the null device (ALSA is given a
# configuration without any PCM, so nothing plays aloud). The opening demo is
# silent for its 10 s and 0.5 s of black, then the title plays its song.
# After about 14 s the window is asked to close and the program must exit 0;
# raw_levels then checks the recording as it does for game-sdl2's disk
# driver: silence first, then the title song at its headless level.
# Before that, a run whose sound device is made to fail (GAME_AUDIO_FAIL)
# must show its window, write exactly one "ERROR: " line and exit 0.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/glfw3_common.sh"
program=$1
analyser=$2

start_xvfb 1280x1024x24

dir=$(make_module_dir glfw3_sound_fails "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
GAME_AUDIO_FAIL=1 "$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!
window=$(wait_for_window "$pid") || { echo "no game window without sound"; kill -KILL "$pid"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
sleep 1
close_window "$window"
wait_for_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || { echo "exit code without sound: $EXIT_CODE"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
errors=$(grep -c "^ERROR: " "$dir/stderr.txt" || true)
[ "$errors" = 1 ] && grep -qx "ERROR: Failed to initialize playback device: .*" "$dir/stderr.txt" || { echo "not one sound-device ERROR line:"; cat "$dir/stderr.txt"; exit 1; }
echo "without sound: $(cat "$dir/stderr.txt"), exit code 0"

dir=$(make_module_dir glfw3_capture_title_song "$program")
cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
echo "# no PCM at all" >"$dir/no_alsa.conf"

ALSA_CONFIG_PATH="$dir/no_alsa.conf" GAME_AUDIO_CAPTURE="$dir/audio.wav" \
	"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
pid=$!

window=$(wait_for_window "$pid") || { echo "no game window"; kill -KILL "$pid"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
sleep 14
close_window "$window"
wait_for_exit "$pid" 20
code=$EXIT_CODE
cat "$dir/stdout.txt"
[ "$code" = 0 ] || { echo "exit code: $code"; cat "$dir/stderr.txt"; exit 1; }
[ ! -e "$dir/error.log" ] || { echo "error.log was written:"; cat "$dir/error.log"; exit 1; }
! grep -q "^ERROR: Failed" "$dir/stderr.txt" || { echo "the sound device reported a failure:"; cat "$dir/stderr.txt"; exit 1; }
echo "exit code 0"

# 16-bit stereo at 48000 Hz: the canonical 44-byte header, then the frames.
header=$(od -An -tx1 -N44 "$dir/audio.wav" | tr -d ' \n')
[ "${header:0:8}" = 52494646 ] && [ "${header:16:16}" = 57415645666d7420 ] || { echo "not a WAV file"; exit 1; }
[ "${header:44:4}" = 0200 ] && [ "${header:48:8}" = 80bb0000 ] && [ "${header:68:4}" = 1000 ] || { echo "not 16-bit stereo at 48000 Hz: $header"; exit 1; }
tail -c +45 "$dir/audio.wav" >"$dir/audio.raw"

# The title song is "ALLY" while there is no best-time record; see
# disk_title_song.sh for the window of its start.
# The null device keeps real time while a busy machine can hold the game's
# frames back, so the song may start a little later than 10.5 s in the file;
# 14 s leaves room for that.
"$analyser" "$dir/audio.raw" ALLY 9 14
