// The frame-locked replay of a playthrough recording inside a real program:
// a library preloaded into game-sdl2 or game-glfw3 (LD_PRELOAD) whose
// wrappers of the back end's present and event calls count the presents and
// hand the program, through its own event path, the keys the recording holds
// for each frame. Frame N of a recording is the key state after the N-th
// present, as in the headless replay; so the real program, at real speed in
// a real window, runs the same frames as the headless one.
//
// At each waypoint's frame the shim reads the stage the game is on from the
// program's own variable gStageNo, found through the program's symbol table
// (/proc/self/exe; nothing is called in the game), and writes one line to its
// report. After the last frame it asks the program to quit.
//
// Environment:
//   REPLAY_SHIM_RECORDING  the recording (README.md, "Playthrough recordings")
//   REPLAY_SHIM_FRAMES     the frame after whose present the program is asked to quit
//   REPLAY_SHIM_REPORT     the report file, one line at a time:
//     "start FRAMES WAYPOINTS"        frames to run, waypoints within them
//     "stage FRAME NUMBER"            the stage changed, seen at that present
//     "waypoint FRAME STAGE seen N"   a waypoint checked: "ok" or "wrong" follows
//     "note ..."                      something worth knowing (focus lost ...)
//     "end FRAME CHECKED WRONG"       the last frame was presented; quit asked
//     "error ..."                     the shim could not do its work
#pragma once

namespace replay_shim
{

// Calls send(index, down) for each key whose state the recording changes at
// the current frame (releases first), once per change. Safe to call often.
void DeliverDueKeys(bool (*send)(int index, bool down));

// Counts one present and checks the waypoints of its frame. True once the
// last frame has been presented: the caller then asks the program to quit.
bool Presented();

// The presents so far.
unsigned long Frame();

// A line for the report.
void Report(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace replay_shim
