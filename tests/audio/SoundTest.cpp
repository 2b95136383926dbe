// The sound slots on the headless sound device: the play modes, the
// frequency, volume and pan settings, sounds from RIFF files, synthesised
// sounds, and a game without a sound device, where every call does nothing.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Draw.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "Main.h"
#include "MyRandom.h"
#include "Sindra.h"
#include "Sound.h"
#include "SoundTestSupport.h"
#include "backends/Audio.h"
#include "backends/Platform.h"

namespace
{

using audiotest::RampSample;
using audiotest::Record;

// Left channel of one pulled frame at unity gain.
long Left(const std::vector<short> &pulled, size_t frame)
{
	// Pulled audio is interleaved stereo, so frame 99 has its left sample at index 198. Dividing
	// by 256 takes the 16-bit output back to the 8-bit range that RampSample is compared in, and
	// at() throws if a test asks for a frame it did not pull.
	return pulled.at(frame * 2) / 256;
}

// A record that the synthesiser turns into an audible tone.
SINDRAPARAMETER Tone(int sample_count, int waveform, double cycles, int amplitude)
{
	// Zeroed first, so a field not set below is 0 and never left to chance.
	SINDRAPARAMETER record = {};
	record.enabled = 1;
	record.sample_count = sample_count;
	record.carrier = {waveform, cycles, amplitude, 0};
	record.pitch_modulator = {0, 0.0, 0, 0};
	record.volume_modulator = {0, 0.0, 63, 0};
	// The envelope points keep the level at 63 up to x 128 and lower it to 40 at x 255, so the
	// tone does not fade to nothing.
	record.envelope_start = 63;
	record.envelope_x1 = 64;
	record.envelope_y1 = 63;
	record.envelope_x2 = 128;
	record.envelope_y2 = 63;
	record.envelope_x3 = 255;
	record.envelope_y3 = 40;
	return record;
}

// The mixer's copy of a sound, back in unsigned 8-bit bytes.
std::vector<unsigned char> Bytes(AudioBackend_Sound *sound)
{
	// The mixer keeps signed samples, so adding 128 maps -128, 0 and 127 to 0, 128 and 255. The
	// sound is dereferenced without a check, so a slot must be known to be filled before it is
	// passed in.
	std::vector<unsigned char> bytes;
	const Mixer_Sound *record = Record(sound);
	for (size_t i = 0; i < record->frame_count; ++i)
		bytes.push_back(static_cast<unsigned char>(record->samples[i] + 128));
	return bytes;
}

// Gives each test a freshly reset device that is already open, with empty slots. A fatal failure
// in SetUp skips the test body, but TearDown still runs.
class SoundSlots : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_TRUE(InitDirectSound());
	}

	void TearDown() override
	{
		// Closing comes before the check so that locks taken during the shut-down must be paired
		// too.
		EndDirectSound();
		EXPECT_TRUE(headless::SoundLocksPaired());
	}

	// Slot `no` holds a 200-frame ramp that advances one frame per output frame.
	static AudioBackend_Sound *PutRamp(int no)
	{
		// The vector is gone when this returns, so tests that play the ramp later rely on the
		// mixer having its own copy. The slot is overwritten without destroying what it held, so
		// use a slot that is empty.
		const std::vector<unsigned char> bytes = audiotest::Ramp(200);
		lpSECONDARYBUFFER[no] = AudioBackend_CreateSound(48000, bytes.data(), bytes.size());
		return lpSECONDARYBUFFER[no];
	}

	// Sums both lock counters. A total that is unchanged across a call shows that the call
	// returned before it locked the mixer or the music.
	static unsigned long Locks()
	{
		return headless::Sound().mixer_locks + headless::Sound().music_locks;
	}
};

TEST_F(SoundSlots, StartClearsEverySlot)
{
	// The device must be closed before the stale pointers are planted, because closing destroys
	// what the slots hold and these point at a plain local object.
	EndDirectSound();
	Mixer_Sound stale = {};
	// Slots 0 and 159 are the two ends of the table, so a clearing loop that starts late or stops
	// early is caught.
	lpSECONDARYBUFFER[0] = reinterpret_cast<AudioBackend_Sound *>(&stale);
	lpSECONDARYBUFFER[159] = reinterpret_cast<AudioBackend_Sound *>(&stale);

	headless::Reset();
	headless::SetEcho(false);
	ASSERT_TRUE(InitDirectSound());
	for (int no = 0; no < SOUND_SLOT_COUNT; ++no)
		ASSERT_EQ(lpSECONDARYBUFFER[no], nullptr) << "slot " << no;
}

