// The game's one linear congruential generator.
#pragma once

#include <cstdint>

int msvc_rand();
void msvc_srand(unsigned int seed);
// Inclusive at both ends; max < min is treated as (max, min), still one draw.
int Random(int min, int max);
// The generator's whole state, to put back after draws that must leave no
// trace.
uint64_t GetRandomState();
void SetRandomState(uint64_t state);
