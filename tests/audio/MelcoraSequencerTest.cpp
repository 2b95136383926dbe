// The sequencer tick through the real mixer: note-on and release ticks,
// twins, tuning, pan and volume at note events, loops, fades, stopping and
// resuming, positions and the drum tracks.

#include "MelcoraTestSupport.h"

#include <ostream>
#include <vector>

#include "Headless.h"
#include "backends/Audio.h"

namespace
{

using namespace melcora_test;

// Samples in one wave cycle for each octave. A voice's playback frequency divided by its entry
// here is the pitch heard.
const int kPeriod[MLC_OCTAVES] = {256, 256, 128, 128, 64, 32, 16, 8};
const int kNoteHz[12] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};

// Every octave's voice plays note `note` with the fundamental of octave 3
// scaled by 2^(octave - 3).
unsigned int OrganFrequency(int octave, int note, int tuning)
{
	// The product is formed before the division by 8, so the low octaves lose nothing: octave 0,
	// note 0 gives 256 * 262 * 1 / 8 = 8384. A tuning of 1000 is neutral. The offset is added to
	// the playback frequency as it is, not scaled by octave, so 1010 raises all eight octaves by
	// 10.
	return kPeriod[octave] * kNoteHz[note] * (1 << octave) / 8 + tuning - 1000;
}

// Valid for pan 0 to 12, with no range check. Negative results lean left and positive ones right.
// The table steps by 43 except around the middle, where entry 6 is exactly 256 so that the centre
// gives 0.
long PanCentibels(int pan)
{
	const int curve[13] = {0, 43, 86, 129, 172, 215, 256, 297, 340, 383, 426, 469, 512};
	return curve[pan] * 10 - 2560;
}

// A pan weakens one side and leaves the other at full level: 2560 expects Factor(-2560) on the
// left and Factor(0) on the right. The ASSERT leaves this helper alone, so after a null sound the
// calling test still runs on.
void ExpectPan(const Mixer_Sound *sound, long centibels)
{
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(sound->pan_left, Factor(centibels > 0 ? -centibels : 0));
	EXPECT_EQ(sound->pan_right, Factor(centibels < 0 ? centibels : 0));
}

// Looping is required as well as playing, because a released voice loses its loop flag first and
// may still be running out the rest of its buffer.
bool Sounding(const Mixer_Sound *voice)
{
	return voice != nullptr && voice->playing && voice->looping;
}

// A note that never plays, keeping a track's cursor busy.
Note Placeholder()
{
	// Tick 900 lies far beyond the few dozen ticks that the tests using this note run. A track
	// without notes ahead no longer gets volume updates, which several tests depend on.
	return KeyNote(900, MLC_NO_VALUE, 0);
}

// Plays songs built in memory and inspects the player's globals and the mixer's voices after each
// tick. The position names the tick to be run next: after LoadAndPlay the first Tick() runs tick
// 0, and Tick(4) runs ticks 0 to 3 and leaves the position at 4.
class MelcoraSequencer : public MusicTest
{
protected:
	// Returns false without starting the player if the song is refused, so callers wrap it in
	// ASSERT_TRUE.
	bool LoadAndPlay(const Song &song)
	{
		if (!Load(song))
			return false;
		PlayMelcoraMusic();
		return true;
	}

	// Ticks until track 0 starts a note, at most `ticks` of them: the key, or
	// MLC_NO_VALUE, and the position of the tick that played it.
	unsigned char FirstKeyOfTrackZero(int ticks, unsigned int *played_at)
	{
		// The position is read before each tick because the tick itself moves it on. If no key
		// appears, played_at holds the position of the last tick run and says nothing about a
		// note.
		unsigned char first_key = MLC_NO_VALUE;
		for (int i = 0; i < ticks && first_key == MLC_NO_VALUE; ++i)
		{
			*played_at = GetMelcoraPosition();
			Tick();
			first_key = old_key[0];
		}
		return first_key;
	}
};

// The release tick is start + duration, and the voice no longer sounds after it: a note at 10
// lasting 3 is heard after ticks 10, 11 and 12 and released in 13.
struct LengthCase
{
	long long start;
	unsigned char duration;
	long long release;
};

class MelcoraNoteLength : public MelcoraSequencer, public ::testing::WithParamInterface<LengthCase>
{
};

