// The audio back-end layer on the headless sound device: opening and closing
// the device, which lock each operation takes, and the music tick at exact
// frame positions whatever the device's chunk size and rate.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Headless.h"
#include "SoundTestSupport.h"
#include "backends/Audio.h"
#include "backends/audio/Mixer.h"

namespace
{

using audiotest::Record;

// What the tick callback saw, one entry per tick.
struct TickRecord
{
	size_t probe_position; // output frames mixed before the tick, as the probe counts them
	// How deep the music and mixer locks were held at the moment of the tick.
	long music_depth;
	long mixer_depth;
};

// These sit outside the fixture because the tick callback is a plain function without arguments
// and can reach nothing else.
std::vector<TickRecord> ticks;
// Null until StartProbe runs; the fixture's `sounds` list owns the handle.
AudioBackend_Sound *probe;
// Run inside every tick after it was recorded.
std::function<void()> tick_action;

void RecordTick()
{
	const headless::SoundRecord &sound = headless::Sound();
	// Positions read 0 while there is no probe, as in SettleTickCounter. The entry is stored
	// before the action runs, so whatever the action does cannot change it.
	ticks.push_back({probe != nullptr ? Record(probe)->position : 0, sound.music_depth, sound.mixer_depth});
	if (tick_action)
		tick_action();
}

// A mixing test calls Open, then StartProbe if it needs positions, then sets callback and timer,
// then pulls frames. Ticks happen only while frames are pulled, so every position is exact and no
// real time passes.
class AudioLayer : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		ticks.clear();
		probe = nullptr;
		tick_action = nullptr;
	}

	void TearDown() override
	{
		// The action may hold a handle from `sounds`, so it goes before the sounds are destroyed.
		tick_action = nullptr;
		for (AudioBackend_Sound *sound : sounds)
			AudioBackend_DestroySound(sound);
		probe = nullptr;
		AudioBackend_SetMelcoraTimer(0);
		AudioBackend_SetMelcoraCallback(nullptr);
		// Some tests close the device themselves or never get it open.
		if (headless::Sound().open)
			AudioBackend_Deinit();
		EXPECT_TRUE(headless::SoundLocksPaired());
	}

	// The rate must be set before the device opens, and the member before SettleTickCounter, which
	// derives its period from it. A failed assertion here leaves only this function, not the
	// calling test.
	void Open(unsigned long rate)
	{
		headless::SetSoundRate(rate);
		ASSERT_TRUE(AudioBackend_Init());
		this->rate = rate;
		SettleTickCounter();
	}

	// TearDown destroys every handle made here, so a test must not destroy one itself.
	AudioBackend_Sound *Make(unsigned int frequency, const std::vector<unsigned char> &bytes)
	{
		AudioBackend_Sound *sound = AudioBackend_CreateSound(frequency, bytes.data(), bytes.size());
		if (sound != nullptr)
			sounds.push_back(sound);
		return sound;
	}

	// A silent looping sound that advances one sample per output frame, so its
	// position counts the frames mixed since it started.
	void StartProbe()
	{
		// The loop is 262144 samples long; the position equals the frame count only until it
		// wraps.
		probe = Make(static_cast<unsigned int>(rate), audiotest::Constant(1 << 18, 0));
		ASSERT_NE(probe, nullptr);
		// The step is 16.16 fixed point: 65536 is exactly one sample a frame.
		ASSERT_EQ(Record(probe)->step, 65536u);
		AudioBackend_PlaySound(probe, true);
	}

	// Mixes `frames` in requests of at most `chunk`; the last may be shorter. Each frame returns
	// two shorts, left and right.
	static void Pull(unsigned long frames, unsigned long chunk)
	{
		while (frames > 0)
		{
			const unsigned long piece = frames < chunk ? frames : chunk;
			ASSERT_EQ(headless::PullAudio(piece).size(), piece * 2);
			frames -= piece;
		}
	}

	static std::vector<size_t> TickPositions()
	{
		std::vector<size_t> positions;
		for (const TickRecord &tick : ticks)
			positions.push_back(tick.probe_position);
		return positions;
	}

	// The frames still to mix before the next tick survive from earlier tests
	// in this process: tick every millisecond, find the tick by single
	// frames, then mix the rest of its period, which leaves the counter at 0.
	void SettleTickCounter()
	{
		AudioBackend_SetMelcoraCallback(RecordTick);
		AudioBackend_SetMelcoraTimer(1);
		// The search gives up after a million frames, so a test that leaves a longer remainder has
		// to mix it off itself.
		for (int i = 0; i < 1000000 && ticks.empty(); ++i)
			Pull(1, 1);
		ASSERT_FALSE(ticks.empty());
		// The tick came just before the single frame that Pull then mixed, so one frame of the new
		// period is already spent. At 48000 Hz 47 of 48 remain; once they are mixed, the next tick
		// is due at the very next frame.
		Pull(rate / 1000 - 1, 2048);
		AudioBackend_SetMelcoraTimer(0);
		ticks.clear();
	}

	unsigned long rate = 0;
	// Owned handles, destroyed in TearDown.
	std::vector<AudioBackend_Sound *> sounds;
};

