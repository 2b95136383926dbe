// NPC behaviours 260 to 279.
#include "NpcAct.h"

// Type 260: not built yet; it stays where it is and draws nothing.
void ActNpc260(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 261: not built yet; it stays where it is and draws nothing.
void ActNpc261(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 262: not built yet; it stays where it is and draws nothing.
void ActNpc262(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 263: not built yet; it stays where it is and draws nothing.
void ActNpc263(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 264: not built yet; it stays where it is and draws nothing.
void ActNpc264(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 265: not built yet; it stays where it is and draws nothing.
void ActNpc265(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 266: not built yet; it stays where it is and draws nothing.
void ActNpc266(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 267: not built yet; it stays where it is and draws nothing.
void ActNpc267(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 268: not built yet; it stays where it is and draws nothing.
void ActNpc268(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 269: not built yet; it stays where it is and draws nothing.
void ActNpc269(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 270: not built yet; it stays where it is and draws nothing.
void ActNpc270(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 271: a block drifting along the current. It picks its picture once,
// one of nine small tiles or, one time in ten, a large block, floats toward
// its direction, rebounds between the ceiling and the channel's bottom with
// a splash, and vanishes once it has drifted off the map.
void ActNpc271(NPCHAR *npc)
{
	constexpr int kTop = 0x1000;     // it turns back below this height
	constexpr int kBottom = 0x1D000; // and above this one
	constexpr int kSplash = 13;
	constexpr RECT kLarge = {0, 64, 32, 96};

	if ((npc->vx < 0 && npc->x < -0x2000) || (npc->vx > 0 && npc->x > (gMap.width + 1) * 0x2000))
	{
		VanishNpChar(npc);
		return;
	}

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		const int e = Random(0, 9);
		if (e == 9)
		{
			npc->rect = kLarge;
			npc->hit_box = SIDE_BOX{0x1800, 0x1800, 0x1800, 0x1800};
			npc->view_box = SIDE_BOX{0x2000, 0x2000, 0x2000, 0x2000};
		}
		else
		{
			const int left = 112 + 16 * (e % 3);
			const int top = 16 * (e / 3);
			npc->rect = RECT{left, top, left + 16, top + 16};
		}
		npc->vx = NpcTowardFacing(npc, Random(0x100, 0x200) * 2);
		npc->vy = Random(-0x200, 0x200);
	}

	if (npc->vy < 0 && npc->y - npc->hit_box.top < kTop)
	{
		npc->vy = -npc->vy;
		for (int i = 0; i < 2; ++i)
			SetCaret(npc->x, npc->y - 0x1000, kSplash, 0);
	}
	if (npc->vy > 0 && npc->y + npc->hit_box.bottom > kBottom)
	{
		npc->vy = -npc->vy;
		for (int i = 0; i < 2; ++i)
			SetCaret(npc->x, npc->y + 0x1000, kSplash, 0);
	}
	NpcMove(npc);
}

// Type 272: the unseen source of the drifting blocks. It waits a random
// while, up to 200 frames, then lets one block go in its own direction a
// little above or below itself, and waits again.
void ActNpc272(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(0, 200);
		// fall through
	case 1:
		if (npc->action_wait != 0)
		{
			--npc->action_wait;
		}
		else
		{
			npc->action_no = 0;
			NpcSpawn(npc, 271, 0, Random(-32, 32) * 0x200, 0, 0, npc->direction);
		}
		break;

	default:
		break;
	}
}

// Type 273: not built yet; it stays where it is and draws nothing.
void ActNpc273(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 274: not built yet; it stays where it is and draws nothing.
void ActNpc274(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 275: not built yet; it stays where it is and draws nothing.
void ActNpc275(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 276: not built yet; it stays where it is and draws nothing.
void ActNpc276(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 277: not built yet; it stays where it is and draws nothing.
void ActNpc277(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 278: not built yet; it stays where it is and draws nothing.
void ActNpc278(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 279: not built yet; it stays where it is and draws nothing.
void ActNpc279(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