// Key 48 is octave 4, note 0 (48 / 12 and 48 % 12), and the first note of a song uses twin 0,
// hence Voice(0, 4, 0). With duration 0 the release tick equals the start tick, so the sounding
// branch is never entered and the key must already be gone after that tick.
TEST_P(MelcoraNoteLength, SoundsFromItsTickUntilItsReleaseTick)
{
	const LengthCase c = GetParam();
	Song song;
	song.tracks[0].notes = {KeyNote(c.start, 48, c.duration)};
	ASSERT_TRUE(LoadAndPlay(song));

	// One tick past the release is included to show that the note does not come back.
	for (long long tick = 0; tick <= c.release + 1; ++tick)
	{
		Tick();
		const Mixer_Sound *voice = Voice(0, 4, 0);
		if (tick < c.start)
		{
			EXPECT_FALSE(voice->playing) << "tick " << tick;
			EXPECT_EQ(old_key[0], MLC_NO_VALUE) << "tick " << tick;
		}
		else if (tick < c.release)
		{
			EXPECT_TRUE(Sounding(voice)) << "tick " << tick;
			EXPECT_EQ(old_key[0], 48) << "tick " << tick;
		}
		else
		{
			// Only the loop flag is checked here, unlike before the start, since the tail of the
			// buffer may still be playing.
			EXPECT_FALSE(voice->looping) << "tick " << tick;
			EXPECT_EQ(old_key[0], MLC_NO_VALUE) << "tick " << tick;
		}
	}
}

void PrintTo(const LengthCase &c, std::ostream *os)
{
	*os << "start" << c.start << "_for" << int(c.duration);
}

INSTANTIATE_TEST_SUITE_P(Durations, MelcoraNoteLength,
	::testing::Values(LengthCase{10, 3, 13}, LengthCase{0, 0, 0}, LengthCase{5, 1, 6}, LengthCase{2, 20, 22}));

