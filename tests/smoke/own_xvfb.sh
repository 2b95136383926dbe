# Starts an Xvfb of the calling script's own with the screen size $1 (for
# example 1280x1024x24) and exports its DISPLAY. Xvfb picks a free display
# number itself and writes it to the descriptor it is given (-displayfd), so
# servers started at the same time cannot collide. The server ends with the
# script.
own_xvfb_pid=
stop_own_xvfb() {
	if [ -n "$own_xvfb_pid" ]; then
		kill -TERM "$own_xvfb_pid" 2>/dev/null || true
		wait "$own_xvfb_pid" 2>/dev/null || true
		own_xvfb_pid=
	fi
}

start_own_xvfb() {
	local screen=$1 display_file
	display_file=$(mktemp)
	Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" 2>/dev/null &
	own_xvfb_pid=$!
	trap stop_own_xvfb EXIT
	for ((i = 0; i < 100; ++i)); do
		[ -s "$display_file" ] && break
		kill -0 "$own_xvfb_pid" 2>/dev/null || { echo "Xvfb did not start"; rm -f "$display_file"; exit 1; }
		sleep 0.1
	done
	[ -s "$display_file" ] || { echo "Xvfb gave no display number"; rm -f "$display_file"; exit 1; }
	export DISPLAY=":$(head -n 1 "$display_file")"
	rm -f "$display_file"
}
