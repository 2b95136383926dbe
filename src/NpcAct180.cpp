// NPC behaviours 180 to 199.
#include "NpcAct.h"

// Type 180: not built yet; it stays where it is and draws nothing.
void ActNpc180(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 181: not built yet; it stays where it is and draws nothing.
void ActNpc181(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 182: not built yet; it stays where it is and draws nothing.
void ActNpc182(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 183: not built yet; it stays where it is and draws nothing.
void ActNpc183(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 184: not built yet; it stays where it is and draws nothing.
void ActNpc184(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 185: not built yet; it stays where it is and draws nothing.
void ActNpc185(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 186: not built yet; it stays where it is and draws nothing.
void ActNpc186(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 187: not built yet; it stays where it is and draws nothing.
void ActNpc187(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 188: not built yet; it stays where it is and draws nothing.
void ActNpc188(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 189: not built yet; it stays where it is and draws nothing.
void ActNpc189(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 190: not built yet; it stays where it is and draws nothing.
void ActNpc190(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 191: not built yet; it stays where it is and draws nothing.
void ActNpc191(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 192: not built yet; it stays where it is and draws nothing.
void ActNpc192(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 193: not built yet; it stays where it is and draws nothing.
void ActNpc193(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 194: not built yet; it stays where it is and draws nothing.
void ActNpc194(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 195: not built yet; it stays where it is and draws nothing.
void ActNpc195(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 196: not built yet; it stays where it is and draws nothing.
void ActNpc196(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 197: not built yet; it stays where it is and draws nothing.
void ActNpc197(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 198: not built yet; it stays where it is and draws nothing.
void ActNpc198(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 199: not built yet; it stays where it is and draws nothing.
void ActNpc199(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