TEST_F(SoundSlots, PlayOnceRestartsAHalfPlayedSound)
{
	AudioBackend_Sound *sound = PutRamp(20);
	ASSERT_NE(sound, nullptr);
	PlaySoundObject(20, SOUND_PLAY_ONCE);
	// Pulling 100 frames plays samples 0 to 99 and leaves the position at 100.
	const std::vector<short> first = headless::PullAudio(100);
	EXPECT_EQ(Left(first, 99), RampSample(99));

	PlaySoundObject(20, SOUND_PLAY_ONCE);
	// Had the sound carried on, frame 0 would be sample 100. Restarted, the 200 samples fill
	// frames 0 to 199 and the other 50 frames are silent.
	const std::vector<short> again = headless::PullAudio(250);
	EXPECT_EQ(Left(again, 0), RampSample(0));
	EXPECT_EQ(Left(again, 199), RampSample(199));
	EXPECT_EQ(Left(again, 200), 0); // played once, not looped
	EXPECT_FALSE(Record(sound)->playing);
}

TEST_F(SoundSlots, StopThenLoopedResumesWhereItStopped)
{
	AudioBackend_Sound *sound = PutRamp(21);
	ASSERT_NE(sound, nullptr);
	PlaySoundObject(21, SOUND_PLAY_LOOPED);
	headless::PullAudio(60);

	PlaySoundObject(21, SOUND_STOP);
	// Ten stereo frames are 20 values, all zero while the sound is stopped. The position must stay
	// at 60 meanwhile.
	EXPECT_EQ(headless::PullAudio(10), std::vector<short>(20, 0));

	PlaySoundObject(21, SOUND_PLAY_LOOPED);
	// From position 60 there are 140 samples left, which fill frames 0 to 139. The 141st frame is
	// the one that shows the wrap to the start.
	const std::vector<short> resumed = headless::PullAudio(141);
	EXPECT_EQ(Left(resumed, 0), RampSample(60));
	EXPECT_EQ(Left(resumed, 139), RampSample(199));
	EXPECT_EQ(Left(resumed, 140), RampSample(0)); // looping
}

TEST_F(SoundSlots, LoopedOnAPlayingSoundKeepsItsPositionAndLoops)
{
	AudioBackend_Sound *sound = PutRamp(22);
	ASSERT_NE(sound, nullptr);
	PlaySoundObject(22, SOUND_PLAY_ONCE);
	headless::PullAudio(150);

	PlaySoundObject(22, SOUND_PLAY_LOOPED);
	// Samples 150 to 199 fill frames 0 to 49, so frame 50 tells the modes apart: a sound still set
	// to play once would have ended there.
	const std::vector<short> pulled = headless::PullAudio(51);
	EXPECT_EQ(Left(pulled, 0), RampSample(150));
	EXPECT_EQ(Left(pulled, 50), RampSample(0));
}

TEST_F(SoundSlots, OtherModesDoNothing)
{
	AudioBackend_Sound *sound = PutRamp(23);
	ASSERT_NE(sound, nullptr);
	PlaySoundObject(23, SOUND_PLAY_ONCE);
	headless::PullAudio(30);

	// None of these is one of the three play modes, and the integer extremes are among them. The
	// count is taken again for each mode so that a failure names the mode that took a lock.
	for (int mode : {2, -2, 3, INT_MAX, INT_MIN})
	{
		const unsigned long before = Locks();
		PlaySoundObject(23, mode);
		EXPECT_EQ(Locks(), before) << "mode " << mode;
	}
	EXPECT_TRUE(Record(sound)->playing);
	// Still at the 30 frames pulled above, so no mode restarted or moved the sound.
	EXPECT_EQ(Record(sound)->position, 30u);
}

// One slot function with its other arguments fixed, so that a test can run the whole set against
// any slot number. The name goes into failure messages.
struct SlotCall
{
	const char *name;
	std::function<void(int no)> call;
};

// Shared by the tests with and without a sound device, so a function added to the list is checked
// in both. The list is built on the first call and lives until the program ends.
const std::vector<SlotCall> &SlotCalls()
{
	static const std::vector<SlotCall> calls = {
		{"PlayOnce", [](int no) { PlaySoundObject(no, SOUND_PLAY_ONCE); }},
		{"PlayLooped", [](int no) { PlaySoundObject(no, SOUND_PLAY_LOOPED); }},
		{"Stop", [](int no) { PlaySoundObject(no, SOUND_STOP); }},
		{"Frequency", [](int no) { ChangeSoundFrequency(no, 500); }},
		{"Volume", [](int no) { ChangeSoundVolume(no, 100); }},
		{"Pan", [](int no) { ChangeSoundPan(no, 100); }},
	};
	return calls;
}

