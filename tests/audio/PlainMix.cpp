/*
 * Recomputes a mix one frame at a time as a reference for the mixer's own loops. Snapshot has to
 * run before the mixer does, because Mix advances only the copied voices. Differences then
 * compares those copies with the records the mixer has advanced, and Clamp covers the separate
 * step down to 16 bits.
 */
#include "PlainMix.h"

#include <sstream>

namespace plain_mix
{

std::vector<Voice> Snapshot(const std::vector<const Mixer_Sound *> &records)
{
	std::vector<Voice> voices;
	for (const Mixer_Sound *record : records)
	{
		Voice voice;
		voice.record = record;
		// Only the pointer is copied, so the record must outlive the voice.
		voice.samples = record->samples;
		voice.frame_count = record->frame_count;
		voice.position = record->position;
		voice.fraction = record->position_fraction;
		voice.step = record->step;
		voice.playing = record->playing;
		voice.looping = record->looping;
		voice.gain_left = record->gain_left;
		voice.gain_right = record->gain_right;
		voices.push_back(voice);
	}
	return voices;
}

void Mix(std::vector<Voice> &voices, long *buffer, unsigned long frames)
{
	for (Voice &voice : voices)
	{
		if (!voice.playing)
			continue;

		for (unsigned long i = 0; i < frames; ++i)
		{
			const long f = static_cast<long>(voice.fraction >> 8);
			const long first = voice.samples[voice.position];
			const long second = voice.samples[voice.position + 1];
			const long sample = (first * (256 - f) + second * f) >> 8;
			buffer[2 * i] += sample * voice.gain_left;
			buffer[2 * i + 1] += sample * voice.gain_right;

			// A fraction of 0x4000 plus a step of 0x18000 is 0x1C000: one whole sample on,
			// fraction 0xC000.
			const size_t x = voice.fraction + voice.step;
			voice.fraction = static_cast<unsigned int>(x % 65536);
			voice.position += x >> 16;

			if (voice.position >= voice.frame_count)
			{
				if (voice.looping)
				{
					// A step may exceed the whole sound, so 21 of 10 frames must become 1.
					voice.position %= voice.frame_count;
				}
				else
				{
					voice.playing = false;
					voice.position = 0;
					voice.fraction = 0;
					break;
				}
			}
		}
	}
}

std::string Differences(const std::vector<Voice> &voices)
{
	std::ostringstream text;
	for (size_t i = 0; i < voices.size(); ++i)
	{
		const Voice &voice = voices[i];
		const Mixer_Sound &record = *voice.record;
		if (record.position != voice.position || record.position_fraction != voice.fraction || record.playing != voice.playing)
			text << "sound " << i << " of " << voice.frame_count << " frames, step " << voice.step << ": position " << record.position << "+"
				 << record.position_fraction << (record.playing ? " playing" : " stopped") << ", plainly " << voice.position << "+" << voice.fraction
				 << (voice.playing ? " playing" : " stopped") << "\n";
	}
	return text.str();
}

short Clamp(long value)
{
	if (value > 32767)
		return 32767;
	// -32768 would fit a short, but the range is kept symmetric.
	if (value <= -32768)
		return -32767;
	return static_cast<short>(value);
}

} // namespace plain_mix
