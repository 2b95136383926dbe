// NPC behaviours 320 to 339.
#include "NpcAct.h"

// Type 320: not built yet; it stays where it is and draws nothing.
void ActNpc320(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 321: not built yet; it stays where it is and draws nothing.
void ActNpc321(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 322: not built yet; it stays where it is and draws nothing.
void ActNpc322(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 323: not built yet; it stays where it is and draws nothing.
void ActNpc323(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 324: not built yet; it stays where it is and draws nothing.
void ActNpc324(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 325: not built yet; it stays where it is and draws nothing.
void ActNpc325(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 326: not built yet; it stays where it is and draws nothing.
void ActNpc326(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 327: not built yet; it stays where it is and draws nothing.
void ActNpc327(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 328: not built yet; it stays where it is and draws nothing.
void ActNpc328(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 329: not built yet; it stays where it is and draws nothing.
void ActNpc329(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 330: not built yet; it stays where it is and draws nothing.
void ActNpc330(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 331: not built yet; it stays where it is and draws nothing.
void ActNpc331(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 332: not built yet; it stays where it is and draws nothing.
void ActNpc332(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 333: not built yet; it stays where it is and draws nothing.
void ActNpc333(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 334: not built yet; it stays where it is and draws nothing.
void ActNpc334(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 335: not built yet; it stays where it is and draws nothing.
void ActNpc335(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 336: not built yet; it stays where it is and draws nothing.
void ActNpc336(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 337: not built yet; it stays where it is and draws nothing.
void ActNpc337(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 338: not built yet; it stays where it is and draws nothing.
void ActNpc338(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 339: not built yet; it stays where it is and draws nothing.
void ActNpc339(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
