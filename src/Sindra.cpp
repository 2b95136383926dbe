#include "Sindra.h"

#include <cmath>

#include "MyRandom.h"

signed char gWaveModelTable[6][256];

void MakeWaveTables()
{
	// 6.283184 is a little less than two pi, so the sine row is 0 at 128.
	gWaveModelTable[SINDRA_SINE][0] = 0;
	for (int i = 1; i < 256; ++i)
		gWaveModelTable[SINDRA_SINE][i] = static_cast<signed char>(64.0 * sin(i * 6.283184 / 256.0));

	for (int i = 0; i < 256; ++i)
	{
		int triangle;
		if (i <= 64)
			triangle = i;
		else if (i <= 192)
			triangle = 128 - i;
		else
			triangle = i - 256;

		gWaveModelTable[SINDRA_TRIANGLE][i] = static_cast<signed char>(triangle);
		gWaveModelTable[SINDRA_SAW_UP][i] = static_cast<signed char>(i / 2 - 64);
		gWaveModelTable[SINDRA_SAW_DOWN][i] = static_cast<signed char>(64 - i / 2);
		gWaveModelTable[SINDRA_SQUARE][i] = static_cast<signed char>(i < 128 ? 64 : -64);
	}

	// Reseeding the game's one generator here means that, whatever was drawn
	// before, the random sequence after any synthesised sound is the same.
	msvc_srand(0);
	for (int i = 0; i < 256; ++i)
	{
		const signed char draw = static_cast<signed char>(msvc_rand() & 0xFF);
		gWaveModelTable[SINDRA_NOISE][i] = static_cast<signed char>(draw / 2);
	}
}

namespace
{

constexpr int ENVELOPE_LENGTH = 256;

// Fills positions [from, to) with a line from `start` by `step` per position.
// Writes stop at the table's end, whatever the record's positions say.
void FillEnvelopeSegment(signed char *envelope, int from, int to, double start, double step)
{
	double value = start;
	for (int i = from; i < to && i < ENVELOPE_LENGTH; ++i)
	{
		envelope[i] = static_cast<signed char>(static_cast<int>(value));
		value += step;
	}
}

// Segments follow one another from position 0, so every position is filled.
// A breakpoint that does not lie beyond what is already filled skips its
// segment, and the next segment still starts from its own start value.
void BuildEnvelope(const SINDRAPARAMETER &record, signed char *envelope)
{
	int filled = 0;

	if (record.envelope_x1 > 0)
	{
		FillEnvelopeSegment(envelope, 0, record.envelope_x1, record.envelope_start,
			static_cast<double>(record.envelope_y1 - record.envelope_start) / record.envelope_x1);
		filled = record.envelope_x1;
	}

	if (record.envelope_x2 > filled)
	{
		FillEnvelopeSegment(envelope, filled, record.envelope_x2, record.envelope_y1,
			static_cast<double>(record.envelope_y2 - record.envelope_y1) / (record.envelope_x2 - record.envelope_x1));
		filled = record.envelope_x2;
	}

	if (record.envelope_x3 > filled)
	{
		FillEnvelopeSegment(envelope, filled, record.envelope_x3, record.envelope_y2,
			static_cast<double>(record.envelope_y3 - record.envelope_y2) / (record.envelope_x3 - record.envelope_x2));
		filled = record.envelope_x3;
	}

	if (filled < ENVELOPE_LENGTH)
		FillEnvelopeSegment(envelope, filled, ENVELOPE_LENGTH, record.envelope_y3,
			-static_cast<double>(record.envelope_y3) / (ENVELOPE_LENGTH - record.envelope_x3));
}

double PhaseIncrement(const SINDRAOSCILLATOR &oscillator, int sample_count)
{
	if (oscillator.cycles == 0)
		return 0.0;

	return 256.0 / (sample_count / oscillator.cycles);
}

int WaveAt(const SINDRAOSCILLATOR &oscillator, double phase)
{
	return gWaveModelTable[oscillator.waveform][static_cast<int>(phase) & 0xFF];
}

} // namespace

bool MakeTamskWaveData(const SINDRAPARAMETER *record, unsigned char *out)
{
	MakeWaveTables();
	SynthesiseFromWaveTables(record, out);
	return true;
}

