#!/usr/bin/env bash
# Runs a test program in an Xvfb of its own and exits with its exit code.
# Usage: in_xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] [--leak-check] PROGRAM [ARGUMENTS...]
# The screen is 1920 x 1080 unless --screen says otherwise. Mesa's driver
# leaves allocations behind in a library it has already unloaded, where no
# suppression can name it, so leak checking is off unless --leak-check keeps
# it; the pure tests of the back end keep it anyway.
set -euo pipefail
source "$(dirname "$0")/../smoke/xvfb.sh"
screen=1920x1080x24
leak_check=no
while [ $# -gt 0 ]; do
	case $1 in
		--screen) screen=$2; shift 2 ;;
		--leak-check) leak_check=yes; shift ;;
		*) break ;;
	esac
done
if [ -n "${ASAN_OPTIONS:-}" ] && [ "$leak_check" = no ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
start_xvfb "$screen"
code=0
"$@" || code=$?
exit "$code"
