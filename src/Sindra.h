// The sound-effect synthesiser's parameter records.
#pragma once

struct SINDRAOSCILLATOR
{
	int waveform;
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
