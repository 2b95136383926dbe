// NPC behaviours 280 to 299.
#include "NpcAct.h"

// Type 280: not built yet; it stays where it is and draws nothing.
void ActNpc280(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 281: not built yet; it stays where it is and draws nothing.
void ActNpc281(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 282: not built yet; it stays where it is and draws nothing.
void ActNpc282(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 283: not built yet; it stays where it is and draws nothing.
void ActNpc283(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 284: not built yet; it stays where it is and draws nothing.
void ActNpc284(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 285: not built yet; it stays where it is and draws nothing.
void ActNpc285(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 286: not built yet; it stays where it is and draws nothing.
void ActNpc286(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 287: not built yet; it stays where it is and draws nothing.
void ActNpc287(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 288: not built yet; it stays where it is and draws nothing.
void ActNpc288(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 289: not built yet; it stays where it is and draws nothing.
void ActNpc289(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 290: not built yet; it stays where it is and draws nothing.
void ActNpc290(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 291: not built yet; it stays where it is and draws nothing.
void ActNpc291(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 292: not built yet; it stays where it is and draws nothing.
void ActNpc292(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 293: not built yet; it stays where it is and draws nothing.
void ActNpc293(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 294: not built yet; it stays where it is and draws nothing.
void ActNpc294(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 295: not built yet; it stays where it is and draws nothing.
void ActNpc295(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 296: not built yet; it stays where it is and draws nothing.
void ActNpc296(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 297: not built yet; it stays where it is and draws nothing.
void ActNpc297(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 298: not built yet; it stays where it is and draws nothing.
void ActNpc298(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 299: not built yet; it stays where it is and draws nothing.
void ActNpc299(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
