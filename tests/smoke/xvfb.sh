# Sourced by every script that needs an X server: start_xvfb SCREEN starts
# an Xvfb of this shell's own with one screen SCREEN (WIDTHxHEIGHTxDEPTH),
# waits until it accepts connections and exports DISPLAY. The server picks
# a free display number itself and reports it through -displayfd, so
# servers started at the same moment, here or by anyone else, never take the
# same one. It is stopped when the shell exits (an EXIT trap).

stop_xvfb() {
	if [ -n "${XVFB_PID:-}" ]; then
		kill -TERM "$XVFB_PID" 2>/dev/null || true
		wait "$XVFB_PID" 2>/dev/null || true
		XVFB_PID=
	fi
	[ -z "${XVFB_DIR:-}" ] || rm -rf "$XVFB_DIR"
}

start_xvfb() {
	local screen=$1 number=
	XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX")
	trap stop_xvfb EXIT
	# A signal ends the shell through its EXIT trap too.
	trap 'exit 143' TERM
	trap 'exit 130' INT
	# The file exists before the server starts, so that it can be read at once.
	: >"$XVFB_DIR/display"
	# -noreset: the server stays as it is when its last client leaves, so a
	# script can connect again and again (xdotool, import, the game).
	Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$XVFB_DIR/display" 2>"$XVFB_DIR/log" &
	XVFB_PID=$!
	for ((i = 0; i < 300; ++i)); do
		number=$(cat "$XVFB_DIR/display" || true)
		if [[ $number =~ ^[0-9]+$ ]]; then
			export DISPLAY=":$number"
			return 0
		fi
		kill -0 "$XVFB_PID" 2>/dev/null || break
		sleep 0.1
	done
	echo "Xvfb did not start:"
	cat "$XVFB_DIR/log"
	stop_xvfb
	return 1
}
