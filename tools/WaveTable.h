// The music player's wave table: 100 one-period waveforms of 256 signed
// 8-bit samples, computed from a text list of recipes, one a line:
//
//   INDEX KIND ARGS... [peak=N]
//
//   sine                      a pure sine
//   harmonics A1 A2 ...       sum of sines of harmonic k with amplitude Ak
//   series saw|square|triangle N   the first N harmonics of that shape
//   square DUTY               high for DUTY percent of the period
//   saw | sawdown             rising or falling ramp
//   triangle [PEAK]           rises to its peak at PEAK percent (default 50)
//   fm RATIO INDEX            sine phase-modulated by harmonic RATIO
//   rectified half|full       a sine with its lower half cut or folded
//   drive AMOUNT              a sine driven into soft clipping
//   noise SEED                one period of fixed pseudo-random noise
//
// Every waveform has its average removed, its fundamental raised where needed
// to carry at least half of its energy (so that the decimated voices of the
// high octaves keep their pitch), and is scaled so that its largest sample
// magnitude is `peak` (default 120, leaving headroom). Indices run 0..99.
#pragma once

#include <string>
#include <vector>

constexpr int WAVE_COUNT = 100;
constexpr int WAVE_LENGTH = 256;
constexpr int WAVE_TABLE_SIZE = WAVE_COUNT * WAVE_LENGTH;

// Builds the 25600-byte table. On failure *error holds "line N: message".
bool BuildWaveTable(const std::string &recipes, std::vector<signed char> *table, std::string *error);
