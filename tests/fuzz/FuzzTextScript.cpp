// The event-script loaders and the interpreter on any bytes. The input is the
// script text as the loader leaves it in the buffer: it is scrambled with its
// own middle byte and written to the data folder, loaded either on its own
// (odd sizes) or behind the built head script as a stage script (even
// sizes), and then a few events run for a bounded number of steps with keys
// held and pressed, drawing the box every step. Each input starts from a new
// game's stage; an event that reads for several steps without printing is
// ended.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataFormats.h"
#include "FuzzGame.h"
#include "Game.h"
#include "KeyControl.h"
#include "TextScr.h"

namespace
{
constexpr int kStepsPerEvent = 240;
constexpr unsigned long kPresentsPerEvent = 12;
// Steps in a row that read without printing before an event counts as
// stuck: a script that jumps in a loop runs the whole command budget of
// every step (the game still answers, but each such step is slow here).
constexpr int kStuckSteps = 8;

// The number of the first label in the input, decoded as the search does.
int FirstLabel(const uint8_t *data, size_t size)
{
	for (size_t i = 0; i + 4 < size; ++i)
		if (data[i] == '#')
			return (data[i + 1] - '0') * 1000 + (data[i + 2] - '0') * 100 + (data[i + 3] - '0') * 10 + (data[i + 4] - '0');
	return 0;
}

// Keys for one step: OK held now and then, OK, Cancel, Left and Right
// pressed at different rates.
void SetKeys(int step)
{
	gKey = 0;
	gKeyTrg = 0;
	if ((step / 16) % 2 == 0)
		gKey |= gKeyOk;
	if (step % 7 == 0)
		gKeyTrg |= gKeyOk;
	if (step % 23 == 0)
		gKeyTrg |= gKeyCancel;
	if (step % 11 == 3)
		gKeyTrg |= gKeyRight;
	if (step % 13 == 5)
		gKeyTrg |= gKeyLeft;
	gKey |= gKeyTrg;
}

void RunEvent(int event)
{
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	StartTextScript(event);
	fuzzgame::LimitPresents(kPresentsPerEvent);
	int stuck = 0;
	for (int step = 0; step < kStepsPerEvent && stuck < kStuckSteps; ++step)
	{
		SetKeys(step);
		const int column = gTS.column;
		const int result = TextScriptProc();
		if (result != MODAL_CONTINUE)
			break;
		PutTextScript();
		stuck = gTS.mode == TS_MODE_READ && gTS.column == column ? stuck + 1 : 0;
	}
	gKey = 0;
	gKeyTrg = 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!fuzzgame::Boot("fuzz_text_script"))
		__builtin_trap();
	if (size >= SCRIPT_BUFFER_SIZE * 2)
		return 0; // the loaders refuse such files; nothing more to learn

	// Every input starts from a new game's stage, so that it runs the same
	// alone.
	fuzzgame::FreshStage();
	const std::vector<unsigned char> file = fuzzgame::Scrambled(data, size);
	bool loaded;
	if (size % 2 == 1)
	{
		loaded = fuzzgame::WriteDataFile("Fuzz.tsc", file.data(), file.size()) && LoadTextScript2("Fuzz.tsc");
	}
	else
	{
		loaded = fuzzgame::WriteDataFile("Stage/Fuzz.tsc", file.data(), file.size()) && LoadTextScript_Stage("Stage/Fuzz.tsc");
	}
	if (!loaded)
		return 0;

	RestoreTextScript();
	const int events[] = {FirstLabel(data, size), 0, 500, 1000};
	for (int event : events)
		RunEvent(event);
	StopTextScript();
	return 0;
}
