// NPC behaviours 220 to 239.
#include "NpcAct.h"

// Type 220: not built yet; it stays where it is and draws nothing.
void ActNpc220(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 221: not built yet; it stays where it is and draws nothing.
void ActNpc221(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 222: not built yet; it stays where it is and draws nothing.
void ActNpc222(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 223: not built yet; it stays where it is and draws nothing.
void ActNpc223(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 224: not built yet; it stays where it is and draws nothing.
void ActNpc224(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 225: not built yet; it stays where it is and draws nothing.
void ActNpc225(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 226: not built yet; it stays where it is and draws nothing.
void ActNpc226(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 227: not built yet; it stays where it is and draws nothing.
void ActNpc227(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 228: not built yet; it stays where it is and draws nothing.
void ActNpc228(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 229: not built yet; it stays where it is and draws nothing.
void ActNpc229(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 230: not built yet; it stays where it is and draws nothing.
void ActNpc230(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 231: not built yet; it stays where it is and draws nothing.
void ActNpc231(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 232: not built yet; it stays where it is and draws nothing.
void ActNpc232(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 233: not built yet; it stays where it is and draws nothing.
void ActNpc233(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 234: not built yet; it stays where it is and draws nothing.
void ActNpc234(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 235: not built yet; it stays where it is and draws nothing.
void ActNpc235(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 236: not built yet; it stays where it is and draws nothing.
void ActNpc236(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 237: not built yet; it stays where it is and draws nothing.
void ActNpc237(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 238: not built yet; it stays where it is and draws nothing.
void ActNpc238(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 239: not built yet; it stays where it is and draws nothing.
void ActNpc239(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