TEST_F(AudioLayer, InitOpensAndStartsTheDevice)
{
	headless::SetSoundRate(44100);
	ASSERT_TRUE(AudioBackend_Init());
	EXPECT_TRUE(headless::Sound().open);
	EXPECT_TRUE(headless::Sound().started);

	// The mixer runs at the device's rate.
	AudioBackend_Sound *sound = Make(44100, audiotest::Constant(4, 0));
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(Record(sound)->step, 65536u);
}

TEST_F(AudioLayer, DeviceThatDoesNotOpenIsNotStarted)
{
	headless::SetSoundDeviceFails(true);
	EXPECT_FALSE(AudioBackend_Init());
	EXPECT_EQ(headless::Sound().start_calls, 0);
	EXPECT_FALSE(headless::Sound().open);
}

TEST_F(AudioLayer, DeviceThatDoesNotStartIsClosedAgain)
{
	headless::SetSoundStartFails(true);
	EXPECT_FALSE(AudioBackend_Init());
	EXPECT_EQ(headless::Sound().start_calls, 1);
	EXPECT_EQ(headless::Sound().deinit_calls, 1);
	EXPECT_FALSE(headless::Sound().open);
}

TEST_F(AudioLayer, DeinitClosesTheDeviceAndTakesNoLock)
{
	ASSERT_TRUE(AudioBackend_Init());
	// A copy, not a reference, so that it keeps the counts from before the call.
	const headless::SoundRecord before = headless::Sound();
	AudioBackend_Deinit();
	EXPECT_FALSE(headless::Sound().open);
	EXPECT_EQ(headless::Sound().deinit_calls, before.deinit_calls + 1);
	EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks);
	EXPECT_EQ(headless::Sound().music_locks, before.music_locks);
}

TEST_F(AudioLayer, HandleIsTheMixerRecord)
{
	ASSERT_TRUE(AudioBackend_Init());
	const std::vector<unsigned char> bytes = {128, 228, 28};
	AudioBackend_Sound *sound = Make(22050, bytes);
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(Record(sound)->frame_count, 3u);
	// Unsigned bytes are stored as signed offsets from 128: 228 becomes 100.
	EXPECT_EQ(Record(sound)->samples[1], 100);
	// 22050 x 65536 / 48000 = 30105.6, truncated.
	EXPECT_EQ(Record(sound)->step, 30105u);

	EXPECT_EQ(AudioBackend_CreateSound(22050, bytes.data(), 0), nullptr);
}

struct Operation
{
	const char *name;
	std::function<void(AudioBackend_Sound *)> call;
};

const std::vector<Operation> &SoundOperations()
{
	static const std::vector<Operation> operations = {
		{"Play", [](AudioBackend_Sound *s) { AudioBackend_PlaySound(s, true); }},
		{"Stop", [](AudioBackend_Sound *s) { AudioBackend_StopSound(s); }},
		{"Rewind", [](AudioBackend_Sound *s) { AudioBackend_RewindSound(s); }},
		{"Frequency", [](AudioBackend_Sound *s) { AudioBackend_SetSoundFrequency(s, 11025); }},
		{"Volume", [](AudioBackend_Sound *s) { AudioBackend_SetSoundVolume(s, -500); }},
		{"Pan", [](AudioBackend_Sound *s) { AudioBackend_SetSoundPan(s, 500); }},
		{"Destroy", [](AudioBackend_Sound *s) { AudioBackend_DestroySound(s); }},
	};
	return operations;
}