TEST_F(SoundSlots, NumbersOutsideTheTableAndEmptySlotsAreIgnored)
{
	// Every slot but 156 holds a sound.
	for (int no = 0; no < SOUND_SLOT_COUNT; ++no)
	{
		// Slot 156 stays null from the start-up, which gives the loop below a number that is
		// inside the table but has no sound.
		if (no != 156)
		{
			ASSERT_NE(PutRamp(no), nullptr);
		}
	}

	for (const SlotCall &call : SlotCalls())
	{
		// Covers both sides of the table, numbers far outside it, and the empty slot 156.
		for (int no : {-1, 160, 161, 1000, INT_MIN, INT_MAX, 156})
		{
			const unsigned long before = Locks();
			call.call(no);
			EXPECT_EQ(Locks(), before) << call.name << " on sound " << no;
		}
	}
	// Lock counts alone would not show a call that landed on another slot, so no ramp may have
	// started playing.
	for (int no = 0; no < SOUND_SLOT_COUNT; ++no)
		EXPECT_FALSE(no != 156 && Record(lpSECONDARYBUFFER[no])->playing) << "slot " << no;
}

// The step is how far the mixer moves through the sound per output frame, in 65536ths of a source
// frame and rounded down. A sound at 48000 Hz would have a step of 65536.
struct FrequencyCase
{
	unsigned long value;
	size_t step; // at 48000 Hz output
};

class SoundFrequency : public SoundSlots, public testing::WithParamInterface<FrequencyCase>
{
};

// The value 1000 gives 1000 * 10 + 100 = 10100 Hz, and 10100 * 65536 / 48000 is 13789 after
// rounding down.
TEST_P(SoundFrequency, ValueTimesTenPlusOneHundredHertz)
{
	AudioBackend_Sound *sound = PutRamp(40);
	ASSERT_NE(sound, nullptr);
	ChangeSoundFrequency(40, GetParam().value);
	EXPECT_EQ(Record(sound)->step, GetParam().step);
}

// The last case pins the wrap to 16 bits: 9999 gives 100090 Hz, less 65536 is 34554 Hz, and 34554
// * 65536 / 48000 rounds down to 47177.
INSTANTIATE_TEST_SUITE_P(Values, SoundFrequency,
	testing::Values(
		FrequencyCase{0, 136},       // 100 Hz
		FrequencyCase{1000, 13789},  // 10100 Hz
		FrequencyCase{9999, 47177}), // 100090 Hz counts as 34554 Hz
	[](const testing::TestParamInfo<FrequencyCase> &info) { return "value_" + std::to_string(info.param.value); });

// Gains are in 256ths, so 256 is unity. Volume and pan gains are all checked after each call,
// which also shows that setting one leaves the other at full.
struct LevelCase
{
	const char *name;
	std::function<void(int no)> call;
	short volume;
	short pan_left;
	short pan_right;
};

class SoundLevels : public SoundSlots, public testing::WithParamInterface<LevelCase>
{
};

TEST_P(SoundLevels, VolumeAndPanMapOntoTheDecibelScale)
{
	AudioBackend_Sound *sound = PutRamp(41);
	ASSERT_NE(sound, nullptr);
	GetParam().call(41);
	EXPECT_EQ(Record(sound)->volume, GetParam().volume);
	EXPECT_EQ(Record(sound)->pan_left, GetParam().pan_left);
	EXPECT_EQ(Record(sound)->pan_right, GetParam().pan_right);
}

// The levels are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, and 25.6 is cut to 25.
// Likewise -2400 gives 16.15, cut to 16. Pan lowers the far side and leaves the near one at 256; a
// gain of 13 is about 26 dB down.
INSTANTIATE_TEST_SUITE_P(Values, SoundLevels,
	testing::Values(
		LevelCase{"volume_300_is_full", [](int no) { ChangeSoundVolume(no, 300); }, 256, 256, 256},
		LevelCase{"volume_50_is_minus_2000", [](int no) { ChangeSoundVolume(no, 50); }, 25, 256, 256},
		LevelCase{"volume_0_is_minus_2400", [](int no) { ChangeSoundVolume(no, 0); }, 16, 256, 256},
		LevelCase{"pan_256_is_centre", [](int no) { ChangeSoundPan(no, 256); }, 256, 256, 256},
		LevelCase{"pan_512_is_right", [](int no) { ChangeSoundPan(no, 512); }, 256, 13, 256},
		LevelCase{"pan_0_is_left", [](int no) { ChangeSoundPan(no, 0); }, 256, 256, 13}),
	[](const testing::TestParamInfo<LevelCase> &info) { return std::string(info.param.name); });