void SynthesiseFromWaveTables(const SINDRAPARAMETER *record, unsigned char *out)
{
	signed char envelope[ENVELOPE_LENGTH];
	BuildEnvelope(*record, envelope);

	const int sample_count = record->sample_count;
	const SINDRAOSCILLATOR &carrier = record->carrier;
	const SINDRAOSCILLATOR &pitch = record->pitch_modulator;
	const SINDRAOSCILLATOR &volume = record->volume_modulator;

	const double carrier_increment = PhaseIncrement(carrier, sample_count);
	const double pitch_increment = PhaseIncrement(pitch, sample_count);
	const double volume_increment = PhaseIncrement(volume, sample_count);

	double carrier_phase = carrier.phase;
	double pitch_phase = pitch.phase;
	double volume_phase = volume.phase;

	for (int j = 0; j < sample_count; ++j)
	{
		const int v = WaveAt(volume, volume_phase) * volume.amplitude / 64 + 64;
		const int c = WaveAt(carrier, carrier_phase) * carrier.amplitude / 64;
		const int x = v * c / 64;
		const int y = x * envelope[static_cast<int>(j * 256.0 / sample_count)] / 64;
		out[j] = static_cast<unsigned char>(y + 128);

		// The pitch wave at its top runs the carrier up to three times as fast,
		// at its bottom down to half speed.
		const int p = WaveAt(pitch, pitch_phase);
		if (p >= 0)
			carrier_phase += p * 2 * carrier_increment * pitch.amplitude / 64 / 64 + carrier_increment;
		else
			carrier_phase += carrier_increment - (-p) * (carrier_increment / 2) * pitch.amplitude / 64 / 64;

		pitch_phase += pitch_increment;
		volume_phase += volume_increment;
	}
}

namespace
{

// Shorthands that keep the table one record a line.
enum
{
	SIN = SINDRA_SINE,
	TRI = SINDRA_TRIANGLE,
	SUP = SINDRA_SAW_UP,
	SDN = SINDRA_SAW_DOWN,
	SQR = SINDRA_SQUARE,
	NOI = SINDRA_NOISE
};

} // namespace

