// Playthrough recordings: the keys held at each frame of a whole run, from
// program start, as a small text file (see README.md, "Playthrough
// recordings"), read into a list of changes and fed to the headless back end.
//
//   # a comment, to the end of the line
//   length 9000          frames the recording covers
//   0 Z                  from frame 0 on: Z held
//   30 -                 from frame 30 on: nothing held
//   40 Right Z           from frame 40 on: Right and Z held
//   expect 400 stage 13  a waypoint: the game is on stage 13 at frame 400
//   expect 8800 credits  the credits have run to their end by frame 8800
//
// Frame N is the state after the N-th present (frame 0: from program start
// to the first present), so the frame that follows the N-th present reads
// it. Frames of key lines strictly ascend; each line gives the whole set of
// held keys.
#pragma once

#include <string>
#include <vector>

namespace replay
{

struct KeyChange
{
	unsigned long frame;
	std::vector<int> keys; // key indices (KeyIndex), ascending, no repeats
};

struct Waypoint
{
	unsigned long frame;
	int stage;
};

struct Recording
{
	unsigned long length = 0;
	long credits_by = -1; // frame by which the credits have ended; -1: not claimed
	std::vector<KeyChange> changes;
	std::vector<Waypoint> waypoints;
};

// The name of a key index in recordings ("Z", "Left", "F1", "Escape" ...),
// and back (-1 for an unknown name). Empty for an index out of range.
std::string KeyName(int index);
int KeyIndexOfName(const std::string &name);

// Reads a recording. False with a message naming the line when a line is
// malformed, a key is unknown, frames do not ascend, a change or waypoint
// lies past the length, or the length is missing.
bool ParseRecording(const std::string &text, Recording *recording, std::string *error);
bool LoadRecording(const std::string &path, Recording *recording, std::string *error);
// The text of a recording, as ParseRecording reads it back.
std::string FormatRecording(const Recording &recording, const std::string &header);

// Schedules every change as key-down and key-up events of the headless
// back end, at the frames they take effect.
void ScheduleRecording(const Recording &recording);

// The keys held now on the headless keyboard, ascending.
std::vector<int> HeldKeys();

// Where the committed recordings live in the source tree.
std::string RecordingsDirectory();

} // namespace replay
