#!/usr/bin/env bash
# Runs a test program in an Xvfb of its own with a 1920 x 1080 screen.
# Mesa's driver leaves allocations behind in a library it has already
# unloaded, where no suppression can name it, so leak checking is off here;
# the pure tests of the back end keep it.
set -euo pipefail
if [ -n "${ASAN_OPTIONS:-}" ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
