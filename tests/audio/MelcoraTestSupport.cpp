/*
 * Writes song images byte by byte, gives them to the player's loader and exposes the mixer records
 * behind the voices. MusicTest opens the headless device and fills the drum slots; Load then sets
 * the frames that each Tick pulls, so a test calls Load before Tick. The offset functions repeat
 * the layout that WriteSong produces and must change together with it.
 */
#include "MelcoraTestSupport.h"

#include <cmath>
#include <cstdint>

#include "Headless.h"
#include "Resource.h"
#include "Sound.h"
#include "backends/Audio.h"

namespace melcora_test
{

namespace
{

void Put16(std::vector<unsigned char> *out, unsigned int value)
{
	// Low byte first: 1000 becomes E8 03.
	out->push_back(static_cast<unsigned char>(value));
	out->push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char> *out, long long value)
{
	const uint32_t bits = static_cast<uint32_t>(static_cast<int32_t>(value));
	for (int shift = 0; shift < 32; shift += 8)
		out->push_back(static_cast<unsigned char>(bits >> shift));
}

} // namespace

Note KeyNote(long long tick, unsigned char key, unsigned char duration)
{
	return Note{tick, key, duration, MLC_NO_VALUE, MLC_NO_VALUE};
}

std::vector<unsigned char> WriteSong(const Song &song)
{
	std::vector<unsigned char> out(song.magic.begin(), song.magic.end());
	// Pads or cuts the magic to 6 bytes, so the fields behind it keep their offsets whatever
	// string a test sets.
	out.resize(6, 0);
	Put16(&out, song.tick_ms);
	out.push_back(song.bar_beats);
	out.push_back(song.beat_steps);
	Put32(&out, song.loop_start);
	Put32(&out, song.loop_end);
	for (const Track &track : song.tracks)
	{
		Put16(&out, track.tuning);
		out.push_back(track.instrument);
		out.push_back(track.long_sample);
		Put16(&out, static_cast<unsigned int>(track.notes.size()));
	}
	for (const Track &track : song.tracks)
	{
		for (const Note &note : track.notes)
			Put32(&out, note.tick);
		for (const Note &note : track.notes)
			out.push_back(note.key);
		for (const Note &note : track.notes)
			out.push_back(note.duration);
		for (const Note &note : track.notes)
			out.push_back(note.volume);
		for (const Note &note : track.notes)
			out.push_back(note.pan);
	}
	return out;
}

size_t TrackEntryOffset(int track)
{
	// 18 is 6 bytes of magic, 2 of tick length, 2 single bytes and two 4-byte loop points. An
	// entry takes 2 + 1 + 1 + 2 bytes, so track 5 starts at 48.
	return 18 + 6 * static_cast<size_t>(track);
}

size_t NoteColumnsOffset(const Song &song, int track)
{
	// A note takes 8 bytes over its five columns: with 3 and 2 notes in the first two tracks,
	// track 2 starts 40 bytes after the header.
	size_t offset = MLC_HEADER_SIZE;
	for (int t = 0; t < track; ++t)
		offset += 8 * song.tracks[t].notes.size();
	return offset;
}

Mixer_Sound *Voice(int track, int octave, int twin)
{
	// The audio layer's handle is the mixer's record.
	return reinterpret_cast<Mixer_Sound *>(lpORGANBUFFER[track][octave][twin]);
}

Mixer_Sound *Slot(int no)
{
	return reinterpret_cast<Mixer_Sound *>(lpSECONDARYBUFFER[no]);
}

size_t StepFor(unsigned int frequency)
{
	// 16.16 fixed point: 24000 Hz gives 32768, half a sample a frame. The shift stays in 32 bits,
	// so the upper bits of frequencies from 65536 on are lost.
	return static_cast<uint32_t>(frequency << 16) / kRate;
}

short Factor(long centibels)
{
	// 0 gives 256, the full factor; -600 gives 128.
	return static_cast<short>(256.0 * std::pow(10.0, centibels / 2000.0));
}

const signed char *EmbeddedWave(int w)
{
	size_t size = 0;
	const unsigned char *data = FindResource("WAVE100", "WAVE", &size);
	if (data == nullptr || size < MLC_WAVE_TABLE_SIZE)
		return nullptr;
	// The size check covers the table as a whole; w itself is not checked and must lie inside it.
	return reinterpret_cast<const signed char *>(data) + MLC_WAVE_LENGTH * w;
}

std::vector<int> PlayingVoices()
{
	std::vector<int> playing;
	for (int t = 0; t < MLC_MELODY_TRACKS; ++t)
		for (int j = 0; j < MLC_OCTAVES; ++j)
			for (int twin = 0; twin < MLC_TWINS; ++twin)
				if (Voice(t, j, twin) != nullptr && Voice(t, j, twin)->playing)
					playing.push_back(t * 100 + j * 10 + twin);
	return playing;
}

void MusicTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetSoundRate(kRate);
	ASSERT_TRUE(InitDirectSound());
	ASSERT_TRUE(MelcoraRunning());

	// Long square waves, so that a drum still sounds at the end of a tick.
	std::vector<unsigned char> drum(kDrumLength);
	// 72 above and below 128, the middle of unsigned 8-bit sound, with a period of 32 samples.
	for (size_t i = 0; i < drum.size(); ++i)
		drum[i] = (i / 16) % 2 == 0 ? 200 : 56;
	for (int d = 0; d < kSynthesisedDrums; ++d)
	{
		lpSECONDARYBUFFER[kFirstDrumSlot + d] = AudioBackend_CreateSound(22050, drum.data(), drum.size());
		ASSERT_NE(lpSECONDARYBUFFER[kFirstDrumSlot + d], nullptr);
	}
}

void MusicTest::TearDown()
{
	EndDirectSound();
	// Checked after the shutdown, so that its locks count too.
	EXPECT_TRUE(headless::SoundLocksPaired());
}

bool MusicTest::Load(const Song &song)
{
	const std::vector<unsigned char> image = WriteSong(song);
	if (!LoadMelcoraSong(image.data(), image.size()))
		return false;
	frames_per_tick = song.tick_ms * kRate / 1000;
	return true;
}

void MusicTest::Tick(int count)
{
	for (int i = 0; i < count; ++i)
	{
		last_output = headless::PullAudio(frames_per_tick);
		// A failed assertion leaves only Tick; the calling test goes on.
		ASSERT_EQ(last_output.size(), frames_per_tick * 2);
	}
}

bool MusicTest::LastOutputSilent() const
{
	for (short sample : last_output)
		if (sample != 0)
			return false;
	return true;
}

} // namespace melcora_test
