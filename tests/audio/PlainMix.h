// The mixing loop and the device's clamp written plainly, frame by frame and
// sound by sound, with the end test after every frame, for the tests that
// prove the mixer's faster loops give the same results.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "backends/audio/Mixer.h"

namespace plain_mix
{

// One sound's mixing state, copied from its record before a mix.
struct Voice
{
	const Mixer_Sound *record;
	const signed char *samples; // the record's, read up to the guard sample
	size_t frame_count;
	size_t position;
	unsigned int fraction;
	size_t step;
	bool playing;
	bool looping;
	long gain_left;
	long gain_right;
};

// The records in the mixer's list order.
std::vector<Voice> Snapshot(const std::vector<const Mixer_Sound *> &records);

// Adds every playing voice, in order, into `buffer` (left, right, ...):
// per frame the interpolated sample times each gain, then the step, then the
// end of a one-shot or the wrap of a loop.
void Mix(std::vector<Voice> &voices, long *buffer, unsigned long frames);

// How the records differ from the voices after a mix; empty when in nothing.
std::string Differences(const std::vector<Voice> &voices);

// Above 32767 to 32767, -32768 and below to -32767.
short Clamp(long value);

} // namespace plain_mix
