// The sound-effect synthesiser and its parameter records.
#pragma once

struct SINDRAOSCILLATOR
{
	int waveform; // 0 sine, 1 triangle, 2 saw up, 3 saw down, 4 square, 5 noise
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

enum { SINDRA_RECORD_COUNT = 139 };

extern const SINDRAPARAMETER gSnpTable[SINDRA_RECORD_COUNT];
extern signed char gWaveModelTable[6][256];

void MakeWaveTables();
// Writes the record's `sample_count` unsigned 8-bit samples to `out`.
bool MakeTamskWaveData(const SINDRAPARAMETER *record, unsigned char *out);