// Columns: enabled, sample_count, carrier, pitch_modulator, volume_modulator
// (each waveform, cycles, amplitude, phase), then the envelope: start, x1, y1,
// x2, y2, x3, y3. At 22050 Hz a carrier of `cycles` periods over n samples
// sounds at cycles x 22050 / n Hz. A still oscillator at sine phase 0 is 0:
// no pitch bend, volume factor 1. A square pitch wave steps between two notes
// (amplitude 8 gives a fourth, 12 about a fifth); a second breakpoint before
// the first restarts the envelope at y2, which strikes the second note anew.
const SINDRAPARAMETER gSnpTable[SINDRA_RECORD_COUNT] = {
	// Sound 32, the standard shot: a crack of noise over a falling thump.
	{1, 5000, {NOI, 10, 32, 0}, {SQR, 4, 32, 0}, {SIN, 0, 63, 0}, 63, 6, 63, 45, 8, 119, 46},   // 0
	{1, 1000, {SIN, 4, 32, 0}, {SDN, 1, 63, 0}, {SIN, 0, 63, 0}, 63, 64, 63, 128, 63, 255, 63}, // 1
	// Sound 33, the wave shot and enemy pellets: a falling laser "pew".
	{1, 3000, {SQR, 122, 24, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 64, 30, 160, 8}, // 2
	{1, 3000, {TRI, 61, 28, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 64, 24, 140, 6},  // 3
	// Sound 34, fireball and blade: a rising whoosh with a soft falling body.
	{1, 4000, {NOI, 12, 36, 0}, {SUP, 1, 24, 0}, {SIN, 0, 0, 0}, 20, 40, 63, 90, 40, 180, 12}, // 4
	{1, 2500, {TRI, 25, 30, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 20, 50, 80, 20, 160, 4},  // 5
	// Sound 15, the player's jump: a short rising blip.
	{1, 2200, {TRI, 30, 44, 0}, {SUP, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 32, 56, 128, 40, 200, 16}, // 6
	// Sound 24, a footstep: a very short soft tick.
	{1, 600, {NOI, 1, 28, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 12, 160, 2}, // 7
	// Sound 23, landing: a low falling thud.
	{1, 1800, {SIN, 9, 48, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 12, 60, 64, 30, 160, 6}, // 8
	// Sound 50, a character is struck: a smack and a thump.
	{1, 1500, {NOI, 8, 40, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 20, 40, 60, 10, 140, 2},   // 9
	{1, 2500, {SIN, 17, 40, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 20, 60, 80, 25, 180, 4}, // 10
	// Sound 51, a character collapses: a dull crumble over a low buzz.
	{1, 5000, {NOI, 10, 40, 0}, {NOI, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 100, 24, 200, 6}, // 11
	{1, 5000, {SQR, 18, 20, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 40, 40, 120, 16, 200, 4}, // 12
	// Sound 52, a boss is hurt: a warbling metallic knock.
	{1, 2000, {SQR, 36, 24, 0}, {SQR, 8, 12, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 64, 24, 160, 2}, // 13
	{1, 1200, {NOI, 6, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 8, 40, 40, 10, 128, 0},    // 14
	// Sound 70, a small enemy bursts: a pop of noise and a falling squeak.
	{1, 4000, {NOI, 14, 44, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 10, 60, 60, 30, 180, 4}, // 15
	{1, 2500, {TRI, 34, 32, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 24, 48, 96, 16, 192, 2}, // 16
	// Sound 71, an enemy explodes: dark noise over a falling boom.
	{1, 8000, {NOI, 12, 50, 0}, {NOI, 2, 40, 0}, {SIN, 0, 0, 0}, 63, 8, 63, 64, 36, 192, 10}, // 17
	{1, 6000, {SIN, 16, 50, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 12, 60, 80, 30, 200, 6}, // 18
	// Sound 72, a large enemy explodes: longer rumble over a low buzz.
	{1, 11000, {NOI, 16, 52, 0}, {NOI, 3, 48, 0}, {SIN, 0, 0, 0}, 63, 10, 63, 80, 40, 210, 10}, // 19
	{1, 9000, {SQR, 20, 22, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 20, 50, 100, 24, 200, 6},  // 20
	// Spare records; no sound is made from them.
	{1, 2000, {SIN, 60, 32, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 48, 96, 24, 192, 4}, // 21
	{1, 2000, {TRI, 30, 32, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 48, 96, 24, 192, 4}, // 22
	// Sound 16, the player is hurt: a harsh falling buzz.
	{1, 3500, {SQR, 95, 26, 0}, {SQR, 12, 20, 0}, {SIN, 0, 0, 0}, 63, 20, 56, 80, 32, 180, 6}, // 23
	{1, 3500, {SDN, 48, 26, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 20, 50, 100, 24, 200, 4}, // 24
	// Sound 17, the player dies: a long falling tone, a rumble and a boom.
	{1, 18000, {TRI, 360, 30, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 32, 60, 128, 40, 230, 10}, // 25
	{1, 16000, {NOI, 20, 44, 0}, {NOI, 4, 40, 0}, {SIN, 0, 0, 0}, 63, 12, 60, 100, 30, 220, 6},   // 26
	{1, 12000, {SIN, 30, 44, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 20, 60, 100, 30, 200, 4},   // 27
	// Sound 53, a character is thrown: a swelling whoosh.
	{1, 6000, {NOI, 30, 32, 0}, {SIN, 1, 32, 192}, {SIN, 0, 0, 0}, 0, 64, 50, 128, 63, 200, 20}, // 28
	{1, 4000, {TRI, 36, 24, 0}, {SUP, 1, 32, 0}, {SIN, 0, 0, 0}, 0, 64, 40, 128, 50, 200, 10},   // 29
	// Sound 5, a yes/no question opens: two rising notes a fourth apart.
	{1, 6000, {TRI, 191, 36, 0}, {SQR, 1, 8, 128}, {SIN, 0, 0, 0}, 63, 128, 16, 100, 56, 255, 4}, // 30
	// Sound 22, a shell closes: a short metallic clang.
	{1, 3000, {SQR, 163, 30, 0}, {SQR, 40, 20, 0}, {SIN, 0, 0, 0}, 63, 8, 48, 48, 24, 160, 4}, // 31
	// Sound 11, something rattles: a short falling clack.
	{1, 1000, {SQR, 36, 20, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 12, 128, 0}, // 32
	// Sound 1, a menu cursor moves: a short quiet blip.
	{1, 1100, {SQR, 50, 22, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 50, 128, 30, 200, 10}, // 33
	// Sound 18, a choice is confirmed: two rising notes a fifth apart.
	{1, 4000, {TRI, 176, 40, 0}, {SQR, 1, 12, 128}, {SIN, 0, 0, 0}, 63, 128, 24, 100, 60, 255, 4}, // 34
	// Sound 4, the weapon changes: a short rising chirp.
	{1, 1600, {SQR, 36, 24, 0}, {SUP, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 24, 48, 96, 24, 192, 4}, // 35
	// Sound 20, life is restored: a soft rising glide with a sparkling trill.
	{1, 6000, {SIN, 141, 40, 0}, {SUP, 1, 24, 0}, {SIN, 0, 0, 0}, 20, 32, 63, 160, 48, 240, 10}, // 36
	{1, 6000, {TRI, 283, 16, 0}, {SQR, 12, 8, 0}, {SIN, 12, 32, 0}, 0, 64, 40, 160, 32, 240, 0}, // 37
	// Sound 2, a character of the message box: the shortest, quietest tick.
	{1, 400, {SQR, 24, 14, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 48, 128, 24, 192, 8}, // 38
	// Sound 14, an experience crystal: a bright two-note tink.
	{1, 2000, {TRI, 142, 36, 0}, {SQR, 1, 8, 128}, {SIN, 0, 0, 0}, 63, 128, 24, 100, 50, 255, 2}, // 39
	// Spare record; no sound is made from it.
	{1, 3000, {TRI, 150, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 16, 48, 96, 24, 192, 4}, // 40
	// Sound 26, a heavy landing that shakes the screen: a low boom and rumble.
	{1, 14000, {SIN, 29, 58, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 8, 63, 64, 40, 200, 8}, // 41
	{1, 12000, {NOI, 12, 40, 0}, {NOI, 6, 32, 0}, {SIN, 0, 0, 0}, 63, 8, 56, 64, 30, 200, 6}, // 42
	// Sound 21, a small splash: a quick falling plip.
	{1, 1200, {SIN, 65, 40, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 32, 50, 96, 20, 192, 2}, // 43
	// Sound 12, a block breaks: a crunch over a falling buzz.
	{1, 7000, {NOI, 30, 44, 0}, {NOI, 8, 48, 0}, {SIN, 0, 0, 0}, 63, 10, 60, 60, 30, 180, 6}, // 44
	{1, 5000, {SQR, 27, 24, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 80, 20, 180, 2}, // 45
	// Sound 25, a boss roars or leaps: a wobbling growl with grit.
	{1, 12000, {SUP, 49, 40, 0}, {SIN, 6, 20, 0}, {SIN, 8, 24, 0}, 20, 40, 63, 128, 50, 220, 10}, // 46
	{1, 12000, {NOI, 20, 28, 0}, {NOI, 4, 40, 0}, {SIN, 0, 0, 0}, 20, 40, 50, 128, 40, 220, 6},   // 47
	// Sound 27, a weapon levels up: a rising, pulsing glide.
	{1, 10000, {TRI, 237, 36, 0}, {SUP, 1, 20, 0}, {SQR, 8, 40, 0}, 63, 64, 60, 192, 50, 250, 30}, // 48
	// Sound 35, a boss explodes: a long roar, a deep boom and crackle.
	{1, 30000, {NOI, 30, 44, 0}, {NOI, 12, 48, 0}, {SIN, 0, 0, 0}, 63, 6, 63, 60, 44, 180, 16},    // 49
	{1, 26000, {SIN, 47, 44, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 10, 63, 80, 32, 200, 6},     // 50
	{1, 20000, {NOI, 90, 20, 0}, {NOI, 20, 63, 0}, {NOI, 40, 40, 0}, 63, 16, 40, 120, 20, 220, 2}, // 51
	// Sound 39, a boss fires: a buzzing falling blast; record 54 is its crack.
	{1, 5000, {SDN, 68, 30, 0}, {SDN, 1, 40, 0}, {SIN, 20, 24, 0}, 63, 20, 56, 100, 30, 200, 6}, // 52
	{1, 4000, {NOI, 20, 22, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 20, 40, 80, 16, 180, 2},    // 53
	// Sound 28, a shot hits a wall (54 also ends sound 39): a bright tick and a dull tap.
	{1, 1200, {NOI, 10, 30, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 10, 160, 0},  // 54
	{1, 1600, {SQR, 17, 18, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 12, 160, 0}, // 55
	// Sound 29, a character teleports: a shimmering rising sweep.
	{1, 16000, {SIN, 290, 40, 0}, {SUP, 1, 32, 0}, {SIN, 40, 40, 0}, 0, 40, 50, 160, 60, 240, 20}, // 56
	// Sound 38, an item or weapon is received: four plucked notes, low and high.
	{1, 13000, {SQR, 382, 20, 0}, {SQR, 2, 12, 128}, {SDN, 4, 48, 0}, 63, 64, 63, 128, 63, 220, 40}, // 57
	{1, 13000, {TRI, 191, 28, 0}, {SQR, 2, 12, 128}, {SDN, 4, 48, 0}, 63, 64, 63, 128, 63, 220, 40}, // 58
	// Sound 31, a shot bounces off armour: a falling metallic tink.
	{1, 2500, {SQR, 204, 28, 0}, {SDN, 1, 24, 0}, {SIN, 0, 0, 0}, 63, 8, 50, 40, 24, 160, 2}, // 59
	// Sound 42, missiles are picked up: a two-tone reload clatter.
	{1, 3000, {SQR, 41, 26, 0}, {SQR, 2, 16, 0}, {SDN, 4, 56, 0}, 63, 64, 63, 128, 63, 220, 30}, // 60
	// Sound 43, a mechanism triggers: a very short falling zip.
	{1, 800, {SUP, 25, 30, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 16, 48, 64, 16, 140, 0}, // 61
	// Sound 44, a heavy crash: roar, boom and crunch.
	{1, 16000, {NOI, 16, 44, 0}, {NOI, 8, 40, 0}, {SIN, 0, 0, 0}, 63, 6, 63, 50, 40, 180, 10}, // 62
	{1, 12000, {SIN, 27, 46, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 10, 60, 80, 30, 200, 4}, // 63
	{1, 6000, {NOI, 40, 20, 0}, {NOI, 12, 50, 0}, {SIN, 0, 0, 0}, 63, 10, 50, 60, 20, 160, 0}, // 64
	// Sound 45, something bounces on the floor: a wobbling boing.
	{1, 3500, {SIN, 29, 44, 0}, {SIN, 4, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 56, 96, 30, 200, 4}, // 65
	// Sound 46, a projectile whirs past: a soft puff of hiss.
	{1, 1400, {NOI, 12, 24, 0}, {SIN, 2, 30, 0}, {SIN, 0, 0, 0}, 20, 64, 40, 128, 30, 200, 8}, // 66
	// Spare record; no sound is made from it.
	{1, 1000, {SQR, 45, 16, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 40, 96, 16, 192, 0}, // 67
	// Sound 47, wings flap while hovering: a dark falling puff.
	{1, 1300, {NOI, 3, 30, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 40, 32, 63, 96, 30, 192, 4}, // 68
	// Sound 48, the bubble shot: a rising bloop.
	{1, 2200, {SIN, 40, 36, 0}, {SUP, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 32, 56, 128, 30, 200, 4}, // 69
	// Sound 49, the strong shot: a heavier crack over a falling buzz.
	{1, 5000, {NOI, 14, 40, 0}, {SQR, 4, 32, 0}, {SIN, 0, 0, 0}, 63, 6, 63, 40, 16, 120, 30},   // 70
	{1, 2000, {SQR, 14, 26, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 64, 56, 128, 40, 255, 20}, // 71
	// Sound 100, a spine shot ends: a small falling pop.
	{1, 1800, {TRI, 57, 30, 0}, {SDN, 1, 48, 0}, {SIN, 0, 0, 0}, 63, 16, 48, 80, 20, 180, 0}, // 72
	// Sound 101, a boss gathers an energy blast: a swelling rising roar.
	{1, 14000, {SDN, 95, 34, 0}, {SUP, 1, 40, 0}, {SIN, 30, 30, 0}, 0, 60, 63, 160, 50, 230, 10}, // 73
	{1, 14000, {NOI, 40, 24, 0}, {SUP, 1, 32, 0}, {SIN, 0, 0, 0}, 0, 80, 50, 160, 40, 230, 6},    // 74
	{1, 10000, {SIN, 34, 40, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 0, 100, 50, 180, 40, 240, 6},    // 75
	// Sound 54, an armoured boss is hurt: a ringing clonk.
	{1, 2500, {SQR, 25, 24, 0}, {SQR, 30, 16, 0}, {SIN, 0, 0, 0}, 63, 16, 48, 80, 20, 180, 2}, // 76
	{1, 1000, {NOI, 6, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 16, 30, 64, 8, 128, 0},     // 77
	// Sound 102, a maw opens or a lurker wakes: a rough fluttering growl.
	{1, 10000, {SUP, 32, 40, 0}, {NOI, 30, 24, 0}, {SQR, 40, 24, 0}, 0, 40, 60, 160, 50, 240, 10}, // 78
	{1, 10000, {NOI, 24, 20, 0}, {SIN, 0, 0, 0}, {SQR, 40, 32, 0}, 0, 40, 50, 160, 40, 240, 6},    // 79
	// Sound 103, an enemy turns vulnerable: a rising tremolo and a ping;
	// record 81 alone is also the first, overwritten sound 104.
	{1, 6000, {TRI, 136, 30, 0}, {SUP, 1, 24, 0}, {SIN, 10, 30, 0}, 0, 40, 63, 128, 40, 220, 6}, // 80
	{1, 3000, {SQR, 204, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 24, 192, 2},    // 81
	// Sound 105, jaws snap: a short falling snap.
	{1, 1200, {NOI, 5, 36, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 64, 12, 160, 0}, // 82
	// Sound 106, the blade slices: a bright hiss and a thin ring.
	{1, 1900, {NOI, 24, 26, 0}, {SIN, 1, 40, 192}, {SIN, 0, 0, 0}, 10, 40, 50, 96, 30, 192, 4}, // 83
	{1, 1900, {SUP, 155, 12, 0}, {SDN, 1, 20, 0}, {SIN, 0, 0, 0}, 20, 48, 40, 96, 20, 192, 0},  // 84
	// Sound 107, a heavy block slides: a grinding rumble.
	{1, 4000, {NOI, 6, 36, 0}, {NOI, 10, 40, 0}, {SQR, 12, 30, 0}, 40, 32, 50, 160, 40, 240, 10}, // 85
	// Sound 30, a character hops: a soft rising hup.
	{1, 2000, {TRI, 23, 32, 0}, {SUP, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 32, 50, 128, 30, 200, 4}, // 86
	// Sound 108, a critter leaps: a brighter rising spring.
	{1, 2000, {SQR, 30, 26, 0}, {SUP, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 32, 48, 128, 24, 200, 2}, // 87
	// Sound 109, wings flutter: a swelling puff.
	{1, 1500, {NOI, 4, 26, 0}, {SIN, 1, 40, 0}, {SIN, 1, 40, 192}, 30, 64, 63, 128, 40, 200, 4}, // 88
	// Sound 110, a flying critter buzzes: a short wavering drone.
	{1, 1700, {SUP, 17, 28, 0}, {SIN, 3, 16, 0}, {SIN, 0, 0, 0}, 40, 64, 56, 128, 40, 200, 6}, // 89
	// Sound 111, a boss moves: a low rough whirr.
	{1, 1800, {SQR, 9, 28, 0}, {NOI, 4, 20, 0}, {SIN, 0, 0, 0}, 40, 64, 50, 128, 40, 200, 6}, // 90
	// Sound 112, a boss ticks along: a very short dull tick.
	{1, 800, {NOI, 3, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 40, 96, 16, 192, 0}, // 91
	// Sound 113, the booster fires: a puff of jet noise.
	{1, 1300, {NOI, 6, 32, 0}, {NOI, 3, 32, 0}, {SIN, 0, 0, 0}, 30, 32, 50, 128, 30, 220, 6}, // 92
	// Sound 114, a great boss is hurt: a low buzzing hit.
	{1, 4000, {SDN, 22, 32, 0}, {SQR, 10, 20, 0}, {SIN, 0, 0, 0}, 63, 20, 56, 100, 24, 200, 4}, // 93
	{1, 2500, {NOI, 12, 26, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 44, 80, 16, 180, 0},   // 94
	// Sound 150, the bass drum: a falling sine and the beater's click.
	{1, 5000, {SIN, 16, 63, 0}, {SDN, 1, 32, 0}, {SIN, 0, 32, 0}, 63, 64, 63, 166, 35, 255, 0}, // 95
	{1, 1000, {NOI, 1, 16, 0}, {SIN, 1, 32, 0}, {SIN, 0, 32, 0}, 63, 64, 63, 91, 28, 255, 0},   // 96
	// Sound 151, the snare: bright noise over a short body.
	{1, 6000, {NOI, 60, 40, 0}, {NOI, 20, 32, 0}, {SIN, 0, 0, 0}, 63, 10, 50, 60, 24, 180, 4}, // 97
	{1, 3000, {TRI, 26, 40, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 24, 48, 96, 16, 180, 0},  // 98
	// Sound 152, the closed hi-hat: a short burst of the brightest noise.
	{1, 1500, {NOI, 30, 40, 0}, {NOI, 8, 63, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 12, 128, 0}, // 99
	// Sound 153, the open hi-hat: the same noise, ringing longer.
	{1, 8000, {NOI, 170, 36, 0}, {NOI, 40, 63, 0}, {SIN, 0, 0, 0}, 63, 16, 50, 128, 24, 230, 4}, // 100
	// Sound 154, the tom: a pitched falling sine and a click.
	{1, 7000, {SIN, 38, 56, 0}, {SDN, 1, 24, 0}, {SIN, 0, 0, 0}, 63, 12, 60, 80, 36, 200, 6}, // 101
	{1, 800, {NOI, 4, 24, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 32, 40, 96, 12, 192, 0},    // 102
	// Sound 56, a splash into water: bubbly noise and random bloops.
	{1, 9000, {NOI, 45, 40, 0}, {NOI, 20, 48, 0}, {NOI, 30, 32, 0}, 63, 10, 60, 80, 30, 200, 6}, // 103
	{1, 6000, {SIN, 82, 24, 0}, {NOI, 25, 40, 0}, {SIN, 0, 0, 0}, 30, 40, 40, 128, 24, 220, 2},  // 104
	// Sounds 40 and 41, the looping stream hum: seamless rushing noise whose
	// timbre follows the playback rate the stage sets.
	{1, 22050, {NOI, 86, 40, 0}, {NOI, 50, 32, 0}, {SIN, 7, 16, 0}, 63, 64, 63, 128, 63, 255, 63}, // 105
	{1, 22050, {NOI, 43, 24, 0}, {SIN, 3, 24, 0}, {SIN, 5, 24, 64}, 63, 64, 63, 128, 63, 255, 63}, // 106
	// Sound 37, out of ammunition: a dry click, then a faint hiss.
	{1, 800, {SQR, 36, 24, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 12, 128, 0},     // 107
	{1, 4000, {NOI, 21, 32, 0}, {NOI, 1, 17, 197}, {SIN, 0, 32, 0}, 0, 119, 0, 117, 63, 255, 0}, // 108
	// Sound 57, an electric spark: a crackling buzz and sputter.
	{1, 8000, {SQR, 65, 24, 0}, {NOI, 60, 40, 0}, {SIN, 0, 0, 0}, 63, 20, 50, 160, 40, 230, 6},  // 109
	{1, 8000, {NOI, 120, 20, 0}, {SIN, 0, 0, 0}, {SQR, 50, 50, 0}, 63, 20, 40, 160, 30, 230, 4}, // 110
	// Sound 155, the percussion: a bell of two clashing squares.
	{1, 5000, {SQR, 122, 20, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 8, 56, 48, 28, 200, 4}, // 111
	{1, 5000, {SQR, 181, 18, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 8, 50, 48, 24, 200, 4}, // 112
	// Sound 115, a boss powers up: a long rising charge.
	{1, 20000, {SIN, 181, 36, 0}, {SUP, 1, 48, 0}, {SIN, 60, 24, 0}, 0, 128, 50, 200, 63, 240, 30}, // 113
	{1, 20000, {SDN, 91, 22, 0}, {SUP, 1, 48, 0}, {SIN, 0, 0, 0}, 0, 128, 40, 200, 50, 240, 20},    // 114
	{1, 20000, {NOI, 60, 18, 0}, {SUP, 1, 40, 0}, {SIN, 0, 0, 0}, 0, 160, 30, 220, 50, 245, 30},    // 115
	// Sound 104, a mechanism works: two heavy clunks.
	{1, 6000, {NOI, 10, 40, 0}, {SQR, 2, 24, 0}, {SDN, 2, 56, 0}, 63, 64, 63, 128, 63, 230, 20}, // 116
	// Sound 116, a boss's warning: a wailing siren over a low rumble.
	{1, 26000, {SQR, 519, 18, 0}, {SIN, 6, 16, 0}, {SIN, 0, 0, 0}, 0, 32, 56, 200, 56, 250, 20}, // 117
	{1, 26000, {TRI, 259, 32, 0}, {SIN, 6, 16, 0}, {SIN, 0, 0, 0}, 0, 32, 56, 200, 56, 250, 20}, // 118
	{1, 26000, {NOI, 40, 14, 0}, {SIN, 0, 0, 0}, {SIN, 6, 40, 0}, 0, 32, 40, 200, 40, 250, 10},  // 119
	// Sound 58, the looping propeller hum: a seamless pulsing buzz and air.
	{1, 22050, {SQR, 55, 24, 0}, {SIN, 0, 0, 0}, {SIN, 12, 40, 0}, 63, 64, 63, 128, 63, 255, 63}, // 120
	{1, 22050, {NOI, 86, 24, 0}, {SIN, 0, 0, 0}, {SIN, 12, 48, 0}, 63, 64, 63, 128, 63, 255, 63}, // 121
	// Sound 55, distant thunder: a dark swelling rumble over a crack.
	{1, 40000, {NOI, 14, 50, 0}, {NOI, 10, 48, 0}, {SIN, 0, 0, 0}, 0, 8, 63, 40, 50, 160, 30}, // 122
	{1, 40000, {NOI, 60, 24, 0}, {NOI, 30, 40, 0}, {SIN, 0, 0, 0}, 63, 8, 50, 60, 20, 180, 6}, // 123
	// Sound 117, the lance: a falling zing and a bright edge.
	{1, 3000, {SUP, 95, 24, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 56, 80, 28, 180, 2}, // 124
	{1, 2000, {NOI, 16, 22, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 63, 8, 40, 48, 16, 140, 0},   // 125
	// Sounds 59, 60 and 61, the charging hum of levels 1, 2 and 3: short tones,
	// higher with each level, replayed while the shot key is held.
	{1, 1000, {TRI, 15, 28, 0}, {SUP, 1, 8, 0}, {SIN, 0, 0, 0}, 63, 64, 48, 128, 40, 220, 20}, // 126
	{1, 1000, {TRI, 20, 28, 0}, {SUP, 1, 8, 0}, {SIN, 0, 0, 0}, 63, 64, 48, 128, 40, 220, 20}, // 127
	{1, 1000, {TRI, 30, 28, 0}, {SUP, 1, 8, 0}, {SIN, 0, 0, 0}, 63, 64, 48, 128, 40, 220, 20}, // 128
	// Sound 62, the charged shot of level 2: a falling energy bolt.
	{1, 4000, {SQR, 109, 22, 0}, {SDN, 1, 40, 0}, {SIN, 20, 30, 0}, 63, 20, 56, 100, 28, 200, 4}, // 129
	{1, 3000, {NOI, 24, 22, 0}, {SDN, 1, 32, 0}, {SIN, 0, 0, 0}, 63, 16, 40, 64, 16, 160, 0},     // 130
	// Sound 63, the charged shot of level 3: a bigger bolt.
	{1, 6000, {SDN, 109, 28, 0}, {SDN, 1, 48, 0}, {SIN, 30, 30, 0}, 63, 20, 60, 100, 30, 200, 6}, // 131
	{1, 4000, {NOI, 20, 26, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 44, 80, 20, 180, 2},     // 132
	// Sound 64, the fully charged shot: the biggest bolt with a deep boom.
	{1, 9000, {SDN, 122, 30, 0}, {SDN, 1, 56, 0}, {SQR, 40, 24, 0}, 63, 20, 63, 120, 36, 220, 8}, // 133
	{1, 7000, {SIN, 25, 40, 0}, {SDN, 1, 63, 0}, {SIN, 0, 0, 0}, 63, 20, 60, 100, 30, 200, 4},    // 134
	// Sound 65, the charge is full: a bright shimmering ding.
	{1, 9000, {TRI, 718, 40, 0}, {SIN, 0, 0, 0}, {SIN, 30, 16, 0}, 63, 8, 60, 40, 44, 200, 10}, // 135
	// Sound 3, the head bumps a ceiling: a short falling bonk.
	{1, 2000, {SQR, 18, 32, 0}, {SDN, 1, 40, 0}, {SIN, 0, 0, 0}, 63, 16, 56, 80, 24, 180, 2}, // 136
	// Sound 6, a character springs away: a rising swish.
	{1, 2500, {NOI, 12, 36, 0}, {SUP, 1, 32, 0}, {SIN, 0, 0, 0}, 20, 32, 50, 96, 40, 192, 6}, // 137
	// Sound 7, looped for the whole run: silence (its carrier has no amplitude).
	{1, 1000, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, {SIN, 0, 0, 0}, 0, 64, 0, 128, 0, 255, 0}, // 138
};
