#include "Sindra.h"

// The records are designed with the synthesiser.
const SINDRAPARAMETER gSnpTable[SINDRA_RECORD_COUNT] = {};
