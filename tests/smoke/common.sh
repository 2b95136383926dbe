# Shared by the smoke tests: a module folder of its own for each run, holding
# a copy of the program (so its base path is that folder) and the data.
set -euo pipefail

make_module_dir() {
	local name=$1 program=$2
	local dir="$GAME_SCRATCH/$name"
	rm -rf "$dir"
	mkdir -p "$dir"
	cp "$program" "$dir/"
	cp -r "$GAME_DATA_DIR" "$dir/data"
	echo "$dir"
}

# Waits for a child process for at most $2 seconds; sets EXIT_CODE to its
# exit code, or to "timeout" after killing it.
wait_for_exit() {
	local pid=$1 seconds=$2
	for ((i = 0; i < seconds * 10; ++i)); do
		if ! kill -0 "$pid" 2>/dev/null; then
			EXIT_CODE=0
			wait "$pid" || EXIT_CODE=$?
			return
		fi
		sleep 0.1
	done
	kill -KILL "$pid" 2>/dev/null || true
	wait "$pid" || true
	EXIT_CODE=timeout
}

# Asks the program started in the background as $1 to quit (SDL turns
# SIGTERM into a quit request) after $2 seconds; fails unless it exits 0
# without writing error.log into the module folder $3.
quit_and_check() {
	local pid=$1 seconds=$2 dir=$3
	sleep "$seconds"
	kill -TERM "$pid"
	wait_for_exit "$pid" 20
	cat "$dir/stdout.txt"
	if [ "$EXIT_CODE" != 0 ]; then
		echo "exit code: $EXIT_CODE"
		cat "$dir/stderr.txt"
		exit 1
	fi
	if [ -e "$dir/error.log" ]; then
		echo "error.log was written:"
		cat "$dir/error.log"
		exit 1
	fi
}
