// NPC behaviours 100 to 119.
#include "NpcAct.h"

// Type 100: not built yet; it stays where it is and draws nothing.
void ActNpc100(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 101: not built yet; it stays where it is and draws nothing.
void ActNpc101(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 102: not built yet; it stays where it is and draws nothing.
void ActNpc102(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 103: not built yet; it stays where it is and draws nothing.
void ActNpc103(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 104: not built yet; it stays where it is and draws nothing.
void ActNpc104(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 105: not built yet; it stays where it is and draws nothing.
void ActNpc105(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 106: not built yet; it stays where it is and draws nothing.
void ActNpc106(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 107: not built yet; it stays where it is and draws nothing.
void ActNpc107(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 108: not built yet; it stays where it is and draws nothing.
void ActNpc108(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 109: not built yet; it stays where it is and draws nothing.
void ActNpc109(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 110: not built yet; it stays where it is and draws nothing.
void ActNpc110(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 111: not built yet; it stays where it is and draws nothing.
void ActNpc111(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 112: not built yet; it stays where it is and draws nothing.
void ActNpc112(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 113: not built yet; it stays where it is and draws nothing.
void ActNpc113(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 114: not built yet; it stays where it is and draws nothing.
void ActNpc114(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 115: not built yet; it stays where it is and draws nothing.
void ActNpc115(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 116: not built yet; it stays where it is and draws nothing.
void ActNpc116(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 117: not built yet; it stays where it is and draws nothing.
void ActNpc117(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 118: not built yet; it stays where it is and draws nothing.
void ActNpc118(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 119: not built yet; it stays where it is and draws nothing.
void ActNpc119(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