TEST_F(AudioLayer, NullHandlesDoNothingAndTakeNoLock)
{
	ASSERT_TRUE(AudioBackend_Init());
	for (const Operation &operation : SoundOperations())
	{
		const headless::SoundRecord before = headless::Sound();
		operation.call(nullptr);
		EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks) << operation.name;
		EXPECT_EQ(headless::Sound().music_locks, before.music_locks) << operation.name;
	}
}

TEST_F(AudioLayer, EachSoundOperationTakesOnlyTheMixerLockOnce)
{
	ASSERT_TRUE(AudioBackend_Init());
	for (const Operation &operation : SoundOperations())
	{
		// Not created through Make: the Destroy operation would leave a dead handle in `sounds`
		// for TearDown to destroy again.
		AudioBackend_Sound *sound = AudioBackend_CreateSound(22050, audiotest::Constant(4, 0).data(), 4);
		ASSERT_NE(sound, nullptr);
		// Taken after the creation, so that only the operation's own locks are counted.
		const headless::SoundRecord before = headless::Sound();
		operation.call(sound);
		EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks + 1) << operation.name;
		EXPECT_EQ(headless::Sound().music_locks, before.music_locks) << operation.name;
		if (std::string(operation.name) != "Destroy")
			AudioBackend_DestroySound(sound);
	}
}

TEST_F(AudioLayer, MusicOperationsTakeOnlyTheMusicLock)
{
	ASSERT_TRUE(AudioBackend_Init());
	const headless::SoundRecord before = headless::Sound();
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(100);
	// One lock for each of the two setters.
	EXPECT_EQ(headless::Sound().music_locks, before.music_locks + 2);
	EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks);
}

TEST_F(AudioLayer, StoppedTickMixesOnceAndNeverTicks)
{
	Open(48000);
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(0);
	const headless::SoundRecord before = headless::Sound();
	Pull(1024, 1024);
	EXPECT_TRUE(ticks.empty());
	EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks + 1);
	// The music lock is taken even when no tick can fall due.
	EXPECT_EQ(headless::Sound().music_locks, before.music_locks + 1);
}

TEST_F(AudioLayer, MissingCallbackCountsAsStopped)
{
	Open(48000);
	AudioBackend_SetMelcoraCallback(nullptr);
	// 10 ms is 480 frames. Were the timer running, 2048 frames would be split into five pieces and
	// take five mixer locks instead of one.
	AudioBackend_SetMelcoraTimer(10);
	const headless::SoundRecord before = headless::Sound();
	Pull(2048, 2048);
	EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks + 1);
}

TEST_F(AudioLayer, TicksOfSixThousandFramesFallOnEverySixthChunk)
{
	Open(48000);
	StartProbe();
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(128); // 6144 frames
	const headless::SoundRecord before = headless::Sound();

	Pull(13 * 1024, 1024);
	// 13 chunks are 13312 frames; the next tick would fall at 18432.
	EXPECT_EQ(TickPositions(), (std::vector<size_t>{0, 6144, 12288}));
	// Each chunk is one mixed piece: the ticks fall on chunk starts.
	EXPECT_EQ(headless::Sound().mixer_locks, before.mixer_locks + 13);
	for (const TickRecord &tick : ticks)
	{
		// The tick runs under the music lock but outside the mixer lock, which leaves a callback
		// free to call sound operations that take the mixer lock.
		EXPECT_EQ(tick.music_depth, 1);
		EXPECT_EQ(tick.mixer_depth, 0);
	}
}

