// The 8000 event flags (saved with the profile) and the 64 skip flags (kept
// for the whole run). Numbers outside the ranges are ignored: setting and
// clearing do nothing, a test answers false.
#pragma once

constexpr int NPC_FLAG_COUNT = 8000;
constexpr int SKIP_FLAG_COUNT = 64;

// Flag n is bit n % 8 of byte n / 8.
extern unsigned char gFlagNPC[NPC_FLAG_COUNT / 8];
extern unsigned char gSkipFlag[SKIP_FLAG_COUNT / 8];

void InitFlags();
void InitSkipFlags();
void SetNPCFlag(long n);
void CutNPCFlag(long n);
bool GetNPCFlag(long n);
void SetSkipFlag(long n);
void CutSkipFlag(long n);
bool GetSkipFlag(long n);
