#include "Sindra.h"

// The records are designed with the synthesiser.
const SINDRAPARAMETER gSnpTable[SINDRA_RECORD_COUNT] = {};
signed char gWaveModelTable[6][256];

void MakeWaveTables()
{
}

bool MakeTamskWaveData(const SINDRAPARAMETER *record, unsigned char *out)
{
	(void)record;
	(void)out;
	return true;
}
