// Event scripts and the credit script: the checks a source must pass, the
// change to CR LF line ends, and the scrambling of the ".tsc" files.
//
// An event script source is plain text with LF line ends: labels "#NNNN" on
// lines of their own, strictly ascending; no "#" anywhere else (the game's
// event search takes every "#" for a label); commands "<XXX" with their
// arguments of exactly four digits joined by ":" (<TRA0013:0200:0010:0008).
// Commands are checked against the game's command set, and the arguments
// that name a flag, skip flag, song, sound, stage, NPC type, number slot,
// boss part or camera wait against the game's ranges; commands that change
// NPCs by event number may not name event 0. The message box is followed
// through every event that can run (see ConvertEventScript): its lines must
// fit the box beside a face or without one.
//
// The credit script's commands act wherever they stand outside the brackets
// of a text, so only commands and blanks may stand there:
//   [TEXT]NNNN  a line (at most 39 bytes) with cast picture NNNN
//   !NNNN song, +NNNN x of the lines, -NNNN wait, / stop, ~ fade the song,
//   fFFFF:LLLL jump when flag FFFF is set, jLLLL jump, lLLLL label.
// Jumps look only forward, so each needs a label after it; a text may not
// hold "l" and a digit, nor anything that reads as a jump's label. A text
// must end before the screen's right edge (6 pixels a character from the x
// that "+" set).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Checks an event script source and gives its text with CR LF line ends;
// *labels receives its event numbers in file order. Lines of an open message
// box must fit it: 26 characters beside a face, 35 without one (35 followed
// by a line end is refused too, as the line wraps by itself), and a box that
// speaks of the title must name its choices as it shows them (START, LOAD).
// *warnings (when given) receives what is allowed but looks wrong: a line
// break right after the box is opened or cleared, which leaves its first
// line empty.
bool ConvertEventScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::vector<int> *labels, std::string *error, std::string *warnings = nullptr);

// A stage script is loaded behind the head script: together they must fit
// the script buffer, and every head event must be numbered below every stage
// event (the event search stops at the first larger label).
bool CheckStageAfterHead(const std::string &stage_name, size_t head_size, const std::vector<int> &head_labels, size_t stage_size, const std::vector<int> &stage_labels, std::string *error);

// Checks a credit script source and gives its text with CR LF line ends. A
// text that would run past the screen's right edge (6 pixels a character
// from the x of "+") is refused; *warnings (when given) notes lines whose
// cast picture or text would stand over the credit picture (x below 184).
bool ConvertCreditScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error, std::string *warnings);
bool ConvertCreditScript(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);

// Scrambles in place with the middle byte as the key (SCRIPT_DEFAULT_KEY when
// that byte is 0); DescrambleScript undoes it as the game does.
void ScrambleScript(std::vector<unsigned char> *bytes);
void DescrambleScript(std::vector<unsigned char> *bytes);

// Descrambled script bytes back to source text: CR LF becomes LF.
std::string ScriptSourceText(const std::vector<unsigned char> &bytes);