TEST_F(SoundSlots, EndDestroysTheSoundsAndClosesTheDevice)
{
	ASSERT_NE(PutRamp(5), nullptr);
	ASSERT_NE(PutRamp(157), nullptr);
	// Read after the ramps are made, so that the locks taken to create them do not count towards
	// the two expected below.
	const unsigned long locks = headless::Sound().mixer_locks;
	EndDirectSound();
	// At least one lock for each of the two sounds destroyed. The bound is open because closing
	// the device may lock as well.
	EXPECT_GE(headless::Sound().mixer_locks, locks + 2);
	EXPECT_FALSE(headless::Sound().open);
	EXPECT_EQ(lpSECONDARYBUFFER[5], nullptr);
	EXPECT_EQ(lpSECONDARYBUFFER[157], nullptr);

	// The fixture's own shut-down finds nothing left to do.
	headless::Reset();
	headless::SetEcho(false);
	ASSERT_TRUE(InitDirectSound());
}

// ---------------------------------------------------------------------------
// Synthesised sounds

// Records of 400 and 1000 samples, in either order: the first 400 samples
// are the clamped sum, the last 600 the longer record alone, also when the
// longer one was synthesised first and its tail is still in the work buffer.
class SoundTwoRecords : public SoundSlots, public testing::WithParamInterface<bool>
{
};

// Each record is also synthesised alone, and the expected mix is worked out from those two
// buffers. The order of the records must not change the result.
TEST_P(SoundTwoRecords, ShorterRecordLeavesTheRestToTheLongerOne)
{
	const SINDRAPARAMETER shorter = Tone(400, 4, 4, 40);
	const SINDRAPARAMETER longer = Tone(1000, 0, 10, 63);
	const bool longer_first = GetParam();
	const SINDRAPARAMETER records[2] = {longer_first ? longer : shorter, longer_first ? shorter : longer};

	// 128 is silence in unsigned 8-bit sound. Both buffers have the longer length, though the
	// shorter record's is read only up to sample 400.
	std::vector<unsigned char> a(1000, 128);
	std::vector<unsigned char> b(1000, 128);
	ASSERT_TRUE(MakeTamskWaveData(&shorter, a.data()));
	ASSERT_TRUE(MakeTamskWaveData(&longer, b.data()));

	// The return value is the length of the longest record, whichever comes first.
	ASSERT_EQ(MakeSindraObject(records, 2, 60), 1000);
	ASSERT_NE(lpSECONDARYBUFFER[60], nullptr);
	// 22050 * 65536 / 48000, rounded down.
	EXPECT_EQ(Record(lpSECONDARYBUFFER[60])->step, 30105u); // 22050 Hz

	const std::vector<unsigned char> mixed = Bytes(lpSECONDARYBUFFER[60]);
	ASSERT_EQ(mixed.size(), 1000u);
	for (size_t i = 0; i < 1000; ++i)
	{
		int expected = b[i];
		if (i < 400)
		{
			// Both bytes are centred on 128, so one centre is taken off the sum: 200 and 180 give
			// 252, while 250 and 200 give 322, which is clamped to 255.
			expected = a[i] + b[i] - 128;
			expected = expected < 0 ? 0 : (expected > 255 ? 255 : expected);
		}
		ASSERT_EQ(mixed[i], expected) << "sample " << i;
	}
}

INSTANTIATE_TEST_SUITE_P(Orders, SoundTwoRecords, testing::Bool(),
	[](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "longer_first" : "shorter_first"); });

TEST_F(SoundSlots, SlotMadeTwiceKeepsTheLaterSound)
{
	const SINDRAPARAMETER first = Tone(500, 1, 3, 30);
	const SINDRAPARAMETER second = Tone(700, 2, 5, 50);
	ASSERT_EQ(MakeSindraObject(&first, 1, 104), 500);
	// The different lengths tell the two sounds apart: a slot that kept the first would still have
	// 500 frames.
	ASSERT_EQ(MakeSindraObject(&second, 1, 104), 700);
	ASSERT_NE(lpSECONDARYBUFFER[104], nullptr);
	EXPECT_EQ(Record(lpSECONDARYBUFFER[104])->frame_count, 700u);
}

