#!/usr/bin/env bash
# Checks the format of the sources (once the tree has had its format pass);
# builds and runs every test: once as a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; runs the bounded soak run
# (SOAK_FRAMES frames, 100000 by default) under the sanitizers with leak
# checking, beside the steps after it; builds with ThreadSanitizer and runs the audio tests and the game
# with SDL's real mixer thread; then builds the libFuzzer
# targets with clang 14 and runs each for a bounded time (FUZZ_SECONDS, 30 by
# default). A crash, a leak or a sanitizer report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$top/scripts/setup.sh" test

# Every tracked C and C++ file must already be as .clang-format writes it.
echo "=== format check ==="
git -C "$top" ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' \
	| (cd "$top" && xargs -0 clang-format-14 --dry-run --Werror)
echo "every C and C++ file is formatted"

run_suite() {
	local dir=$1
	shift
	cmake -S "$top" -B "$dir" -DGAME_BUILD_TESTS=ON "$@"
	cmake --build "$dir" -j"$jobs"
	# The soak run has a step of its own below.
	(cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 300 -LE soak)
}

echo "=== tests ==="
# In build/, where scripts/play.sh builds too, so that the README's commands
# for single tests, the recorder and the game itself work after either.
run_suite "$top/build"

echo "=== tests under AddressSanitizer and UndefinedBehaviorSanitizer ==="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$top/build-asan" -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# The soak run is one long single-threaded test: it runs beside the steps
# below (the fuzz runs use one core each, one after the other), and its
# output is shown once it ends.
soak_log="$top/build-asan/soak.log"
(cd "$top/build-asan" && GAME_SOAK_FRAMES="${SOAK_FRAMES:-100000}" \
	exec ctest --output-on-failure --verbose -L soak --timeout 3000) >"$soak_log" 2>&1 &
soak_pid=$!
trap 'kill -- "$soak_pid" 2>/dev/null || true' EXIT
echo "=== soak run (${SOAK_FRAMES:-100000} frames) under AddressSanitizer with leak checking: started, shown at the end ==="

echo "=== ThreadSanitizer: the audio tests and the game with the real mixer thread ==="
(
	unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
	export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
	tsan_dir="$top/build-tsan"
	cmake -S "$top" -B "$tsan_dir" -DGAME_BUILD_TESTS=ON -DGAME_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build "$tsan_dir" -j"$jobs" --target audio_core_test music_test synth_test audio_sdl2_test \
		mixer_thread_test game-sdl2 game_data
	cd "$tsan_dir"
	# Every test of the audio executables, each in its own process as ctest
	# runs them, and the music player against SDL's mixer thread.
	suites=$(for program in tests/audio/audio_core_test tests/audio/music_test tests/audio/synth_test \
		tests/audio/audio_sdl2_test tests/soak/mixer_thread_test; do
		"$program" --gtest_list_tests | grep -v '^ ' | grep -v '^Running main' | sed 's/\.$//'
	done | paste -sd'|')
	ctest --output-on-failure -j"$jobs" --timeout 300 -R "^($suites)\."
	# The whole program through the title song: SDL's disk driver runs its
	# own mixer thread. It must exit 0 on a quit request without a report.
	run_dir="$tsan_dir/test-scratch/tsan_game"
	rm -rf "$run_dir"
	mkdir -p "$run_dir"
	cp game-sdl2 "$run_dir/"
	cp -r data "$run_dir/data"
	env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk \
		SDL_DISKAUDIOFILE="$run_dir/audio.raw" SDL_DISKAUDIODELAY=21 \
		"$run_dir/game-sdl2" >"$run_dir/stdout.txt" 2>"$run_dir/stderr.txt" &
	pid=$!
	sleep 16
	kill -TERM "$pid"
	for ((i = 0; i < 200; ++i)); do
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	kill -KILL "$pid" 2>/dev/null || true
	status=0
	wait "$pid" || status=$?
	if [ "$status" != 0 ] || grep -q "ThreadSanitizer" "$run_dir/stderr.txt"; then
		echo "the game under ThreadSanitizer failed (exit $status):"
		cat "$run_dir/stderr.txt"
		exit 1
	fi
	echo "the game ran 16 s with the mixer thread: no report, exit 0"
)

echo "=== fuzz targets (${FUZZ_SECONDS:-30} s each) ==="
fuzz_dir="$top/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$fuzz_dir" -DGAME_BUILD_TESTS=ON -DGAME_BUILD_FUZZ=ON \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$fuzz_dir" -j"$jobs" --target game_fuzz
while read -r name program seeds max_len; do
	[ -n "$name" ] || continue
	corpus="$fuzz_dir/fuzz/$name/corpus"
	mkdir -p "$corpus"
	dict=()
	if [ -f "$top/tests/fuzz/$name.dict" ]; then
		dict=(-dict="$top/tests/fuzz/$name.dict")
	fi
	echo "--- $name"
	(cd "$fuzz_dir/fuzz/$name" && "$program" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
		-max_len="$max_len" -print_final_stats=1 "${dict[@]}" "$corpus" "$seeds" < /dev/null)
done < "$fuzz_dir/fuzz/targets.txt"

echo "=== soak run (${SOAK_FRAMES:-100000} frames) under AddressSanitizer with leak checking ==="
soak_status=0
wait "$soak_pid" || soak_status=$?
trap - EXIT
cat "$soak_log"
if [ "$soak_status" != 0 ]; then
	echo "the soak run failed (exit $soak_status)"
	exit 1
fi
