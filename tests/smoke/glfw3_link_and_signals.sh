#!/usr/bin/env bash
# game-glfw3 started through a symbolic link in another folder, from a third
# working folder, finds the data next to the program itself: its window opens,
# the game runs with no message box and no error.log. Once through PATH (the
# link's bare name), once through the link's path. SIGTERM ends the first run
# and SIGINT the second, each with exit code 0, as a closed window does.
# The X server is an Xvfb of this script's own, numbered by Xvfb itself.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/glfw3_common.sh"
program=$1

source "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x1024x24

dir=$(make_module_dir glfw3_link "$program")
link_dir="$GAME_SCRATCH/glfw3_link_elsewhere"
work_dir="$GAME_SCRATCH/glfw3_link_working"
rm -rf "$link_dir" "$work_dir"
mkdir -p "$link_dir" "$work_dir"
ln -s "$dir/$(basename "$program")" "$link_dir/quendrel"

# $1: how the run is started, $2: the signal that ends it. A background job
# of a script starts with SIGINT ignored, so the default is put back first.
run() {
	local how=$1 signal=$2 command
	if [ "$how" = path ]; then
		command=(env PATH="$link_dir:$PATH" --default-signal=INT quendrel)
	else
		command=(env --default-signal=INT "$link_dir/quendrel")
	fi
	rm -f "$dir/error.log"
	(cd "$work_dir" && exec "${command[@]}") >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
	local pid=$!
	window=$(wait_for_window "$pid") || { echo "$how: no game window"; kill -KILL "$pid"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
	sleep 3
	kill -0 "$pid" 2>/dev/null || { echo "$how: the game ended by itself"; cat "$dir/stdout.txt" "$dir/stderr.txt"; exit 1; }
	kill "-$signal" "$pid"
	wait_for_exit "$pid" 20
	if [ "$EXIT_CODE" != 0 ]; then
		echo "$how: exit code after SIG$signal: $EXIT_CODE"
		cat "$dir/stdout.txt" "$dir/stderr.txt"
		exit 1
	fi
	if grep -q "ShowMessageBox" "$dir/stdout.txt"; then
		echo "$how: a message box:"
		grep "ShowMessageBox" "$dir/stdout.txt"
		exit 1
	fi
	[ ! -e "$dir/error.log" ] || { echo "$how: error.log was written:"; cat "$dir/error.log"; exit 1; }
	[ -z "$(ls -A "$work_dir")" ] || { echo "$how: files written into the working folder:"; ls -A "$work_dir"; exit 1; }
	echo "$how: the game ran on its data and SIG$signal ended it with exit code 0"
}

run path TERM
run link INT
