#!/usr/bin/env python3
"""Plays a playthrough recording (tests/demo/recordings/*.rec; the format is
in README.md, "Playthrough recordings") into a real X display at real speed:
frame N of the recording is sent N x 20 ms after the start, as xdotool key
presses and releases. Screenshots of the whole screen (import -window root)
are taken at the frames named, and every SHOT_EVERY seconds.

The clock is set by the title: the keys of frame 0 go out at once, then the
window WINDOW is watched until its pixel (10, 210) shows the title's dark
grey, and that moment is taken as frame TITLE_FRAME (the title's first
frame in the headless replay). Loading times before it do not count.

Usage: replay_keys.py RECORDING WINDOW TITLE_FRAME SECONDS SHOT_DIR [NAME=FRAME ...]
Prints one line "screenshot NAME FRAME PATH" a screenshot; exits 1 when the
title never shows."""
import subprocess
import sys
import time

FRAME_SECONDS = 0.02
SHOT_EVERY = 10.0

# Key names of the recordings that are not X key names as they stand.
X_NAMES = {
    "BackQuote": "grave", "CapsLock": "Caps_Lock", "LShift": "Shift_L",
    "RShift": "Shift_R", "LCtrl": "Control_L", "RCtrl": "Control_R",
    "LAlt": "Alt_L", "RAlt": "Alt_R", "Space": "space", "Backspace": "BackSpace",
    "Minus": "minus", "Equals": "equal", "LBracket": "bracketleft",
    "RBracket": "bracketright", "Backslash": "backslash", "Semicolon": "semicolon",
    "Apostrophe": "apostrophe", "Comma": "comma", "Period": "period", "Slash": "slash",
}


def x_name(name):
    if len(name) == 1 and name.isalpha():
        return name.lower()
    return X_NAMES.get(name, name)


def read_changes(path):
    changes = []
    for line in open(path):
        words = line.split("#", 1)[0].split()
        if not words or not words[0].isdigit():
            continue
        keys = [] if words[1:] == ["-"] else words[1:]
        changes.append((int(words[0]), set(keys)))
    return changes


def title_shows(window):
    pixel = subprocess.run(["import", "-window", window, "-crop", "1x1+10+210", "+repage", "-depth", "8", "txt:-"],
                           capture_output=True, text=True).stdout
    return "#202020" in pixel.upper()


def main():
    recording, window, title_frame = sys.argv[1], sys.argv[2], int(sys.argv[3])
    seconds, shot_dir = float(sys.argv[4]), sys.argv[5]
    named = []
    for arg in sys.argv[6:]:
        name, frame = arg.split("=")
        named.append((int(frame), name))
    last_frame = int(seconds / FRAME_SECONDS)
    shots = sorted(named + [(int(t / FRAME_SECONDS), "at_%02ds" % t)
                            for t in range(int(SHOT_EVERY), int(seconds) + 1, int(SHOT_EVERY))])
    events = [(frame, 0, keys) for frame, keys in read_changes(recording) if frame <= last_frame]
    events += [(frame, 1, name) for frame, name in shots if frame <= last_frame]
    events.sort(key=lambda e: (e[0], e[1]))

    held = set()
    changes = read_changes(recording)
    if changes and changes[0][0] == 0:
        held = changes[0][1]
        if held:
            subprocess.run(["xdotool"] + sum((["keydown", x_name(k)] for k in sorted(held)), []), check=True)
    give_up = time.monotonic() + 20
    previous = poll = time.monotonic()
    while not title_shows(window):
        if time.monotonic() > give_up:
            print("the title never showed")
            sys.exit(1)
        time.sleep(0.005)
        previous, poll = poll, time.monotonic()
    # The title appeared between the last two looks: take the middle.
    start = (previous + poll) / 2 - title_frame * FRAME_SECONDS
    print("title seen; replaying from frame %d" % title_frame, flush=True)
    shooters = []
    for frame, kind, what in events:
        if kind == 0 and frame == 0:
            continue
        delay = start + frame * FRAME_SECONDS - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        if kind == 0:
            args = []
            for key in sorted(held - what):
                args += ["keyup", x_name(key)]
            for key in sorted(what - held):
                args += ["keydown", x_name(key)]
            held = what
            if args:
                subprocess.run(["xdotool"] + args, check=True)
        else:
            path = "%s/%s.png" % (shot_dir, what)
            # In the background, so that the keys keep their times.
            shooters.append(subprocess.Popen(["import", "-window", "root", path]))
            print("screenshot %s %d %s" % (what, frame, path), flush=True)
    for key in sorted(held):
        subprocess.run(["xdotool", "keyup", x_name(key)], check=True)
    delay = start + seconds - time.monotonic()
    if delay > 0:
        time.sleep(delay)
    for shooter in shooters:
        if shooter.wait() != 0:
            sys.exit("a screenshot failed")


if __name__ == "__main__":
    main()