// The first note's release tick, 10 + 3, is also the second note's start. Keys 48 and 50 share
// octave 4, so the second twin is what lets the new note start while the old one runs out. The
// release must not clear the key that has just begun.
TEST_F(MelcoraSequencer, NoteAtTheReleaseTickTakesOverOnTheOtherTwin)
{
	Song song;
	song.tracks[0].notes = {KeyNote(10, 48, 3), KeyNote(13, 50, 2)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(14); // ticks 0..13
	EXPECT_EQ(old_key[0], 50);
	EXPECT_EQ(key_twin[0], 1);
	EXPECT_TRUE(Sounding(Voice(0, 4, 1)));
	EXPECT_FALSE(Voice(0, 4, 0)->looping);

	Tick(2); // ticks 14, 15
	EXPECT_EQ(old_key[0], MLC_NO_VALUE);
	EXPECT_FALSE(Voice(0, 4, 1)->looping);
}

// Puts a marker frequency on a track's voices so that a later retuning shows. The marker 1000 is
// below every organ frequency at neutral tuning, the lowest being 8384.
void SetAllFrequencies(int track, unsigned int frequency)
{
	for (auto &octave : lpORGANBUFFER[track])
		for (AudioBackend_Sound *voice : octave)
			AudioBackend_SetSoundFrequency(voice, frequency);
}

// The notes last 30 ticks but follow each other every 2, so each is cut by its successor and not
// by its own release. The twins go 0, 1, 0.
TEST_F(MelcoraSequencer, SameKeyAgainAlternatesTwinsWithoutRetuning)
{
	Song song;
	song.tracks[0].notes = {KeyNote(0, 48, 30), KeyNote(2, 48, 30), KeyNote(4, 48, 30)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(); // tick 0
	EXPECT_TRUE(Sounding(Voice(0, 4, 0)));
	EXPECT_EQ(key_twin[0], 0);
	SetAllFrequencies(0, 1000);

	Tick(2); // ticks 1, 2
	EXPECT_EQ(key_twin[0], 1);
	EXPECT_FALSE(Voice(0, 4, 0)->looping);
	EXPECT_TRUE(Sounding(Voice(0, 4, 1)));
	// All 16 voices still carry the marker, so repeating the key changed the twin and left the
	// tuning alone.
	for (int j = 0; j < MLC_OCTAVES; ++j)
		for (int twin = 0; twin < MLC_TWINS; ++twin)
			EXPECT_EQ(Voice(0, j, twin)->step, StepFor(1000)) << "octave " << j << " twin " << twin;

	Tick(2); // ticks 3, 4
	EXPECT_EQ(key_twin[0], 0);
	EXPECT_TRUE(Sounding(Voice(0, 4, 0)));
	EXPECT_FALSE(Voice(0, 4, 1)->looping);
}

// Key 65 is octave 5, note 5. The twin changes even though the new key lies in another octave, and
// the voices of the octaves that are not sounding are retuned too.
TEST_F(MelcoraSequencer, OtherKeyRetunesAllSixteenVoices)
{
	Song song;
	song.tracks[0].notes = {KeyNote(0, 48, 30), KeyNote(1, 65, 30)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(2);
	EXPECT_EQ(old_key[0], 65);
	EXPECT_EQ(key_twin[0], 1);
	EXPECT_TRUE(Sounding(Voice(0, 5, 1)));
	EXPECT_FALSE(Voice(0, 4, 0)->looping);
	for (int j = 0; j < MLC_OCTAVES; ++j)
		for (int twin = 0; twin < MLC_TWINS; ++twin)
			EXPECT_EQ(Voice(0, j, twin)->step, StepFor(OrganFrequency(j, 5, 1000))) << "octave " << j << " twin " << twin;
}

// Key 45 is octave 3, note 9: 128 * 440 = 56320 at tuning 1000, 56330 at 1010 and 56310 at 990.
struct TuneCase
{
	unsigned char key;
	unsigned short tuning;
};

class MelcoraTuning : public MelcoraSequencer, public ::testing::WithParamInterface<TuneCase>
{
};

// The key's octave decides which voice sounds, while its note sets the frequency of every octave's
// pair. A single tick is enough, as the note is at tick 0.
TEST_P(MelcoraTuning, EveryOctaveSoundsTheKeysNotePlusTheTuningOffset)
{
	const TuneCase c = GetParam();
	Song song;
	song.tracks[3].tuning = c.tuning;
	song.tracks[3].notes = {KeyNote(0, c.key, 10)};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick();

	EXPECT_TRUE(Sounding(Voice(3, c.key / 12, 0)));
	for (int j = 0; j < MLC_OCTAVES; ++j)
		for (int twin = 0; twin < MLC_TWINS; ++twin)
			EXPECT_EQ(Voice(3, j, twin)->step, StepFor(OrganFrequency(j, c.key % 12, c.tuning))) << "octave " << j;
}

void PrintTo(const TuneCase &c, std::ostream *os)
{
	*os << "key" << int(c.key) << "_tuning" << c.tuning;
}

INSTANTIATE_TEST_SUITE_P(Keys, MelcoraTuning,
	::testing::Values(TuneCase{0, 1000}, TuneCase{11, 1000}, TuneCase{36, 1000}, TuneCase{45, 1000}, TuneCase{95, 1000},
		TuneCase{45, 1010}, TuneCase{45, 990}));

// Checks the expected-value helper against worked numbers, so that the tuning tests do not rest on
// an unchecked formula. The last line divides by the wave length to get back the 440 of note 9.
TEST(MelcoraFrequencies, LowestAndHighestKeys)
{
	EXPECT_EQ(OrganFrequency(0, 0, 1000), 8384u);
	EXPECT_EQ(OrganFrequency(7, 11, 1000), 63232u);
	EXPECT_EQ(OrganFrequency(3, 9, 1000) / kPeriod[3], 440u);
}

// Checks the pan helper itself: pan 3 gives 129 * 10 - 2560 = -1270.
TEST(MelcoraPanCurve, EndsAndCentre)
{
	EXPECT_EQ(PanCentibels(0), -2560);
	EXPECT_EQ(PanCentibels(3), -1270);
	EXPECT_EQ(PanCentibels(6), 0);
	EXPECT_EQ(PanCentibels(12), 2560);
}

class MelcoraPan : public MelcoraSequencer, public ::testing::WithParamInterface<int>
{
};

// The event at tick 3 has MLC_NO_VALUE as key and volume, which leaves both as they are. Tick(4)
// runs ticks 0 to 3, well before the release at 20, so the voice must still be looping on the same
// twin.
TEST_P(MelcoraPan, PanOnlyEventMovesTheSoundingVoiceAndKeepsItPlaying)
{
	const unsigned char pan = static_cast<unsigned char>(GetParam());
	Song song;
	song.tracks[0].notes = {KeyNote(0, 48, 20), Note{3, MLC_NO_VALUE, 0, MLC_NO_VALUE, pan}};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(4);
	EXPECT_TRUE(Sounding(Voice(0, 4, 0)));
	EXPECT_EQ(old_key[0], 48);
	ExpectPan(Voice(0, 4, 0), PanCentibels(pan));
}

// Range leaves out its end, so the + 1 brings in MLC_MAX_PAN itself. PanCentibels has entries up
// to 12, and its table must grow if that limit does.
INSTANTIATE_TEST_SUITE_P(Pans, MelcoraPan, ::testing::Range(0, MLC_MAX_PAN + 1));

// Key and pan arrive in one event, so the pan has to reach the voice that this event starts.
TEST_F(MelcoraSequencer, PanWithANewKeyAppliesToTheNewVoice)
{
	Song song;
	song.tracks[0].notes = {Note{0, 48, 20, MLC_NO_VALUE, 12}};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick();
	ExpectPan(Voice(0, 4, 0), 2560);
}

// Pan 0 would give -2560 if it were applied, so a centred result on all 16 voices shows that the
// event was passed over.
TEST_F(MelcoraSequencer, PanWithNothingSoundingChangesNoVoice)
{
	Song song;
	song.tracks[1].notes = {Note{0, MLC_NO_VALUE, 0, MLC_NO_VALUE, 0}, Placeholder()};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick();
	for (int j = 0; j < MLC_OCTAVES; ++j)
		for (int twin = 0; twin < MLC_TWINS; ++twin)
			ExpectPan(Voice(1, j, twin), 0);
}

// The expected level is (volume * 100 / 127) * 8 - 2040 at player volume 100, in integer steps:
// 200 * 100 / 127 is 157, and 157 * 8 - 2040 = -784.
struct VolumeCase
{
	unsigned char volume;
	long centibels;
};

class MelcoraTrackVolume : public MelcoraSequencer, public ::testing::WithParamInterface<VolumeCase>
{
};

// The placeholder keeps a note ahead after the volume event at tick 3. Without it the track would
// have run out and the sounding voice would not get the new level.
TEST_P(MelcoraTrackVolume, NoteVolumeSetsTheSoundingVoice)
{
	const VolumeCase c = GetParam();
	Song song;
	song.tracks[2].notes = {KeyNote(0, 48, 30), Note{3, MLC_NO_VALUE, 0, c.volume, MLC_NO_VALUE}, Placeholder()};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(4);
	EXPECT_EQ(TrackVol[2], c.volume);
	EXPECT_EQ(Voice(2, 4, 0)->volume, Factor(c.centibels));
	EXPECT_TRUE(Sounding(Voice(2, 4, 0)));
}

void PrintTo(const VolumeCase &c, std::ostream *os)
{
	*os << "volume" << int(c.volume);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MelcoraTrackVolume,
	::testing::Values(VolumeCase{254, -440}, VolumeCase{200, -784}, VolumeCase{127, -1240}, VolumeCase{0, -2040}));

// The second song gives no volume of its own, so -784, the level for 200, can only come from the
// value the first song left in TrackVol. Key 30 is octave 2.
TEST_F(MelcoraSequencer, TrackVolumeSurvivesASongChange)
{
	Song first;
	first.tracks[4].notes = {Note{0, 30, 0, 200, MLC_NO_VALUE}};
	ASSERT_TRUE(LoadAndPlay(first));
	Tick();
	StopMelcoraMusic();
	ASSERT_EQ(TrackVol[4], 200);

	Song second;
	second.tracks[4].notes = {KeyNote(0, 30, 5), Placeholder()};
	ASSERT_TRUE(LoadAndPlay(second));
	Tick();
	EXPECT_EQ(TrackVol[4], 200);
	EXPECT_EQ(Voice(4, 2, 0)->volume, Factor(-784));
}

struct LoopStep
{
	long long played;
	unsigned char melody_key; // 255: nothing sounding after the tick
	bool drum_hit;
};

// The loop end is exclusive: ticks 0 to 11 run once, then 5 to 11 repeat. The note at 2 lies
// before the loop start and is heard once, while those at 5 and 6 return in each pass, which needs
// the cursors moved back together with the position.
TEST_F(MelcoraSequencer, LoopEndJumpsBackToLoopStartWithCursorsReset)
{
	Song song;
	song.loop_start = 5;
	song.loop_end = 12;
	song.tracks[0].notes = {KeyNote(2, 40, 1), KeyNote(6, 50, 1)};
	song.tracks[8].notes = {KeyNote(5, 10, 0)};
	ASSERT_TRUE(LoadAndPlay(song));

	size_t drum_position_after_hit = 0;
	for (int i = 0; i < 30; ++i)
	{
		// Maps the pass count to the tick played: pass 12 gives 5, pass 18 gives 11 and pass 19
		// gives 5 again.
		const long long played = i < 12 ? i : 5 + (i - 12) % 7;
		Tick();
		const unsigned char expected_key = played == 2 ? 40 : played == 6 ? 50
																		  : MLC_NO_VALUE;
		EXPECT_EQ(old_key[0], expected_key) << "tick " << played << " (pass " << i << ")";
		// The wrap happens at the end of tick 11, so the position already reads 5 and never 12.
		EXPECT_EQ(GetMelcoraPosition(), static_cast<unsigned int>(played == 11 ? 5 : played + 1)) << "pass " << i;

		if (played == 5)
		{
			// The first hit sets the reference. A later hit that restarts the drum from its
			// beginning ends the tick at the same sample position, whereas one that played on
			// would not.
			if (drum_position_after_hit == 0)
				drum_position_after_hit = Slot(150)->position;
			EXPECT_EQ(Slot(150)->position, drum_position_after_hit) << "drum restarts in pass " << i;
		}
	}
	EXPECT_NE(drum_position_after_hit, 0u);
}

// Tick(4079) runs ticks 0 to 4078. The next one plays the last note and wraps at once, so key 31
// and position 0 are seen together.
TEST_F(MelcoraSequencer, DefaultLoopPlaysTicksUpTo4079ThenTickZero)
{
	Song song;
	song.tick_ms = 1;
	song.loop_start = 0;
	song.loop_end = 4080;
	song.tracks[0].notes = {KeyNote(0, 30, 1), KeyNote(4079, 31, 1)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(4079);
	EXPECT_EQ(GetMelcoraPosition(), 4079u);
	Tick();
	EXPECT_EQ(old_key[0], 31);
	EXPECT_EQ(GetMelcoraPosition(), 0u);
	Tick();
	EXPECT_EQ(old_key[0], 30);
	EXPECT_EQ(GetMelcoraPosition(), 1u);
}

// The ticks run 0, 1, -3, -2. Positions are therefore signed inside the player, though the getter
// returns them unsigned.
TEST_F(MelcoraSequencer, NegativeLoopStartReachesNotesBeforeTickZero)
{
	Song song;
	song.loop_start = -3;
	song.loop_end = 2;
	song.tracks[0].notes = {KeyNote(-2, 20, 1), KeyNote(1, 21, 1)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick(); // tick 0: the note at -2 is behind the cursor
	EXPECT_EQ(old_key[0], MLC_NO_VALUE);
	Tick(); // tick 1
	EXPECT_EQ(old_key[0], 21);
	EXPECT_EQ(GetMelcoraPosition(), 0xFFFFFFFDu); // -3 cut to 32 bits
	Tick();                                       // tick -3
	Tick();                                       // tick -2
	EXPECT_EQ(old_key[0], 20);
}

// With track volume 127 the scaled value equals Volume, so the first fade tick expects 98 * 8 -
// 2040 = -1256 and the fiftieth -2040. Reaching zero does not clear the fade flag. Setting a
// position does, and it also puts the volume back to 100.
TEST_F(MelcoraSequencer, FadeLowersTheVolumeByTwoATickDownToZero)
{
	Song song;
	song.tracks[0].notes = {Note{0, 48, 255, 127, MLC_NO_VALUE}, Placeholder()};
	// No notes ahead on this track, so its volume is never set again.
	song.tracks[1].notes = {Note{0, 60, 255, 127, MLC_NO_VALUE}};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick();
	ASSERT_EQ(Volume, 100);
	// Read after tick 0, when track 1 has started its last note. Its voice keeps this level
	// through the whole fade.
	const short untouched = Voice(1, 5, 0)->volume;

	SetMelcoraFadeout();
	for (int k = 1; k <= 50; ++k)
	{
		Tick();
		ASSERT_EQ(Volume, 100 - 2 * k) << "fade tick " << k;
		EXPECT_EQ(Voice(0, 4, 0)->volume, Factor(Volume * 8 - 2040)) << "fade tick " << k;
		EXPECT_EQ(Voice(1, 5, 0)->volume, untouched) << "fade tick " << k;
	}
	Tick(5);
	EXPECT_EQ(Volume, 0);
	EXPECT_TRUE(bFadeout);

	SetMelcoraPosition(3);
	EXPECT_EQ(Volume, 100);
	EXPECT_FALSE(bFadeout);
}

// Goes 3, 1, 0: the step of two must be cut at zero and not reach -1. A song without notes still
// ticks, and starting it keeps both the volume and a fade set beforehand.
TEST_F(MelcoraSequencer, FadeFromAnOddVolumeStopsAtZero)
{
	Song song;
	ASSERT_TRUE(Load(song));
	ASSERT_TRUE(ChangeMelcoraVolume(3));
	SetMelcoraFadeout();
	PlayMelcoraMusic();
	Tick();
	EXPECT_EQ(Volume, 1);
	Tick();
	EXPECT_EQ(Volume, 0);
}

// The second note, at tick 3, has moved track 0 to twin 1 before the stop. Stopping resets the
// twins, so the next note must start on twin 0 again.
TEST_F(MelcoraSequencer, StopReleasesVoicesAndPlayResumesAtTheSamePosition)
{
	Song song;
	song.tracks[0].notes = {KeyNote(0, 48, 50), KeyNote(3, 48, 50), KeyNote(6, 48, 50)};
	song.tracks[1].notes = {KeyNote(1, 30, 50)};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick(4);
	ASSERT_EQ(key_twin[0], 1);

	const unsigned long clock = headless::Clock();
	StopMelcoraMusic();
	// While music is on, a stop waits 100 on the headless clock.
	EXPECT_EQ(headless::Clock(), clock + 100);
	EXPECT_FALSE(Voice(0, 4, 1)->looping);
	EXPECT_FALSE(Voice(1, 2, 0)->looping);
	for (int t = 0; t < MLC_TRACK_COUNT; ++t)
	{
		EXPECT_EQ(old_key[t], MLC_NO_VALUE) << "track " << t;
		EXPECT_EQ(key_twin[t], 0) << "track " << t;
		EXPECT_EQ(key_on[t], 0) << "track " << t;
	}

	// No tick while stopped.
	headless::PullAudio(frames_per_tick * 3);
	EXPECT_EQ(GetMelcoraPosition(), 4u);

	PlayMelcoraMusic();
	Tick(2); // ticks 4, 5
	EXPECT_EQ(GetMelcoraPosition(), 6u);
	// The notes cut by the stop do not come back, although their 50 ticks are not over. The track
	// stays silent until its next note.
	EXPECT_EQ(old_key[0], MLC_NO_VALUE);
	Tick(); // tick 6: a fresh note on twin 0
	EXPECT_EQ(old_key[0], 48);
	EXPECT_EQ(key_twin[0], 0);
	EXPECT_EQ(key_on[0], 1);
	EXPECT_TRUE(Sounding(Voice(0, 4, 0)));
}

// played_at is compared only if a key is expected.
struct PositionCase
{
	unsigned int position;
	unsigned char first_key; // 255: none within the ticks run
	unsigned int played_at;
};

class MelcoraPosition : public MelcoraSequencer, public ::testing::WithParamInterface<PositionCase>
{
};

// From position 5 the notes at 0 and 4 are behind, so the first key is 42 at tick 7. A note
// exactly at the position still plays, as the case starting at 7 shows. Twelve ticks from 11 reach
// no further note.
TEST_P(MelcoraPosition, PlayingFromAPositionStartsAtTheFirstNoteAtOrAfterIt)
{
	const PositionCase c = GetParam();
	Song song;
	song.tracks[0].notes = {KeyNote(0, 40, 1), KeyNote(4, 41, 1), KeyNote(7, 42, 1), KeyNote(10, 43, 1)};
	ASSERT_TRUE(Load(song));
	SetMelcoraPosition(c.position);
	EXPECT_EQ(GetMelcoraPosition(), c.position);
	PlayMelcoraMusic();

	unsigned int played_at = 0;
	const unsigned char first_key = FirstKeyOfTrackZero(12, &played_at);
	EXPECT_EQ(first_key, c.first_key);
	if (c.first_key != MLC_NO_VALUE)
	{
		EXPECT_EQ(played_at, c.played_at);
	}
}

void PrintTo(const PositionCase &c, std::ostream *os)
{
	*os << "from" << c.position;
}

INSTANTIATE_TEST_SUITE_P(Positions, MelcoraPosition,
	::testing::Values(PositionCase{0, 40, 0}, PositionCase{1, 41, 4}, PositionCase{5, 42, 7}, PositionCase{7, 42, 7},
		PositionCase{11, MLC_NO_VALUE, 0},
		// Far beyond the loop end, not negative: the next tick wraps to the loop start.
		PositionCase{0x80000000u, 40, 0}));

// The song object's own pointer call moves the cursors and the position as
// the player's does, but leaves the volume and a running fade alone.
TEST_F(MelcoraSequencer, SetPlayPointerMovesOnlyTheCursorsAndThePosition)
{
	Song song;
	song.tracks[0].notes = {KeyNote(0, 40, 1), KeyNote(4, 41, 1), KeyNote(7, 42, 1), KeyNote(10, 43, 1)};
	ASSERT_TRUE(Load(song));
	ASSERT_TRUE(ChangeMelcoraVolume(50));

	// SetMelcoraPosition would have put the volume back to 100 here, so the 50 that stays tells
	// the two calls apart.
	mlc_data.SetPlayPointer(5);
	EXPECT_EQ(GetMelcoraPosition(), 5u);
	EXPECT_EQ(Volume, 50);
	EXPECT_FALSE(bFadeout);

	PlayMelcoraMusic();
	unsigned int played_at = 0;
	const unsigned char first_key = FirstKeyOfTrackZero(12, &played_at);
	EXPECT_EQ(first_key, 42);
	EXPECT_EQ(played_at, 7u);

	// Stopped first, so that no tick of the fade can change Volume between the two readings.
	StopMelcoraMusic();
	SetMelcoraFadeout();
	const int volume = Volume;
	mlc_data.SetPlayPointer(1);
	EXPECT_EQ(GetMelcoraPosition(), 1u);
	EXPECT_TRUE(bFadeout);
	EXPECT_EQ(Volume, volume);
}

// The order of calls of a song change and of its recall.
TEST_F(MelcoraSequencer, RecalledSongResumesAtTheRememberedTick)
{
	Song first;
	for (long long i = 0; i < 20; ++i)
		first.tracks[0].notes.push_back(KeyNote(i, static_cast<unsigned char>(40 + i), 1));
	Song second;
	second.tracks[1].notes = {KeyNote(0, 30, 1)};

	ASSERT_TRUE(Load(first));
	SetMelcoraPosition(0);
	PlayMelcoraMusic();
	Tick(7);

	// Read while the first song is still loaded, since both songs use the same player position.
	const unsigned int remembered = GetMelcoraPosition();
	ASSERT_EQ(remembered, 7u);
	StopMelcoraMusic();
	ASSERT_TRUE(Load(second));
	ASSERT_TRUE(ChangeMelcoraVolume(100));
	SetMelcoraPosition(0);
	PlayMelcoraMusic();
	Tick(3);

	StopMelcoraMusic();
	ASSERT_TRUE(Load(first));
	// The position is set after the load and before playing, so the first tick run is the
	// remembered one. It also resets the volume, which is why the volume call comes after it.
	SetMelcoraPosition(remembered);
	ASSERT_TRUE(ChangeMelcoraVolume(100));
	PlayMelcoraMusic();
	Tick();
	EXPECT_EQ(old_key[0], 47);
	EXPECT_EQ(GetMelcoraPosition(), 8u);
}

// A refused value must leave the last accepted one in place, so the expectation moves on only with
// accepted cases. The last case is the smallest int, written as a subtraction because 2147483648
// does not fit an int.
TEST_F(MelcoraSequencer, ChangeVolumeAcceptsOnlyZeroToOneHundred)
{
	struct Case
	{
		int volume;
		bool accepted;
	};
	const Case cases[] = {{101, false}, {-1, false}, {0, true}, {100, true}, {55, true}, {-2147483647 - 1, false}};
	int expected = Volume;
	for (const Case &c : cases)
	{
		EXPECT_EQ(ChangeMelcoraVolume(c.volume), c.accepted) << c.volume;
		if (c.accepted)
			expected = c.volume;
		EXPECT_EQ(Volume, expected) << c.volume;
	}
}

// The drum index selects both track 8 + drum and slot kFirstDrumSlot + drum.
struct DrumCase
{
	int drum;
	unsigned char key;
	unsigned char pan;
};

class MelcoraDrum : public MelcoraSequencer, public ::testing::WithParamInterface<DrumCase>
{
};

// The frequency is key * 800 + 100, so key 0 still gives 100 and key 10 gives 8100. The other
// slots must stay idle, which shows that the track and not its instrument number picks the sound.
TEST_P(MelcoraDrum, DrumTrackPlaysItsOwnSlotOnceAtTheKeysFrequency)
{
	const DrumCase c = GetParam();
	Song song;
	song.tracks[8 + c.drum].instrument = 77; // not used by drums
	song.tracks[8 + c.drum].notes = {Note{0, c.key, 0, 200, c.pan}, Placeholder()};
	ASSERT_TRUE(LoadAndPlay(song));
	Tick();

	for (int d = 0; d < kSynthesisedDrums; ++d)
	{
		const Mixer_Sound *slot = Slot(kFirstDrumSlot + d);
		if (d != c.drum)
		{
			EXPECT_FALSE(slot->playing) << "slot " << kFirstDrumSlot + d;
			continue;
		}
		EXPECT_TRUE(slot->playing);
		EXPECT_FALSE(slot->looping);
		EXPECT_EQ(slot->step, StepFor(c.key * 800 + 100));
		EXPECT_EQ(slot->volume, Factor(-784));
		ExpectPan(slot, PanCentibels(c.pan));
	}
}

void PrintTo(const DrumCase &c, std::ostream *os)
{
	*os << "drum" << c.drum << "_key" << int(c.key) << "_pan" << int(c.pan);
}

INSTANTIATE_TEST_SUITE_P(Drums, MelcoraDrum,
	::testing::Values(DrumCase{0, 0, 6}, DrumCase{1, 10, 0}, DrumCase{2, 20, 12}, DrumCase{3, 33, 3}, DrumCase{4, 55, 9},
		DrumCase{5, 100, 6}));

// Three fade ticks take Volume from 100 to 94, and 254 * 94 / 127 = 188 gives 188 * 8 - 2040 =
// -536 for slot 150. Track 9 has nothing after its first note, so slot 151 must keep the level it
// had before the first tick.
TEST_F(MelcoraSequencer, DrumVolumeFollowsOnlyWhileNotesAreAhead)
{
	Song song;
	song.tracks[8].notes = {Note{0, 12, 0, 254, MLC_NO_VALUE}, Placeholder()};
	song.tracks[9].notes = {Note{0, 12, 0, 254, MLC_NO_VALUE}};
	ASSERT_TRUE(LoadAndPlay(song));
	const short untouched = Slot(151)->volume;

	SetMelcoraFadeout();
	Tick(3);
	EXPECT_EQ(Volume, 94);
	EXPECT_EQ(Slot(150)->volume, Factor((254 * 94 / 127) * 8 - 2040));
	EXPECT_EQ(Slot(151)->volume, untouched);
}

// Each tick pulls the same amount of sound, so a restart at tick 1 ends at the same position as
// the hit at tick 0. The sample must outlast the ticks that follow for the final check to hold.
TEST_F(MelcoraSequencer, DrumHitWhilePlayingRestartsFromTheStart)
{
	Song song;
	song.tracks[8].notes = {KeyNote(0, 12, 0), KeyNote(1, 12, 0), KeyNote(3, MLC_NO_VALUE, 0)};
	ASSERT_TRUE(LoadAndPlay(song));

	Tick();
	const size_t after_hit = Slot(150)->position;
	ASSERT_GT(after_hit, 0u);
	Tick();
	EXPECT_EQ(Slot(150)->position, after_hit);
	Tick(2); // tick 3: a note without a key does not restart
	EXPECT_GT(Slot(150)->position, after_hit);
	EXPECT_TRUE(Slot(150)->playing);
}

struct SilenceCase
{
	int track;
	bool silent;
};

class MelcoraDrumSlots : public MelcoraSequencer, public ::testing::WithParamInterface<SilenceCase>
{
};

// Track 13 is the last drum with a sound and serves as the control: the same five loud, centred
// hits are audible there and silent on 14 and 15.
TEST_P(MelcoraDrumSlots, LastTwoDrumTracksHaveNoSound)
{
	const SilenceCase c = GetParam();
	Song song;
	for (long long i = 0; i < 5; ++i)
		song.tracks[c.track].notes.push_back(Note{i, 20, 0, 254, 6});
	ASSERT_TRUE(LoadAndPlay(song));

	// Stays true only if every one of the five ticks gave silent output.
	bool silent = true;
	for (int i = 0; i < 5; ++i)
	{
		Tick();
		silent = silent && LastOutputSilent();
	}
	EXPECT_EQ(silent, c.silent);
	// Shows that the sequencer was running, so the silence does not come from a stopped player.
	EXPECT_EQ(GetMelcoraPosition(), 5u);
}

void PrintTo(const SilenceCase &c, std::ostream *os)
{
	*os << "track" << c.track;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MelcoraDrumSlots,
	::testing::Values(SilenceCase{13, false}, SilenceCase{14, true}, SilenceCase{15, true}));

} // namespace
