// NPC behaviours 020 to 039.
#include "NpcAct.h"

// Type 20: not built yet; it stays where it is and draws nothing.
void ActNpc020(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 21: an open chest, a still picture. Placed facing right it sits one
// tile lower.
void ActNpc021(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
	}

	npc->rect = RECT{224, 40, 240, 48};
}

// Type 22: the teleporter. It stands dark until the script switches it on
// (state 1); then it flickers between its two pictures every frame.
void ActNpc022(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		break;
	case 1:
		npc->anim_frame = npc->anim_frame == 0 ? 1 : 0;
		break;
	default:
		break;
	}

	static const RECT rc[2] = {
		{240, 16, 264, 48},
		{248, 152, 272, 184},
	};
	NpcSetRect(npc, rc);
}

// Type 23: not built yet; it stays where it is and draws nothing.
void ActNpc023(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 24: not built yet; it stays where it is and draws nothing.
void ActNpc024(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 25: not built yet; it stays where it is and draws nothing.
void ActNpc025(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 26: not built yet; it stays where it is and draws nothing.
void ActNpc026(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 27: not built yet; it stays where it is and draws nothing.
void ActNpc027(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 28: not built yet; it stays where it is and draws nothing.
void ActNpc028(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 29: not built yet; it stays where it is and draws nothing.
void ActNpc029(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 30: not built yet; it stays where it is and draws nothing.
void ActNpc030(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 31: not built yet; it stays where it is and draws nothing.
void ActNpc031(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 32: not built yet; it stays where it is and draws nothing.
void ActNpc032(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 33: not built yet; it stays where it is and draws nothing.
void ActNpc033(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 34: not built yet; it stays where it is and draws nothing.
void ActNpc034(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 35: not built yet; it stays where it is and draws nothing.
void ActNpc035(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 36: not built yet; it stays where it is and draws nothing.
void ActNpc036(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 37: not built yet; it stays where it is and draws nothing.
void ActNpc037(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 38: not built yet; it stays where it is and draws nothing.
void ActNpc038(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 39: not built yet; it stays where it is and draws nothing.
void ActNpc039(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
