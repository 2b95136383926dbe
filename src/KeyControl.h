// Held and newly pressed key words and the logical key masks.
#pragma once

// KeyIndex, the 75-key index of the keyboard state, lives with the platform
// interface that fills it.
#include "backends/Platform.h"

enum KeyBit : long long
{
	KEYBIT_ARROW_LEFT = 0x1,
	KEYBIT_ARROW_RIGHT = 0x2,
	KEYBIT_ARROW_UP = 0x4,
	KEYBIT_ARROW_DOWN = 0x8,
	KEYBIT_W = 0x10,
	KEYBIT_X = 0x20,
	KEYBIT_Z = 0x40,
	KEYBIT_S = 0x80,
	KEYBIT_A = 0x100,
	KEYBIT_SHIFT = 0x200,
	KEYBIT_F1 = 0x400,
	KEYBIT_F2 = 0x800,
	KEYBIT_Q = 0x1000,
	KEYBIT_ESCAPE = 0x8000,
	KEYBIT_COMMA = 0x10000,
	KEYBIT_PERIOD = 0x20000,
	KEYBIT_SLASH = 0x40000,
	KEYBIT_L = 0x80000,
	KEYBIT_EQUALS = 0x100000
};

extern long long gKey;
extern long long gKeyTrg;

extern long long gKeyLeft;
extern long long gKeyRight;
extern long long gKeyUp;
extern long long gKeyDown;
extern long long gKeyJump;
extern long long gKeyShot;
extern long long gKeyOk;
extern long long gKeyCancel;
extern long long gKeyArms;
extern long long gKeyArmsRev;
extern long long gKeyItem;
extern long long gKeyMap;

void GetTrg();

// The gKey bit that a key of the 75-key index sets, 0 for keys without one.
long long KeyBitOfIndex(int index);
