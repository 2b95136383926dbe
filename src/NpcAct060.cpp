// NPC behaviours 060 to 079.
#include "NpcAct.h"

// Type 60: not built yet; it stays where it is and draws nothing.
void ActNpc060(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 61: not built yet; it stays where it is and draws nothing.
void ActNpc061(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 62: not built yet; it stays where it is and draws nothing.
void ActNpc062(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 63: not built yet; it stays where it is and draws nothing.
void ActNpc063(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 64: not built yet; it stays where it is and draws nothing.
void ActNpc064(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 65: not built yet; it stays where it is and draws nothing.
void ActNpc065(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 66: not built yet; it stays where it is and draws nothing.
void ActNpc066(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 67: not built yet; it stays where it is and draws nothing.
void ActNpc067(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 68: not built yet; it stays where it is and draws nothing.
void ActNpc068(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 69: not built yet; it stays where it is and draws nothing.
void ActNpc069(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 70: not built yet; it stays where it is and draws nothing.
void ActNpc070(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 71: not built yet; it stays where it is and draws nothing.
void ActNpc071(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 72: not built yet; it stays where it is and draws nothing.
void ActNpc072(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 73: not built yet; it stays where it is and draws nothing.
void ActNpc073(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 74: not built yet; it stays where it is and draws nothing.
void ActNpc074(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 75: not built yet; it stays where it is and draws nothing.
void ActNpc075(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 76: not built yet; it stays where it is and draws nothing.
void ActNpc076(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 77: not built yet; it stays where it is and draws nothing.
void ActNpc077(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 78: not built yet; it stays where it is and draws nothing.
void ActNpc078(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 79: not built yet; it stays where it is and draws nothing.
void ActNpc079(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
