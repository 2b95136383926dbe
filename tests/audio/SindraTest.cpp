// The synthesiser on its own: the wave tables and the shared generator, the
// envelope, the three oscillators, and the parameter table's records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MyRandom.h"
#include "Sindra.h"
#include "GenericLoad.h"
#include "SindraRuns.h"

namespace
{

using Samples = std::vector<unsigned char>;

Samples Synthesise(const SINDRAPARAMETER &record)
{
	Samples out(static_cast<size_t>(record.sample_count), 0xAA);
	EXPECT_TRUE(MakeTamskWaveData(&record, out.data()));
	return out;
}

// A square carrier standing still on its top (c = 64 with amplitude 64),
// no pitch bend, volume factor 1, and an envelope of 64 everywhere: every
// sample is 128 + 64. Amplitudes and envelope values of 64 lie outside what
// the table uses; here they make sample - 128 equal what is being measured.
SINDRAPARAMETER Probe(int sample_count)
{
	SINDRAPARAMETER r = {};
	r.enabled = 1;
	r.sample_count = sample_count;
	r.carrier = {SINDRA_SQUARE, 0, 64, 0};
	r.pitch_modulator = {SINDRA_SINE, 0, 0, 0};
	r.volume_modulator = {SINDRA_SINE, 0, 0, 0};
	r.envelope_start = 64;
	r.envelope_x1 = 64;
	r.envelope_y1 = 64;
	r.envelope_x2 = 128;
	r.envelope_y2 = 64;
	r.envelope_x3 = 255;
	r.envelope_y3 = 64;
	return r;
}

// The envelope as the probe's carrier reveals it: with 256 samples, sample
// j - 128 is envelope position j.
std::vector<int> Envelope(SINDRAPARAMETER r)
{
	const SINDRAPARAMETER probe = Probe(256);
	r.sample_count = 256;
	r.carrier = probe.carrier;
	r.pitch_modulator = probe.pitch_modulator;
	r.volume_modulator = probe.volume_modulator;

	std::vector<int> envelope;
	for (unsigned char sample : Synthesise(r))
		envelope.push_back(sample - 128);
	return envelope;
}

SINDRAPARAMETER WithEnvelope(int start, int x1, int y1, int x2, int y2, int x3, int y3)
{
	SINDRAPARAMETER r = Probe(256);
	r.envelope_start = start;
	r.envelope_x1 = x1;
	r.envelope_y1 = y1;
	r.envelope_x2 = x2;
	r.envelope_y2 = y2;
	r.envelope_x3 = x3;
	r.envelope_y3 = y3;
	return r;
}

// The generator written out independently of the game's unit.
struct Lcg
{
	uint64_t next;
	int Draw()
	{
		next = next * 214013 + 2531011;
		return static_cast<int>((next >> 16) & 0x7FFF);
	}
};

// The next draw of the game's generator, as a fingerprint of its state,
// compared with the draw that follows seed 0 and 256 draws.
void ExpectGeneratorAfterNoiseRow()
{
	Lcg reference = {0};
	for (int i = 0; i < 256; ++i)
		reference.Draw();
	EXPECT_EQ(msvc_rand(), reference.Draw());
	EXPECT_EQ(msvc_rand(), reference.Draw());
}

// ---------------------------------------------------------------------------
// Wave tables

struct WavePoint
{
	int row;
	int index;
	int value;
};

TEST(SindraWaveTables, RowsHoldTheirShapes)
{
	const WavePoint points[] = {
		// Sine: 64 x sin truncated toward zero, with 6.283184 for two pi.
		{SINDRA_SINE, 0, 0}, {SINDRA_SINE, 1, 1}, {SINDRA_SINE, 2, 3}, {SINDRA_SINE, 3, 4},
		{SINDRA_SINE, 4, 6}, {SINDRA_SINE, 5, 7}, {SINDRA_SINE, 6, 9}, {SINDRA_SINE, 7, 10},
		{SINDRA_SINE, 56, 62}, {SINDRA_SINE, 57, 63}, {SINDRA_SINE, 64, 63}, {SINDRA_SINE, 128, 0},
		{SINDRA_SINE, 129, -1}, {SINDRA_SINE, 192, -63}, {SINDRA_SINE, 255, -1},
		// Triangle: 0 -> 64 -> 0 -> -64 -> -1.
		{SINDRA_TRIANGLE, 0, 0}, {SINDRA_TRIANGLE, 63, 63}, {SINDRA_TRIANGLE, 64, 64},
		{SINDRA_TRIANGLE, 65, 63}, {SINDRA_TRIANGLE, 128, 0}, {SINDRA_TRIANGLE, 191, -63},
		{SINDRA_TRIANGLE, 192, -64}, {SINDRA_TRIANGLE, 193, -63}, {SINDRA_TRIANGLE, 255, -1},
		// Saw up: each value twice, -64 ... 63.
		{SINDRA_SAW_UP, 0, -64}, {SINDRA_SAW_UP, 1, -64}, {SINDRA_SAW_UP, 2, -63},
		{SINDRA_SAW_UP, 128, 0}, {SINDRA_SAW_UP, 254, 63}, {SINDRA_SAW_UP, 255, 63},
		// Saw down: 64 ... -63.
		{SINDRA_SAW_DOWN, 0, 64}, {SINDRA_SAW_DOWN, 1, 64}, {SINDRA_SAW_DOWN, 2, 63},
		{SINDRA_SAW_DOWN, 128, 0}, {SINDRA_SAW_DOWN, 255, -63},
		// Square: the top for the first half.
		{SINDRA_SQUARE, 0, 64}, {SINDRA_SQUARE, 127, 64}, {SINDRA_SQUARE, 128, -64},
		{SINDRA_SQUARE, 255, -64}};

	MakeWaveTables();
	for (const WavePoint &p : points)
		EXPECT_EQ(gWaveModelTable[p.row][p.index], p.value) << "row " << p.row << ", index " << p.index;
}

TEST(SindraWaveTables, SineReachesItsTopFirstAtIndex57)
{
	MakeWaveTables();
	const signed char *sine = gWaveModelTable[SINDRA_SINE];
	EXPECT_EQ(std::find(sine, sine + 256, 63) - sine, 57);
	EXPECT_EQ(*std::max_element(sine, sine + 256), 63);
	EXPECT_EQ(*std::min_element(sine, sine + 256), -63);
}

TEST(SindraWaveTables, NoiseRowIsHalvedLowBytesOfSeedZero)
{
	// Draws made before must not matter: the row starts from seed 0.
	msvc_srand(12345);
	msvc_rand();

	MakeWaveTables();

	Lcg reference = {0};
	for (int i = 0; i < 256; ++i)
	{
		const int low_byte = static_cast<signed char>(reference.Draw() & 0xFF);
		// Halving truncates toward zero: -1 becomes 0, -127 becomes -63.
		const int expected = low_byte / 2;
		ASSERT_EQ(gWaveModelTable[SINDRA_NOISE][i], expected) << "index " << i;
	}
	ExpectGeneratorAfterNoiseRow();
}

TEST(SindraWaveTables, NoiseRowSpansItsRange)
{
	MakeWaveTables();
	const signed char *noise = gWaveModelTable[SINDRA_NOISE];
	EXPECT_GE(*std::min_element(noise, noise + 256), -64);
	EXPECT_LE(*std::max_element(noise, noise + 256), 63);
	// A row of one value (a missing reseed inside the loop, say) is no noise.
	EXPECT_GT(std::count_if(noise, noise + 256, [](signed char v) { return v < -32; }), 16);
	EXPECT_GT(std::count_if(noise, noise + 256, [](signed char v) { return v > 32; }), 16);
}

TEST(SindraWaveTables, EveryRecordLeavesTheGeneratorInTheSameState)
{
	for (int k : {0, 95, 108, 138})
	{
		SCOPED_TRACE("record " + std::to_string(k));
		msvc_srand(static_cast<unsigned int>(1000 + k));
		Synthesise(gSnpTable[k]);
		ExpectGeneratorAfterNoiseRow();
	}
}

TEST(SindraWaveTables, SynthesisRebuildsTablesFirst)
{
	MakeWaveTables();
	gWaveModelTable[SINDRA_SQUARE][0] = 0;

	const Samples out = Synthesise(Probe(16));

	EXPECT_EQ(out[0], 128 + 64);
	EXPECT_EQ(gWaveModelTable[SINDRA_SQUARE][0], 64);
}

// ---------------------------------------------------------------------------
// Envelope

struct EnvelopeCase
{
	const char *name;
	SINDRAPARAMETER record;
	std::vector<std::pair<int, int>> points; // position, value
};

TEST(SindraEnvelope, SegmentsAndTheirBreakpoints)
{
	const EnvelopeCase cases[] = {
		{"four segments in order",
			WithEnvelope(0, 64, 63, 128, 32, 192, 16),
			{{0, 0}, {1, 0}, {2, 1}, {63, 62}, {64, 63}, {65, 62}, {127, 32}, {128, 32}, {191, 16}, {192, 16}, {255, 0}}},
		{"a first breakpoint at 0 starts at y1, not at the start value",
			WithEnvelope(50, 0, 40, 128, 40, 200, 40),
			{{0, 40}, {127, 40}, {128, 40}, {199, 40}, {200, 40}}},
		{"a skipped third segment: the fall starts at y3 and spans 256 - x3",
			WithEnvelope(63, 64, 63, 200, 32, 100, 20),
			{{63, 63}, {64, 63}, {199, 32}, {200, 20}, {255, 12}}},
		{"the last segment falls to 0 at 256",
			WithEnvelope(63, 64, 63, 96, 63, 128, 63),
			{{127, 63}, {128, 63}, {192, 31}, {255, 0}}},
		{"a rise by a fraction of a unit a position",
			WithEnvelope(0, 200, 63, 210, 63, 220, 63),
			{{3, 0}, {4, 1}, {199, 62}, {200, 63}}},
	};

	for (const EnvelopeCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::vector<int> envelope = Envelope(c.record);
		for (const auto &point : c.points)
			EXPECT_EQ(envelope[point.first], point.second) << "position " << point.first;
	}
}

// Record 108's second breakpoint lies before its first: the second segment
// is skipped and the third starts at y2 = 63 at position 119, falling by
// 63 / (255 - 117) a position.
TEST(SindraEnvelope, SkippedSecondSegmentOfRecord108)
{
	const std::vector<int> envelope = Envelope(gSnpTable[108]);

	for (int i = 0; i < 119; ++i)
		ASSERT_EQ(envelope[i], 0) << "position " << i;
	const std::pair<int, int> points[] = {{119, 63}, {120, 62}, {150, 48}, {200, 26}, {254, 1}, {255, 0}};
	for (const auto &point : points)
		EXPECT_EQ(envelope[point.first], point.second) << "position " << point.first;
}

// Sample j reads envelope position j x 256 / n, truncated.
TEST(SindraEnvelope, SpreadsOverTheWholeSound)
{
	SINDRAPARAMETER shape = WithEnvelope(0, 64, 63, 128, 20, 192, 40);
	const std::vector<int> envelope = Envelope(shape);

	for (int n : {400, 1000, 777})
	{
		SCOPED_TRACE("n = " + std::to_string(n));
		shape.sample_count = n;
		const Samples out = Synthesise(shape);
		for (int j = 0; j < n; ++j)
			ASSERT_EQ(out[j] - 128, envelope[j * 256 / n]) << "sample " << j;
	}
}

// ---------------------------------------------------------------------------
// Oscillators

struct SampleCheck
{
	int index;
	int value;
};

struct OscillatorCase
{
	const char *name;
	SINDRAPARAMETER record;
	std::vector<SampleCheck> samples;
};

SINDRAPARAMETER WithCarrier(int sample_count, SINDRAOSCILLATOR carrier)
{
	SINDRAPARAMETER r = Probe(sample_count);
	r.carrier = carrier;
	return r;
}

SINDRAPARAMETER WithVolume(SINDRAOSCILLATOR volume)
{
	SINDRAPARAMETER r = Probe(1024);
	r.volume_modulator = volume;
	return r;
}

TEST(SindraOscillators, CarrierAndVolume)
{
	const OscillatorCase cases[] = {
		{"4 cycles over 1024 samples: a period of 256",
			WithCarrier(1024, {SINDRA_SQUARE, 4, 64, 0}),
			{{0, 192}, {127, 192}, {128, 64}, {255, 64}, {256, 192}, {1023, 64}}},
		{"the phase is where the wave starts",
			WithCarrier(1024, {SINDRA_SQUARE, 4, 64, 128}),
			{{0, 64}, {127, 64}, {128, 192}}},
		{"no cycles: the carrier stands at its phase",
			WithCarrier(1024, {SINDRA_SINE, 0, 64, 64}),
			{{0, 128 + 63}, {1023, 128 + 63}}},
		{"the carrier's amplitude scales on 64, truncating toward zero",
			WithCarrier(256, {SINDRA_SINE, 0, 33, 192}),
			{{0, 128 - 32}}},
		{"the volume factor's product truncates toward zero",
			[] {
				SINDRAPARAMETER r = WithCarrier(256, {SINDRA_SINE, 0, 64, 192}); // c = -63
				r.volume_modulator = {SINDRA_SQUARE, 0, 32, 0};                  // volume factor 96
				return r;
			}(),
			{{0, 128 - 94}}},
		{"the envelope's product truncates toward zero",
			[] {
				SINDRAPARAMETER r = WithCarrier(256, {SINDRA_SINE, 0, 64, 192});
				r.envelope_start = r.envelope_y1 = r.envelope_y2 = r.envelope_y3 = 63;
				return r;
			}(),
			{{0, 128 - 62}}},
		{"samples keep only their low 8 bits",
			[] {
				SINDRAPARAMETER r = WithCarrier(256, {SINDRA_SQUARE, 0, 100, 0});
				r.volume_modulator = {SINDRA_SQUARE, 0, 63, 0}; // volume factor 127
				return r;
			}(),
			{{0, (127 * 100 / 64 + 128) & 0xFF}}},
		{"the volume wave swings the factor around 64",
			WithVolume({SINDRA_SQUARE, 2, 32, 0}),
			{{0, 128 + 96}, {255, 128 + 96}, {256, 128 + 32}, {511, 128 + 32}, {512, 128 + 96}}},
		{"the volume factor at the wave's bottom",
			WithVolume({SINDRA_SQUARE, 0, 63, 128}),
			{{0, 128 + 1}}},
	};

	for (const OscillatorCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		const Samples out = Synthesise(c.record);
		for (const SampleCheck &check : c.samples)
			EXPECT_EQ(out[check.index], check.value) << "sample " << check.index;
	}
}

// Where a square carrier of period 256 first turns to its bottom half shows
// the carrier's speed: its phase crosses 128 there.
int FirstLowSample(const Samples &out)
{
	return static_cast<int>(std::find_if(out.begin(), out.end(), [](unsigned char s) { return s < 128; }) - out.begin());
}

struct PitchCase
{
	const char *name;
	double carrier_cycles; // over 1024 samples
	SINDRAOSCILLATOR pitch;
	int first_low_sample;
};

TEST(SindraOscillators, PitchBendsTheCarrierSpeed)
{
	// With an increment of 1 the carrier crosses 128 at sample 128.
	const PitchCase cases[] = {
		{"no bend", 4, {SINDRA_SINE, 0, 0, 0}, 128},
		{"a top of 64 at full amplitude runs three times as fast", 4, {SINDRA_SQUARE, 0, 64, 0}, 43},
		{"a top of 64 at half amplitude runs twice as fast", 4, {SINDRA_SQUARE, 0, 32, 0}, 64},
		{"a bottom of -64 at full amplitude runs at half speed", 4, {SINDRA_SQUARE, 0, 64, 128}, 256},
		{"a bottom of -64 at half amplitude runs at three quarters", 4, {SINDRA_SQUARE, 0, 32, 128}, 171},
		{"the bend scales a slower carrier too", 1, {SINDRA_SQUARE, 0, 64, 0}, 171},
		{"the pitch wave moves on its own increment", 4, {SINDRA_SQUARE, 16, 64, 128}, 96},
	};

	for (const PitchCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		SINDRAPARAMETER r = WithCarrier(1024, {SINDRA_SQUARE, c.carrier_cycles, 64, 0});
		r.pitch_modulator = c.pitch;
		EXPECT_EQ(FirstLowSample(Synthesise(r)), c.first_low_sample);
	}
}

// Whatever the envelope and the modulators, a silent carrier makes silence.
TEST(SindraOscillators, CarrierAmplitudeZeroIsSilentForEveryRecord)
{
	for (int k = 0; k < SINDRA_RECORD_COUNT; ++k)
	{
		SINDRAPARAMETER r = gSnpTable[k];
		r.carrier.amplitude = 0;
		const Samples out = Synthesise(r);
		ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char s) { return s == 128; })) << "record " << k;
	}
}

