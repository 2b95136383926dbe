/*
 * Runs its own frame loop, redrawing a black screen with a prompt until one of three keys or a
 * false Flip_SystemTask ends it.
 */
#include "Escape.h"

#include "Common.h"
#include "Draw.h"
#include "Input.h"
#include "KeyControl.h"

namespace
{

// The fixed key bits, not the configurable masks; tested in this order.
struct EscapeKey
{
	long long bit;
	int result;
};

const EscapeKey kEscapeKeys[] = {
	{KEYBIT_ESCAPE, MODAL_QUIT},
	{KEYBIT_F1, MODAL_CONTINUE},
	{KEYBIT_F2, MODAL_RESTART},
};

int Leave(int result)
{
	gKeyTrg = 0;
	return result;
}

} // namespace

int Call_Escape()
{
	const RECT prompt = {0, 128, 208, 144};

	for (;;)
	{
		GetTrg();
		for (const EscapeKey &key : kEscapeKeys)
			if (gKeyTrg & key.bit)
				return Leave(key.result);

		CortBox(&grcFull, 0x000000);
		PutBitmap3(&grcFull, 56, 112, &prompt, SURF_TEXT_BOX);
		PutFramePerSecound();

		// A false return leaves as a quit, so the caller handles it just like the Escape key.
		if (!Flip_SystemTask())
			return Leave(MODAL_QUIT);
	}
}
