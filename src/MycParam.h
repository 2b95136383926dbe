// Experience, life, damage, air, the HUD and the best time.
#pragma once

#include <string>

// Experience needed by a weapon to leave level 1, to leave level 2, and the
// most it can hold at level 3.
struct ARMS_LEVEL_ENTRY
{
	int exp_needed[3];
};

constexpr int ARMS_LEVEL_TABLE_SIZE = 14;

extern const ARMS_LEVEL_ENTRY gArmsLevelTable[ARMS_LEVEL_TABLE_SIZE];

// The selected weapon's experience: gain (with level-ups), back to level 1,
// and whether it is full at level 3. An empty slot has no levels: experience
// does not change it.
void AddExpMyChar(int n);
void ZeroExpMyChar();
bool IsMaxExpMyChar();
// Every weapon slot back to level 1 with no experience.
void ZeroArmsEnergy_All();

// Takes n points of life from the player, with the knock-back, the loss of
// weapon experience and, at no life left, death. Ignored while the player
// still blinks from the last hit.
void DamageMyChar(int n);

// Missiles for the first missile weapon (code 5, else code 10); `kind` is
// not used.
void AddBulletMyChar(int kind, int n);
// AddLifeMyChar heals up to the maximum; AddMaxLifeMyChar raises the maximum
// (at most 232) and the life with it, uncapped.
void AddLifeMyChar(int n);
void AddMaxLifeMyChar(int n);

// The HUD. With `blink`, the panels skip the frames on which the player blinks.
void PutArmsEnergy(bool blink);
void PutActiveArmsList();
void PutMyLife(bool blink);
void PutMyAir(int x, int y);
// Draws the clock and, while the player has control, advances it by a frame.
// Without the timer equipment it draws nothing and resets the count to 0.
void PutTimeCounter(int x, int y);

// The best time, in frames, in the module directory's record file.
// SaveTimeCounter keeps the current count when it is not worse than the
// stored one; false when the file cannot be written (the old one stays whole).
// A record path that is not a regular file counts as no record and is not
// written over.
bool SaveTimeCounter();
// The stored best time (also made the current count); 0 when there is none.
int LoadTimeCounter();
// Why the last SaveTimeCounter failed, in words for a message box.
const std::string &GetTimeCounterError();