TEST(SindraOscillators, WritesExactlySampleCount)
{
	const SINDRAPARAMETER &record = gSnpTable[1];
	Samples out(static_cast<size_t>(record.sample_count) + 16, 0xAA);
	ASSERT_TRUE(MakeTamskWaveData(&record, out.data()));
	for (size_t i = static_cast<size_t>(record.sample_count); i < out.size(); ++i)
		EXPECT_EQ(out[i], 0xAA) << "byte " << i;
}

// ---------------------------------------------------------------------------
// The parameter table

void ExpectOscillatorInRange(const SINDRAOSCILLATOR &o, const char *which)
{
	SCOPED_TRACE(which);
	EXPECT_GE(o.waveform, 0);
	EXPECT_LE(o.waveform, 5);
	EXPECT_GE(o.amplitude, 0);
	EXPECT_LE(o.amplitude, 63);
	EXPECT_GE(o.phase, 0);
	EXPECT_LE(o.phase, 250);
	EXPECT_GE(o.cycles, 0.0);
	EXPECT_LE(o.cycles, 2000.0);
}

TEST(SindraTable, EveryRecordWithinTheFormatsRanges)
{
	for (int k = 0; k < SINDRA_RECORD_COUNT; ++k)
	{
		SCOPED_TRACE("record " + std::to_string(k));
		const SINDRAPARAMETER &r = gSnpTable[k];
		EXPECT_EQ(r.enabled, 1);
		EXPECT_GE(r.sample_count, 400);
		EXPECT_LE(r.sample_count, 62050);
		ExpectOscillatorInRange(r.carrier, "carrier");
		ExpectOscillatorInRange(r.pitch_modulator, "pitch");
		ExpectOscillatorInRange(r.volume_modulator, "volume");
		for (int value : {r.envelope_start, r.envelope_y1, r.envelope_y2, r.envelope_y3})
		{
			EXPECT_GE(value, 0);
			EXPECT_LE(value, 63);
		}
		for (int position : {r.envelope_x1, r.envelope_x2, r.envelope_x3})
		{
			EXPECT_GE(position, 0);
			EXPECT_LE(position, 255);
		}
	}
}

