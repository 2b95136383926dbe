// The game's one linear congruential generator.
#pragma once

int msvc_rand();
void msvc_srand(unsigned int seed);
// Inclusive at both ends; max < min is treated as (max, min), still one draw.
int Random(int min, int max);
