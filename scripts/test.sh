#!/usr/bin/env bash
# Builds and runs every test: once as a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the libFuzzer
# targets with clang 14 and runs each for a bounded time (FUZZ_SECONDS, 30 by
# default). A crash, a leak or a sanitizer report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$top/scripts/setup.sh" test

run_suite() {
	local dir=$1
	shift
	cmake -S "$top" -B "$dir" -DGAME_BUILD_TESTS=ON "$@"
	cmake --build "$dir" -j"$jobs"
	(cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "=== tests ==="
run_suite "$top/build-test"

echo "=== tests under AddressSanitizer and UndefinedBehaviorSanitizer ==="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$top/build-asan" -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

echo "=== fuzz targets (${FUZZ_SECONDS:-30} s each) ==="
fuzz_dir="$top/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$fuzz_dir" -DGAME_BUILD_TESTS=ON -DGAME_BUILD_FUZZ=ON \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$fuzz_dir" -j"$jobs" --target game_fuzz
while read -r name program seeds; do
	[ -n "$name" ] || continue
	corpus="$fuzz_dir/fuzz/$name/corpus"
	mkdir -p "$corpus"
	dict=()
	if [ -f "$top/tests/fuzz/$name.dict" ]; then
		dict=(-dict="$top/tests/fuzz/$name.dict")
	fi
	echo "--- $name"
	(cd "$fuzz_dir/fuzz/$name" && "$program" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
		-print_final_stats=1 "${dict[@]}" "$corpus" "$seeds" < /dev/null)
done < "$fuzz_dir/fuzz/targets.txt"