struct FixedRow
{
	int record;
	int sample_count;
	SINDRAOSCILLATOR carrier, pitch, volume;
	int envelope[7];
};

bool SameOscillator(const SINDRAOSCILLATOR &a, const SINDRAOSCILLATOR &b)
{
	return a.waveform == b.waveform && a.cycles == b.cycles && a.amplitude == b.amplitude && a.phase == b.phase;
}

// Five records whose exact values the sounds depend on: 0 and 1 make sound
// 32, 95 and 96 the first drum (sound 150), and 108's second envelope
// breakpoint lies before its first, so its second segment is skipped.
TEST(SindraTable, KeyRecordsHoldTheirValues)
{
	const FixedRow rows[] = {
		{0, 5000, {5, 10, 32, 0}, {4, 4, 32, 0}, {0, 0, 63, 0}, {63, 6, 63, 45, 8, 119, 46}},
		{1, 1000, {0, 4, 32, 0}, {3, 1, 63, 0}, {0, 0, 63, 0}, {63, 64, 63, 128, 63, 255, 63}},
		{95, 5000, {0, 16, 63, 0}, {3, 1, 32, 0}, {0, 0, 32, 0}, {63, 64, 63, 166, 35, 255, 0}},
		{96, 1000, {5, 1, 16, 0}, {0, 1, 32, 0}, {0, 0, 32, 0}, {63, 64, 63, 91, 28, 255, 0}},
		{108, 4000, {5, 21, 32, 0}, {5, 1, 17, 197}, {0, 0, 32, 0}, {0, 119, 0, 117, 63, 255, 0}},
	};

	for (const FixedRow &row : rows)
	{
		SCOPED_TRACE("record " + std::to_string(row.record));
		const SINDRAPARAMETER &r = gSnpTable[row.record];
		EXPECT_EQ(r.sample_count, row.sample_count);
		EXPECT_TRUE(SameOscillator(r.carrier, row.carrier));
		EXPECT_TRUE(SameOscillator(r.pitch_modulator, row.pitch));
		EXPECT_TRUE(SameOscillator(r.volume_modulator, row.volume));
		const int envelope[7] = {r.envelope_start, r.envelope_x1, r.envelope_y1, r.envelope_x2,
			r.envelope_y2, r.envelope_x3, r.envelope_y3};
		for (int i = 0; i < 7; ++i)
			EXPECT_EQ(envelope[i], row.envelope[i]) << "envelope field " << i;
	}
}

