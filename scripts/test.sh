#!/usr/bin/env bash
# Builds and runs every test: once as a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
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
