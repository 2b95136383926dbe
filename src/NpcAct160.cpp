// NPC behaviours 160 to 179.
#include "NpcAct.h"

// Type 160: not built yet; it stays where it is and draws nothing.
void ActNpc160(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 161: not built yet; it stays where it is and draws nothing.
void ActNpc161(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 162: not built yet; it stays where it is and draws nothing.
void ActNpc162(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 163: not built yet; it stays where it is and draws nothing.
void ActNpc163(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 164: not built yet; it stays where it is and draws nothing.
void ActNpc164(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 165: not built yet; it stays where it is and draws nothing.
void ActNpc165(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 166: not built yet; it stays where it is and draws nothing.
void ActNpc166(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 167: not built yet; it stays where it is and draws nothing.
void ActNpc167(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 168: not built yet; it stays where it is and draws nothing.
void ActNpc168(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 169: not built yet; it stays where it is and draws nothing.
void ActNpc169(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 170: not built yet; it stays where it is and draws nothing.
void ActNpc170(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 171: not built yet; it stays where it is and draws nothing.
void ActNpc171(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 172: not built yet; it stays where it is and draws nothing.
void ActNpc172(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 173: not built yet; it stays where it is and draws nothing.
void ActNpc173(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 174: not built yet; it stays where it is and draws nothing.
void ActNpc174(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 175: not built yet; it stays where it is and draws nothing.
void ActNpc175(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 176: not built yet; it stays where it is and draws nothing.
void ActNpc176(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 177: not built yet; it stays where it is and draws nothing.
void ActNpc177(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 178: not built yet; it stays where it is and draws nothing.
void ActNpc178(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 179: not built yet; it stays where it is and draws nothing.
void ActNpc179(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
