/*
 * Keeps the words of held and newly pressed keys and gives each key of the platform's index its
 * bit. The system task sets and clears gKey bits through KeyBitOfIndex; GetTrg then compares gKey
 * with what it held at the previous call, so it belongs after the input update, once per update.
 */
#include "KeyControl.h"

long long gKey;
long long gKeyTrg;

long long gKeyLeft = KEYBIT_ARROW_LEFT;
long long gKeyRight = KEYBIT_ARROW_RIGHT;
long long gKeyUp = KEYBIT_ARROW_UP;
long long gKeyDown = KEYBIT_ARROW_DOWN;
long long gKeyJump = KEYBIT_Z;
long long gKeyShot = KEYBIT_X;
long long gKeyOk = KEYBIT_Z;
long long gKeyCancel = KEYBIT_X;
long long gKeyArms = KEYBIT_S;
long long gKeyArmsRev = KEYBIT_A;
long long gKeyItem = KEYBIT_Q;
long long gKeyMap = KEYBIT_W;

void GetTrg()
{
	// All key bits lie below bit 21, so the low 32 bits hold every key.
	static int key_old;

	// With 0x40 held before and 0x60 now, only 0x20 counts as new. Calling again without new input
	// gives 0.
	gKeyTrg = gKey & ~static_cast<long long>(key_old);
	key_old = static_cast<int>(gKey);
}

long long KeyBitOfIndex(int index)
{
	switch (index)
	{
	case KEY_LEFT: return KEYBIT_ARROW_LEFT;
	case KEY_RIGHT: return KEYBIT_ARROW_RIGHT;
	case KEY_UP: return KEYBIT_ARROW_UP;
	case KEY_DOWN: return KEYBIT_ARROW_DOWN;
	case KEY_W: return KEYBIT_W;
	case KEY_X: return KEYBIT_X;
	case KEY_Z: return KEYBIT_Z;
	case KEY_S: return KEYBIT_S;
	case KEY_A: return KEYBIT_A;
	case KEY_LEFT_SHIFT: return KEYBIT_SHIFT;
	case KEY_RIGHT_SHIFT: return KEYBIT_SHIFT;
	case KEY_F1: return KEYBIT_F1;
	case KEY_F2: return KEYBIT_F2;
	case KEY_Q: return KEYBIT_Q;
	case KEY_ESCAPE: return KEYBIT_ESCAPE;
	case KEY_COMMA: return KEYBIT_COMMA;
	case KEY_PERIOD: return KEYBIT_PERIOD;
	case KEY_SLASH: return KEYBIT_SLASH;
	case KEY_L: return KEYBIT_L;
	case KEY_EQUALS: return KEYBIT_EQUALS;
	// Setting or clearing a mask of 0 leaves gKey as it is, so callers need no test.
	default: return 0;
	}
}
