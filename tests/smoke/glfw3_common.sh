# Shared by the game-glfw3 smoke tests (after common.sh).

GLFW3_WINDOW_TITLE="Quendrel ~ Vashtimo Lunedra"

# Waits up to 20 seconds for the game's window; prints its id, or fails.
wait_for_window() {
	local pid=$1 window
	for ((i = 0; i < 200; ++i)); do
		window=$(xdotool search --name "$GLFW3_WINDOW_TITLE" 2>/dev/null | head -n 1 || true)
		if [ -n "$window" ]; then
			echo "$window"
			return
		fi
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	return 1
}

# Asks the window to close, as its close button would.
close_window() {
	python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1"
}

# Mesa's driver leaves allocations behind that no suppression can name; our
# own leaks are checked by the headless scenarios and the unit tests.
if [ -n "${ASAN_OPTIONS:-}" ]; then
	export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