// Each run mixed the way start-up mixes it: summed around 128 and clamped.
struct Levels
{
	size_t length = 0;
	int peak = 0;       // largest |sample - 128|
	size_t clamped = 0; // samples at 0 or 255
};

Levels MixRun(const sindra_runs::Run &run)
{
	Levels levels;
	for (int i = 0; i < run.count; ++i)
		levels.length = std::max(levels.length, static_cast<size_t>(gSnpTable[run.first + i].sample_count));

	Samples mix(levels.length, 128);
	for (int i = 0; i < run.count; ++i)
	{
		const Samples work = Synthesise(gSnpTable[run.first + i]);
		for (size_t j = 0; j < work.size(); ++j)
			mix[j] = static_cast<unsigned char>(std::clamp(mix[j] + work[j] - 128, 0, 255));
	}

	for (unsigned char s : mix)
	{
		levels.peak = std::max(levels.peak, std::abs(s - 128));
		if (s == 0 || s == 255)
			++levels.clamped;
	}
	return levels;
}

// The loader's own table against the runs written out here from the list of
// start-up sounds: a wrong slot, first record or count in either shows.
TEST(SindraTable, LoaderMakesEverySlotFromTheListedRecords)
{
	ASSERT_EQ(std::size(sindra_runs::kRuns), static_cast<size_t>(SOUND_RECIPE_COUNT));
	for (size_t i = 0; i < std::size(sindra_runs::kRuns); ++i)
	{
		SCOPED_TRACE("call " + std::to_string(i + 1));
		EXPECT_EQ(gSoundRecipes[i].slot, sindra_runs::kRuns[i].slot);
		EXPECT_EQ(gSoundRecipes[i].first, sindra_runs::kRuns[i].first);
		EXPECT_EQ(gSoundRecipes[i].count, sindra_runs::kRuns[i].count);
	}
}