// A refused slot gives -1 without taking a lock. That differs from the 0 returned when there is no
// sound device.
TEST_F(SoundSlots, SynthesisRefusesSlotsOutsideTheTable)
{
	const SINDRAPARAMETER record = Tone(400, 0, 2, 40);
	for (int slot : {-1, 160, INT_MAX})
	{
		const unsigned long before = Locks();
		EXPECT_EQ(MakeSindraObject(&record, 1, slot), -1) << "slot " << slot;
		EXPECT_EQ(Locks(), before) << "slot " << slot;
	}
}

// ---------------------------------------------------------------------------
// Sounds from RIFF images

using Image = std::vector<unsigned char>;

// Stores the low byte first whatever the host's byte order. The image must already reach past
// offset + 1, as the indexing is unchecked.
void PutLE16(Image &image, size_t offset, unsigned int value)
{
	image[offset] = static_cast<unsigned char>(value);
	image[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// The low half goes first: 11025 is 0x2B11 and is stored as 11 2B 00 00.
void PutLE32(Image &image, size_t offset, unsigned long value)
{
	PutLE16(image, offset, static_cast<unsigned int>(value & 0xFFFF));
	PutLE16(image, offset + 2, static_cast<unsigned int>(value >> 16));
}

// An 8-bit mono file in the one accepted layout: RIFF header, an 18-byte
// format chunk, a 12-byte chunk and the data chunk.
Image Riff(unsigned long rate, const Image &samples)
{
	// The header is 12 bytes of RIFF and WAVE, 8 + 18 for the format chunk, 8 + 4 for the fact
	// chunk and 8 for the data chunk's own header, 58 in all. Fields not set below stay 0.
	Image image(58, 0);
	const char *tags[4] = {"RIFF", "WAVE", "fmt ", "fact"};
	const size_t at[4] = {0, 8, 12, 38};
	for (int t = 0; t < 4; ++t)
		for (int i = 0; i < 4; ++i)
			image[at[t] + i] = static_cast<unsigned char>(tags[t][i]);
	for (int i = 0; i < 4; ++i)
		image[50 + i] = static_cast<unsigned char>("data"[i]);
	// The RIFF size leaves out its own 8-byte tag and length, so it is 58 - 8 = 50 plus the
	// samples.
	PutLE32(image, 4, 50 + samples.size());
	PutLE32(image, 16, 18);
	// Format tag 1 is plain PCM, followed by one channel.
	PutLE16(image, 20, 1);
	PutLE16(image, 22, 1);
	PutLE32(image, 24, rate);
	// Bytes per second equal the sample rate, and the block size below is 1, because a frame is
	// one channel of one byte.
	PutLE32(image, 28, rate);
	PutLE16(image, 32, 1);
	PutLE16(image, 34, 8);
	PutLE32(image, 42, 4);
	// The fact chunk counts samples and the data chunk counts bytes. At one byte per sample both
	// are the same number.
	PutLE32(image, 46, samples.size());
	PutLE32(image, 54, samples.size());
	image.insert(image.end(), samples.begin(), samples.end());
	return image;
}

// Adds a folder for sound files to the open device. It is named after the running test, so that
// tests do not overwrite each other's files.
class SoundFiles : public SoundSlots
{
protected:
	void SetUp() override
	{
		SoundSlots::SetUp();
		folder = headless::MakeModuleFolder(testing::UnitTest::GetInstance()->current_test_info()->name(), false);
		ASSERT_FALSE(folder.empty());
		// The loader is given only a file name, so the folder has to reach it through this global.
		gModulePath = folder;
	}

	void Write(const std::string &name, const Image &image) const
	{
		// Binary mode, since text mode on Windows would put a 13 before each byte of value 10.
		FILE *file = fopen((folder + "/" + name).c_str(), "wb");
		ASSERT_NE(file, nullptr);
		EXPECT_EQ(fwrite(image.data(), 1, image.size(), file), image.size());
		fclose(file);
	}

	std::string folder;
};

TEST_F(SoundFiles, FileBecomesTheSlotsSound)
{
	// Holds both ends of the byte range and the silent middle, so an error in the change to signed
	// samples shows up.
	const Image samples = {0, 64, 128, 192, 255};
	Write("beep.wav", Riff(11025, samples));
	ASSERT_TRUE(LoadSoundObject("beep.wav", 70));
	ASSERT_NE(lpSECONDARYBUFFER[70], nullptr);
	EXPECT_EQ(Bytes(lpSECONDARYBUFFER[70]), samples);
	EXPECT_EQ(Record(lpSECONDARYBUFFER[70])->step, (11025u << 16) / 48000);

	// Bytes after the counted samples are not part of the sound.
	Image longer = Riff(22050, samples);
	// The header was already written with a length of 5, so these two bytes lie beyond the data it
	// counts.
	longer.push_back(7);
	longer.push_back(9);
	Write("longer.wav", longer);
	ASSERT_TRUE(LoadSoundObject("longer.wav", 71));
	EXPECT_EQ(Bytes(lpSECONDARYBUFFER[71]), samples);
}

// The edit is made to a good image, so what a case changes is the one reason for the refusal.
struct BadFileCase
{
	const char *name;
	std::function<void(Image &)> spoil;
};

class SoundBadFile : public SoundFiles, public testing::WithParamInterface<BadFileCase>
{
};

// The ramp is put in the slot first, so the test sees that a refused file neither clears nor
// replaces the sound already there.
TEST_P(SoundBadFile, IsRefusedAndLeavesTheSlotAlone)
{
	Image image = Riff(22050, {1, 2, 3, 4, 5, 6});
	GetParam().spoil(image);
	Write("bad.wav", image);

	AudioBackend_Sound *kept = PutRamp(72);
	ASSERT_NE(kept, nullptr);
	EXPECT_FALSE(LoadSoundObject("bad.wav", 72));
	EXPECT_EQ(lpSECONDARYBUFFER[72], kept);
}

// The good image is 64 bytes with 6 samples, so 7 is one too many. The huge count would wrap if
// added to 58 in 32 bits, giving 57 and passing a plain size check. A length of 57 is one byte
// short of a full header.
INSTANTIATE_TEST_SUITE_P(Spoilt, SoundBadFile,
	testing::Values(
		BadFileCase{"not_riff", [](Image &i) { i[0] = 'X'; }},
		BadFileCase{"format_tag_2", [](Image &i) { PutLE16(i, 20, 2); }},
		BadFileCase{"two_channels", [](Image &i) { PutLE16(i, 22, 2); }},
		BadFileCase{"sixteen_bits", [](Image &i) { PutLE16(i, 34, 16); }},
		BadFileCase{"more_samples_than_the_file_holds", [](Image &i) { PutLE32(i, 54, 7); }},
		BadFileCase{"huge_sample_count", [](Image &i) { PutLE32(i, 54, 0xFFFFFFFFul); }},
		BadFileCase{"header_cut_short", [](Image &i) { i.resize(57); }},
		BadFileCase{"only_the_identifier", [](Image &i) { i.resize(4); }}),
	[](const testing::TestParamInfo<BadFileCase> &info) { return std::string(info.param.name); });

TEST_F(SoundFiles, MissingFileOrResourceLeavesTheSlotAlone)
{
	AudioBackend_Sound *kept = PutRamp(73);
	ASSERT_NE(kept, nullptr);
	EXPECT_FALSE(LoadSoundObject("missing.wav", 73));
	EXPECT_FALSE(InitSoundObject("NO_SUCH_WAVE", 73));
	EXPECT_EQ(lpSECONDARYBUFFER[73], kept);
}

TEST_F(SoundFiles, SlotOutsideTheTableIsRefused)
{
	// The file itself is good, so the refusals below can only come from the slot number.
	Write("beep.wav", Riff(11025, {1, 2, 3}));
	EXPECT_FALSE(LoadSoundObject("beep.wav", 160));
	EXPECT_FALSE(LoadSoundObject("beep.wav", -1));
	EXPECT_FALSE(InitSoundObject("NO_SUCH_WAVE", 200));
}

// Unlike a malformed file, one with no samples fails after the slot has been given up: the call
// returns false and the ramp that was there is gone.
TEST_F(SoundFiles, EmptyDataChunkStoresNoSound)
{
	Write("empty.wav", Riff(11025, {}));
	ASSERT_NE(PutRamp(74), nullptr);
	EXPECT_FALSE(LoadSoundObject("empty.wav", 74));
	EXPECT_EQ(lpSECONDARYBUFFER[74], nullptr);
}

// ---------------------------------------------------------------------------
// Without a sound device

class SilentGame : public testing::Test
{
protected:
	// The device is told to fail but is not started here, so each test chooses whether to try.
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		headless::SetSoundDeviceFails(true);
		stranger_samples[0] = stranger_samples[1] = 0;
		stranger = Mixer_Sound();
		stranger.samples = stranger_samples;
		stranger.frame_count = 1;
		// The slot points into the fixture, which the backend never created. Any call that got
		// through to the device layer would change this object or the lock counts.
		lpSECONDARYBUFFER[7] = reinterpret_cast<AudioBackend_Sound *>(&stranger);
	}

	void TearDown() override
	{
		// The slot table is global and outlives the fixture, so the pointer has to be taken out
		// before the object it points to is gone.
		lpSECONDARYBUFFER[7] = nullptr;
	}

	// Nothing reached the device layer, and slot 7 is as it was.
	void ExpectUntouched() const
	{
		EXPECT_EQ(headless::Sound().mixer_locks, 0u);
		EXPECT_EQ(headless::Sound().music_locks, 0u);
		EXPECT_EQ(lpSECONDARYBUFFER[7], reinterpret_cast<const AudioBackend_Sound *>(&stranger));
		EXPECT_FALSE(stranger.playing);
	}

	signed char stranger_samples[2];
	Mixer_Sound stranger;
};

TEST_F(SilentGame, FocusChangesBeforeAudioStartsDoNothing)
{
	// Set by hand, because the flag is global and an earlier test in the same process may have
	// changed it.
	audio_backend_initialised = false; // as before InitDirectSound
	WindowFocusCallback(false);
	WindowFocusCallback(true);
	ExpectUntouched();
}

TEST_F(SilentGame, EveryCallIsANoOpWithTheFixedResults)
{
	EXPECT_FALSE(InitDirectSound());
	EXPECT_FALSE(audio_backend_initialised);
	const headless::SoundRecord &sound = headless::Sound();
	EXPECT_EQ(sound.init_calls, 1);
	EXPECT_EQ(sound.start_calls, 0);
	ExpectUntouched(); // slots are not cleared either

	for (const SlotCall &call : SlotCalls())
		call.call(7);
	// Without a device both loaders report success, even for names that do not exist. With a
	// device the same names give false.
	EXPECT_TRUE(InitSoundObject("NO_SUCH_WAVE", 7));
	EXPECT_TRUE(LoadSoundObject("missing.wav", 7));

	const SINDRAPARAMETER record = Tone(400, 5, 20, 63);
	// Seeding, drawing once and seeding again makes the next draw known. If it still comes out the
	// same after the call, the synthesiser took nothing from the generator.
	msvc_srand(1234);
	const int first_draw = msvc_rand();
	msvc_srand(1234);
	EXPECT_EQ(MakeSindraObject(&record, 1, 7), 0);
	EXPECT_EQ(msvc_rand(), first_draw);

	EndDirectSound();
	// The device never opened, so there is nothing to close.
	EXPECT_EQ(sound.deinit_calls, 0);
	ExpectUntouched();
}

// ---------------------------------------------------------------------------
// The game's own sound effects

class GenericSounds : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		// A folder each: ctest runs the tests side by side.
		const std::string folder = headless::MakeModuleFolder(std::string("sound_generic_load_") + testing::UnitTest::GetInstance()->current_test_info()->name(), true);
		ASSERT_FALSE(folder.empty());
		gModulePath = folder;
		gDataPath = folder + "/data";
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		ASSERT_TRUE(StartDirectDraw("sound test", 320, 240, 0));
		// Set only once the window exists, since TearDown also runs after a failed SetUp and must
		// not end drawing that never started.
		drawing = true;
		ASSERT_TRUE(InitDirectSound());
	}

	void TearDown() override
	{
		// Shuts down in the reverse order of SetUp, with the backend last.
		EndDirectSound();
		if (drawing)
			EndDirectDraw();
		Backend_Deinit();
	}

	void ExpectTheSoundsMadeInTurn();

	bool drawing = false;
};

