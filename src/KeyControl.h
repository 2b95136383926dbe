// Held and newly pressed key words and the logical key masks.
#pragma once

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

// Positions in the 75-entry keyboard state that the platform back ends fill.
enum KeyIndex
{
	KEY_A = 0, // letters A..Z are 0..25
	KEY_0 = 26, // digits 0..9 are 26..35
	KEY_F1 = 36, // F1..F12 are 36..47
	KEY_F2 = 37,
	KEY_F5 = 40,
	KEY_UP = 48,
	KEY_DOWN = 49,
	KEY_LEFT = 50,
	KEY_RIGHT = 51,
	KEY_ESCAPE = 52,
	KEY_BACK_QUOTE = 53,
	KEY_TAB = 54,
	KEY_CAPS_LOCK = 55,
	KEY_LEFT_SHIFT = 56,
	KEY_LEFT_CTRL = 57,
	KEY_LEFT_ALT = 58,
	KEY_SPACE = 59,
	KEY_RIGHT_ALT = 60,
	KEY_RIGHT_CTRL = 61,
	KEY_RIGHT_SHIFT = 62,
	KEY_RETURN = 63,
	KEY_BACKSPACE = 64,
	KEY_MINUS = 65,
	KEY_EQUALS = 66,
	KEY_LEFT_BRACKET = 67,
	KEY_RIGHT_BRACKET = 68,
	KEY_BACKSLASH = 69,
	KEY_SEMICOLON = 70,
	KEY_APOSTROPHE = 71,
	KEY_COMMA = 72,
	KEY_PERIOD = 73,
	KEY_SLASH = 74,
	KEY_INDEX_COUNT = 75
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