TEST(SindraTable, EveryRunMakesAnAudibleUnclippedEffect)
{
	for (const sindra_runs::Run &run : sindra_runs::kRuns)
	{
		SCOPED_TRACE("slot " + std::to_string(run.slot) + " (" + run.name + ")");
		const Levels levels = MixRun(run);
		if (run.slot == sindra_runs::kSilentSlot)
		{
			EXPECT_EQ(levels.peak, 0);
			continue;
		}
		// A tenth of full scale at least: quieter effects vanish under music.
		EXPECT_GE(levels.peak, 12);
		EXPECT_LT(levels.clamped * 100, levels.length);
	}
}

// The hums loop for as long as a stage wants them: their level must hold up
// to the last sample, or every pass would fade out and jump back in.
TEST(SindraTable, LoopedHumsHoldTheirLevelToTheEnd)
{
	for (int slot : {40, 41, 58})
	{
		SCOPED_TRACE("slot " + std::to_string(slot));
		const sindra_runs::Run *run = std::find_if(std::begin(sindra_runs::kRuns), std::end(sindra_runs::kRuns),
			[slot](const sindra_runs::Run &r) { return r.slot == slot; });
		ASSERT_NE(run, std::end(sindra_runs::kRuns));
		for (int i = 0; i < run->count; ++i)
		{
			const std::vector<int> envelope = Envelope(gSnpTable[run->first + i]);
			EXPECT_EQ(*std::min_element(envelope.begin(), envelope.end()), 63) << "record " << run->first + i;
		}
	}
}

} // namespace
