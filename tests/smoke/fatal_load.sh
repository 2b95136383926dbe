#!/usr/bin/env bash
# The real program on the demo data with one file damaged or missing, for a
# table of files: a fatal load shows its box, writes "ERROR: <file>: <what is
# wrong>" on the error stream and the same in error.log, and the program exits
# with 1; a missing font is reported the same way and the game runs on.
#
#   fatal_load.sh PROGRAM sdl2    game-sdl2 without a display (its box then
#                                 fails at once), SDL's dummy drivers
#   fatal_load.sh PROGRAM glfw3   game-glfw3 inside Xvfb: each box is closed
#                                 as its close button would
source "$(dirname "$0")/common.sh"
program=$1 kind=$2

if [ "$kind" = glfw3 ]; then
	source "$(dirname "$0")/xvfb.sh"
	start_xvfb 1280x1024x24
	source "$(dirname "$0")/glfw3_common.sh"
fi

# The opening demo's stage script, made to send the player into the new
# game's stage at once; scrambled as the data tools scramble scripts.
write_transfer_script() {
	python3 - "$1" <<'EOF'
import sys
text = bytearray(b"#0100\r\n<TRA0013:0200:0010:0008\r\n")
middle = len(text) // 2
key = text[middle]
out = bytearray((b + key) % 256 if i != middle else b for i, b in enumerate(text))
open(sys.argv[1], "wb").write(out)
EOF
}

# Damages the data folder $2 as case $1 says.
damage() {
	local name=$1 data=$2
	case $name in
		npc_table_cut) truncate -s 2400 "$data/npc.tbl" ;;
		sheet_missing) rm "$data/Fade.qbm" ;;
		sheet_unmarked) truncate -s -8 "$data/TextBox.qbm" ;;
		map_unmarked) write_transfer_script "$data/Stage/Prologue.tsc"; printf 'QVX\0\1\0\1\0\0' >"$data/Stage/Start.qvm" ;;
		map_cut) write_transfer_script "$data/Stage/Prologue.tsc"; truncate -s 20 "$data/Stage/Start.qvm" ;;
		entities_missing) write_transfer_script "$data/Stage/Prologue.tsc"; rm "$data/Stage/Start.qve" ;;
		attributes_cut) write_transfer_script "$data/Stage/Prologue.tsc"; truncate -s 100 "$data/Stage/Grotto.qva" ;;
		script_missing) write_transfer_script "$data/Stage/Prologue.tsc"; rm "$data/Stage/Start.tsc" ;;
		font_missing) rm "$data/Font/font_bitmap_10x20.png" ;; # the settings' magnification 2
	esac
}

# case | exit code | box text (empty: no box) | the error line after "ERROR: <data>/"
cases=(
	"npc_table_cut|1|NPCテーブルが読めない|npc.tbl: the NPC table holds 100 entries, fewer than 361"
	"sheet_missing|1|汎用ファイルが読めない|Fade.qbm: the sprite sheet cannot be opened"
	"sheet_unmarked|1|汎用ファイルが読めない|TextBox.qbm: the sprite sheet lacks its end mark"
	"map_unmarked|1|ステージの読み込みに失敗|Stage/Start.qvm: not a tile map (no QVM mark)"
	"map_cut|1|ステージの読み込みに失敗|Stage/Start.qvm: the tile map is shorter than its"
	"entities_missing|1|ステージの読み込みに失敗|Stage/Start.qve: the entity file cannot be opened"
	"attributes_cut|1|ステージの読み込みに失敗|Stage/Grotto.qva: the tile attributes are shorter than 256 bytes"
	"script_missing|1|ステージの読み込みに失敗|Stage/Start.tsc: the stage script cannot be opened"
	"font_missing|0||Font/font_bitmap_10x20.png: the font file cannot be opened"
)

# Runs the program in $1 until it exits; sets EXIT_CODE.
run_case() {
	local dir=$1 box=$2
	if [ "$kind" = sdl2 ]; then
		env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
			"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
		local pid=$!
		if [ -z "$box" ]; then
			sleep 3
			kill -TERM "$pid" 2>/dev/null || true
		fi
		wait_for_exit "$pid" 20
		return
	fi

	"$dir/$(basename "$program")" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
	local pid=$! window
	if [ -n "$box" ]; then
		# The box is a dialog window of its own; the program waits for it.
		for ((i = 0; i < 200; ++i)); do
			window=$(xdotool search --class 'xmessage|zenity' 2>/dev/null | head -n 1 || true)
			[ -n "$window" ] && break
			kill -0 "$pid" 2>/dev/null || break
			sleep 0.1
		done
		if [ -z "$window" ]; then
			echo "no box window"
			kill -KILL "$pid" 2>/dev/null || true
			wait "$pid" || true
			EXIT_CODE=no-box
			return
		fi
		sleep 0.5
		kill -0 "$pid" 2>/dev/null || { echo "the program did not wait for its box"; EXIT_CODE=no-wait; return; }
		# Its line is out before the box waits, so a program killed then keeps it.
		grep -qF "INFO: ShowMessageBox - " "$dir/stdout.txt" || BOX_LINE_LATE=1
		close_window "$window"
	else
		window=$(wait_for_window "$pid") || { echo "no game window"; kill -KILL "$pid"; EXIT_CODE=no-window; return; }
		sleep 3
		close_window "$window"
	fi
	wait_for_exit "$pid" 20
}

failures=0
for entry in "${cases[@]}"; do
	IFS='|' read -r name code box line <<<"$entry"
	dir=$(make_module_dir "fatal_load_${kind}_$name" "$program")
	cp "$GAME_FIXTURES/windowed/Config.dat" "$dir/"
	damage "$name" "$dir/data"
	BOX_LINE_LATE=
	run_case "$dir" "$box"
	expected="$dir/data/$line"
	problems=""
	[ "$EXIT_CODE" = "$code" ] || problems+=" exit code $EXIT_CODE, not $code;"
	grep -qF "ERROR: $expected" "$dir/stderr.txt" || problems+=" no error line;"
	# A sprite sheet keeps its own error.log line: its path and 0 or 1.
	logged=$expected
	case $line in *": the sprite sheet "*) logged="${expected%%: *}," ;; esac
	grep -qF "$logged" "$dir/error.log" 2>/dev/null || problems+=" not in error.log;"
	[ -z "$BOX_LINE_LATE" ] || problems+=" box line not written while the box was open;"
	if [ -n "$box" ]; then
		grep -qxF "INFO: ShowMessageBox - 'エラー' - '$box'" "$dir/stdout.txt" || problems+=" no box line;"
	fi
	if [ -n "$problems" ]; then
		echo "$name:$problems"
		cat "$dir/stdout.txt" "$dir/stderr.txt"
		failures=$((failures + 1))
	else
		echo "$name: exit code $code, $line"
	fi
done
[ "$failures" = 0 ]