TEST_F(AudioLayer, TickDueInsideAChunkSplitsTheMixAtThatFrame)
{
	Open(30000);
	StartProbe();
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(50); // 1500 frames

	// Every tick starts a short click: it sounds from the tick's frame on.
	AudioBackend_Sound *click = Make(30000, audiotest::Constant(10, 100));
	ASSERT_NE(click, nullptr);
	// Rewinding before playing makes each click begin at its first sample.
	tick_action = [click]() {
		AudioBackend_StopSound(click);
		AudioBackend_RewindSound(click);
		AudioBackend_PlaySound(click, false);
	};

	const headless::SoundRecord before = headless::Sound();
	const std::vector<short> first = headless::PullAudio(2048);
	ASSERT_EQ(first.size(), 4096u);
	EXPECT_EQ(TickPositions(), (std::vector<size_t>{0, 1500}));
	// Two mixed pieces, of 1500 and 548 frames, and two ticks with three sound operations each: 8
	// locks.
	EXPECT_EQ(headless::Sound().mixer_locks - before.mixer_locks, 2u + 2 * 3);
	for (size_t frame = 0; frame < 2048; ++frame)
	{
		const bool clicking = frame < 10 || (frame >= 1500 && frame < 1510);
		ASSERT_EQ(first[frame * 2], clicking ? 100 * 256 : 0) << "frame " << frame;
	}

	ticks.clear();
	Pull(2048, 2048);
	// The second tick came at 1500 and the next is due at 3000, which is 952 frames into this
	// request; the one after, at 4500, lies beyond its end at 4096.
	EXPECT_EQ(TickPositions(), std::vector<size_t>{2048 + 952});
}

struct RateCase
{
	unsigned long rate;
	unsigned int milliseconds;
	// Expected output frames between ticks: rate x milliseconds / 1000, truncated.
	size_t period;
};

// Adds the parameter to the existing fixture, since AudioLayer derives from plain testing::Test.
class AudioLayerRate : public AudioLayer, public testing::WithParamInterface<RateCase>
{
};

TEST_P(AudioLayerRate, TickPeriodFollowsTheDeviceRate)
{
	const RateCase &c = GetParam();
	Open(c.rate);
	StartProbe();
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(c.milliseconds);

	// A tick fires just before its frame is mixed, so the fourth needs one frame beyond three
	// periods. The fraction is dropped in every period, not carried: at 44100 Hz and 128 ms the
	// fourth tick falls at 16932, not 16934. With a period of 44 all four ticks fall inside one
	// request.
	Pull(static_cast<unsigned long>(3 * c.period + 1), 1024);
	EXPECT_EQ(TickPositions(), (std::vector<size_t>{0, c.period, 2 * c.period, 3 * c.period}));
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioLayerRate,
	testing::Values(
		RateCase{48000, 128, 6144},
		RateCase{44100, 128, 5644}, // 5644.8 truncated
		RateCase{22050, 128, 2822},
		RateCase{44100, 1, 44},
		RateCase{22050, 100, 2205}),
	[](const testing::TestParamInfo<RateCase> &info) {
		return std::to_string(info.param.rate) + "Hz_" + std::to_string(info.param.milliseconds) + "ms";
	});

TEST_F(AudioLayer, RestartedTickFirstMixesTheKeptRemainder)
{
	Open(48000);
	StartProbe();
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(128);
	Pull(1000, 1000);
	ASSERT_EQ(TickPositions(), std::vector<size_t>{0});

	AudioBackend_SetMelcoraTimer(0);
	// While stopped, the mix and the probe advance but the remainder of 6144 - 1000 = 5144 frames
	// stands still.
	Pull(3000, 1024);
	EXPECT_EQ(ticks.size(), 1u);

	AudioBackend_SetMelcoraTimer(128);
	Pull(6144, 1024);
	// The restart happens at frame 4000 and first uses up the kept 5144 frames, giving 9144 rather
	// than an immediate tick or a full new period.
	EXPECT_EQ(TickPositions(), (std::vector<size_t>{0, 4000 + 5144}));
}

TEST_F(AudioLayer, TickPeriodIsFormedInSixtyFourBits)
{
	Open(48000);
	AudioBackend_SetMelcoraCallback(RecordTick);
	AudioBackend_SetMelcoraTimer(100000); // 4 800 000 frames; 32 bits would give 505 032

	// The first tick comes at once and this frame starts its period. Ticks are counted here
	// instead of read from a probe, whose loop would wrap many times over.
	Pull(1, 1);
	Pull(4799999, 1 << 16);
	// A period formed from a wrapped product would already have ticked several more times by now.
	EXPECT_EQ(ticks.size(), 1u);
	Pull(1, 1);
	// The second tick falls exactly one full period after the first.
	EXPECT_EQ(ticks.size(), 2u);

	// Leave the counter at 0 for the tests after this one.
	Pull(4799999, 1 << 16);
}

} // namespace
