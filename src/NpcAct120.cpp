// NPC behaviours 120 to 139.
#include "NpcAct.h"

// Type 120: not built yet; it stays where it is and draws nothing.
void ActNpc120(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 121: not built yet; it stays where it is and draws nothing.
void ActNpc121(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 122: not built yet; it stays where it is and draws nothing.
void ActNpc122(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 123: not built yet; it stays where it is and draws nothing.
void ActNpc123(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 124: not built yet; it stays where it is and draws nothing.
void ActNpc124(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 125: not built yet; it stays where it is and draws nothing.
void ActNpc125(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 126: not built yet; it stays where it is and draws nothing.
void ActNpc126(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 127: not built yet; it stays where it is and draws nothing.
void ActNpc127(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 128: not built yet; it stays where it is and draws nothing.
void ActNpc128(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 129: not built yet; it stays where it is and draws nothing.
void ActNpc129(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 130: not built yet; it stays where it is and draws nothing.
void ActNpc130(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 131: not built yet; it stays where it is and draws nothing.
void ActNpc131(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 132: not built yet; it stays where it is and draws nothing.
void ActNpc132(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 133: not built yet; it stays where it is and draws nothing.
void ActNpc133(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 134: not built yet; it stays where it is and draws nothing.
void ActNpc134(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 135: not built yet; it stays where it is and draws nothing.
void ActNpc135(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 136: not built yet; it stays where it is and draws nothing.
void ActNpc136(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 137: not built yet; it stays where it is and draws nothing.
void ActNpc137(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 138: not built yet; it stays where it is and draws nothing.
void ActNpc138(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 139: not built yet; it stays where it is and draws nothing.
void ActNpc139(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