TEST_F(GenericSounds, SlotMadeTwiceHoldsTheLaterRecordsSound)
{
	ASSERT_TRUE(LoadGenericData());
	ASSERT_GT(gSnpTable[116].sample_count, 0);
	ASSERT_GT(gSnpTable[81].sample_count, 0);

	int filled = 0;
	for (AudioBackend_Sound *sound : lpSECONDARYBUFFER)
		if (sound != nullptr)
			++filled;
	// Counted before slots 158 and 159 are filled below, which could change the number.
	EXPECT_EQ(filled, 86);

	ASSERT_NE(lpSECONDARYBUFFER[104], nullptr);
	ASSERT_GT(MakeSindraObject(&gSnpTable[116], 1, 158), 0);
	ASSERT_GT(MakeSindraObject(&gSnpTable[81], 1, 159), 0);
	// The load makes slot 104 from two records. Each is made again on its own to show that record
	// 116 is the one that remains and that 81 really sounds different.
	EXPECT_EQ(Bytes(lpSECONDARYBUFFER[104]), Bytes(lpSECONDARYBUFFER[158]));
	EXPECT_NE(Bytes(lpSECONDARYBUFFER[104]), Bytes(lpSECONDARYBUFFER[159]));
}

// The start-up mixes the waves on threads while the sheets load: every slot
// holds what making each sound in turn on the main thread gives, and the
// random generator is left as that leaves it.
TEST_F(GenericSounds, SoundsMixedAheadAreTheSoundsMadeInTurn)
{
	ASSERT_TRUE(LoadGenericData());
	ExpectTheSoundsMadeInTurn();

	// A wave mixed ahead stores as the sound made at once would, refusals too.
	const SOUND_RECIPE &first = gSoundRecipes[0];
	// Reserving sets up the wave and mixing fills it in, so both steps need the same records and
	// count.
	SINDRA_WAVE wave = ReserveSindraWave(&gSnpTable[first.first], first.count);
	MixSindraWave(&gSnpTable[first.first], first.count, &wave);
	EXPECT_EQ(MakeSindraObjectFromWave(wave, 150), MakeSindraObject(&gSnpTable[first.first], first.count, 151));
	EXPECT_EQ(Bytes(lpSECONDARYBUFFER[150]), Bytes(lpSECONDARYBUFFER[151]));
	// The same good wave is refused one past the last slot. A wave reserved without records is
	// refused even for a slot inside the table, and a count of 0 reserves a size of 0.
	EXPECT_EQ(MakeSindraObjectFromWave(wave, SOUND_SLOT_COUNT), -1);
	EXPECT_EQ(MakeSindraObjectFromWave(ReserveSindraWave(nullptr, 1), 150), -1);
	EXPECT_EQ(ReserveSindraWave(&gSnpTable[first.first], 0).size, 0);
}

