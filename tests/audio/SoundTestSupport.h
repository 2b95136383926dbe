// Helpers shared by the audio tests: sample data with known values and a look
// inside the mixer record behind a sound handle.
#pragma once

#include <cstddef>
#include <vector>

#include "backends/Audio.h"
#include "backends/audio/Mixer.h"

namespace audiotest
{

// A handle is the mixer's record itself.
inline Mixer_Sound *Record(AudioBackend_Sound *sound)
{
	return reinterpret_cast<Mixer_Sound *>(sound);
}

// The unsigned 8-bit byte of a signed sample value.
inline unsigned char Byte(int sample)
{
	return static_cast<unsigned char>(sample + 128);
}

// `frames` bytes of one signed sample value.
inline std::vector<unsigned char> Constant(size_t frames, int sample)
{
	return std::vector<unsigned char>(frames, Byte(sample));
}

// Frame i holds the signed sample (i % 200) - 100, so every frame of a short
// sound is told apart by its value.
inline int RampSample(size_t i)
{
	return static_cast<int>(i % 200) - 100;
}

inline std::vector<unsigned char> Ramp(size_t frames)
{
	std::vector<unsigned char> bytes(frames);
	for (size_t i = 0; i < frames; ++i)
		bytes[i] = Byte(RampSample(i));
	return bytes;
}

} // namespace audiotest
