// Spies on the calls that the save profile and the inventory screen make into
// other units (linker wraps of their mangled names, listed in this folder's
// CMakeLists.txt). While no session runs, every call goes through unchanged.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Common.h"

namespace itemstest
{

struct Blit
{
	int surface;
	long long x;
	long long y;
	RECT rect;
	bool opaque; // PutBitmap4
};

struct Number
{
	int x;
	int y;
	int value;
};

struct SpySession
{
	// The stage transfer never runs while spying; it answers this.
	bool transfer_succeeds = true;
	std::vector<std::array<int, 4>> transfers; // stage, event, x, y

	// StartTextScript: recorded; run for real only when asked.
	bool run_events = false;
	std::vector<int> events;

	std::vector<int> sounds; // PlaySoundObject numbers
	std::vector<int> songs;  // ChangeMusic numbers

	// Call_Escape answers this without showing anything.
	int escape_answer = MODAL_CONTINUE;
	int escape_calls = 0;

	// Drawing: recorded; passed to the real functions only when asked.
	bool draw = false;
	std::vector<Blit> blits;
	std::vector<Number> numbers;
};

SpySession &StartSpying();
void StopSpying();

} // namespace itemstest