// Mixed from the program's start instead, the same; and the start draws
// nothing from the generator.
TEST_F(GenericSounds, SoundsMixedFromTheStartAreTheSoundsMadeInTurn)
{
	msvc_srand(1234);
	const int first_draw = msvc_rand();
	msvc_srand(1234);
	StartGenericSoundPrefetch();
	// The comparison itself takes one draw, so the load below begins one number into the sequence.
	EXPECT_EQ(msvc_rand(), first_draw);
	ASSERT_TRUE(LoadGenericData());
	ExpectTheSoundsMadeInTurn();
}

// Without a sound device the waves mixed from the start make no sound, and
// the generator is left as the load without them leaves it.
TEST_F(GenericSounds, SoundsMixedFromTheStartMakeNothingWithoutADevice)
{
	// SetUp opened a working device, so it has to be closed and made to fail before the sounds are
	// started.
	EndDirectSound();
	headless::SetSoundDeviceFails(true);
	ASSERT_FALSE(InitDirectSound());
	StartGenericSoundPrefetch();
	msvc_srand(1234);
	const int first_draw = msvc_rand();
	msvc_srand(1234);
	ASSERT_TRUE(LoadGenericData());
	// The load succeeds without sound, and the known first draw shows that it took no random
	// numbers.
	EXPECT_EQ(msvc_rand(), first_draw);
	for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
		EXPECT_EQ(lpSECONDARYBUFFER[slot], nullptr) << "slot " << slot;
}

