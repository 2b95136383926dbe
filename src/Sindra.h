// The sound-effect synthesiser and its parameter records.
#pragma once

// Rows of gWaveModelTable.
enum
{
	SINDRA_SINE = 0,
	SINDRA_TRIANGLE = 1,
	SINDRA_SAW_UP = 2,
	SINDRA_SAW_DOWN = 3,
	SINDRA_SQUARE = 4,
	SINDRA_NOISE = 5
};

struct SINDRAOSCILLATOR
{
	int waveform; // a row of gWaveModelTable
	double cycles;
	int amplitude;
	int phase;
};

struct SINDRAPARAMETER
{
	int enabled;
	int sample_count;
	SINDRAOSCILLATOR carrier;
	SINDRAOSCILLATOR pitch_modulator;
	SINDRAOSCILLATOR volume_modulator;
	int envelope_start;
	int envelope_x1;
	int envelope_y1;
	int envelope_x2;
	int envelope_y2;
	int envelope_x3;
	int envelope_y3;
};

constexpr int SINDRA_RECORD_COUNT = 139;

extern const SINDRAPARAMETER gSnpTable[SINDRA_RECORD_COUNT];
// Signed 8-bit waveforms, -64..64, rebuilt for every synthesised record.
extern signed char gWaveModelTable[6][256];

// Fills gWaveModelTable; the noise row reseeds the game's random generator
// with 0 and draws 256 values from it.
void MakeWaveTables();
// Writes the record's `sample_count` unsigned 8-bit samples to `out`.
bool MakeTamskWaveData(const SINDRAPARAMETER *record, unsigned char *out);
// The same samples from the tables as they stand, without rebuilding them:
// reads gWaveModelTable only and draws nothing from the random generator, so
// that it may run beside the main thread once the tables are made.
void SynthesiseFromWaveTables(const SINDRAPARAMETER *record, unsigned char *out);
