// NPC behaviours 040 to 059.
#include "NpcAct.h"

// Type 40: not built yet; it stays where it is and draws nothing.
void ActNpc040(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 41: not built yet; it stays where it is and draws nothing.
void ActNpc041(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 42: not built yet; it stays where it is and draws nothing.
void ActNpc042(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 43: not built yet; it stays where it is and draws nothing.
void ActNpc043(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 44: not built yet; it stays where it is and draws nothing.
void ActNpc044(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 45: not built yet; it stays where it is and draws nothing.
void ActNpc045(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 46: not built yet; it stays where it is and draws nothing.
void ActNpc046(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 47: not built yet; it stays where it is and draws nothing.
void ActNpc047(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 48: not built yet; it stays where it is and draws nothing.
void ActNpc048(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 49: not built yet; it stays where it is and draws nothing.
void ActNpc049(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 50: not built yet; it stays where it is and draws nothing.
void ActNpc050(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 51: not built yet; it stays where it is and draws nothing.
void ActNpc051(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 52: not built yet; it stays where it is and draws nothing.
void ActNpc052(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 53: not built yet; it stays where it is and draws nothing.
void ActNpc053(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 54: not built yet; it stays where it is and draws nothing.
void ActNpc054(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 55: not built yet; it stays where it is and draws nothing.
void ActNpc055(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 56: not built yet; it stays where it is and draws nothing.
void ActNpc056(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 57: not built yet; it stays where it is and draws nothing.
void ActNpc057(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 58: not built yet; it stays where it is and draws nothing.
void ActNpc058(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 59: not built yet; it stays where it is and draws nothing.
void ActNpc059(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