// The sounds the load made, against each made in turn on the main thread.
void GenericSounds::ExpectTheSoundsMadeInTurn()
{
	// Copied out first, because making the sounds again replaces what the slots hold. An empty
	// slot is kept as an empty vector.
	std::vector<std::vector<unsigned char>> ahead;
	for (AudioBackend_Sound *sound : lpSECONDARYBUFFER)
		ahead.push_back(sound != nullptr ? Bytes(sound) : std::vector<unsigned char>{});
	// Four draws stand for the generator's state after the load. They also move it on, so the
	// match at the end requires that making the sounds leaves the generator in the same state
	// wherever it started.
	int after_ahead[4];
	for (int &draw : after_ahead)
		draw = msvc_rand();

	// Follows the recipe order, as a later recipe for the same slot replaces the earlier sound.
	for (const SOUND_RECIPE &recipe : gSoundRecipes)
		ASSERT_GT(MakeSindraObject(&gSnpTable[recipe.first], recipe.count, recipe.slot), 0) << "slot " << recipe.slot;
	// Goes over the whole table, so a slot that no recipe names must also be as the load left it.
	for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
		EXPECT_EQ(lpSECONDARYBUFFER[slot] != nullptr ? Bytes(lpSECONDARYBUFFER[slot]) : std::vector<unsigned char>{}, ahead[slot]) << "slot " << slot;
	for (int draw : after_ahead)
		EXPECT_EQ(msvc_rand(), draw);
}

} // namespace
