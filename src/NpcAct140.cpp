// NPC behaviours 140 to 159.
#include "NpcAct.h"

// Type 140: not built yet; it stays where it is and draws nothing.
void ActNpc140(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 141: not built yet; it stays where it is and draws nothing.
void ActNpc141(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 142: not built yet; it stays where it is and draws nothing.
void ActNpc142(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 143: not built yet; it stays where it is and draws nothing.
void ActNpc143(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 144: not built yet; it stays where it is and draws nothing.
void ActNpc144(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 145: not built yet; it stays where it is and draws nothing.
void ActNpc145(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 146: not built yet; it stays where it is and draws nothing.
void ActNpc146(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 147: not built yet; it stays where it is and draws nothing.
void ActNpc147(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 148: not built yet; it stays where it is and draws nothing.
void ActNpc148(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 149: not built yet; it stays where it is and draws nothing.
void ActNpc149(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 150: not built yet; it stays where it is and draws nothing.
void ActNpc150(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 151: not built yet; it stays where it is and draws nothing.
void ActNpc151(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 152: not built yet; it stays where it is and draws nothing.
void ActNpc152(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 153: not built yet; it stays where it is and draws nothing.
void ActNpc153(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 154: not built yet; it stays where it is and draws nothing.
void ActNpc154(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 155: not built yet; it stays where it is and draws nothing.
void ActNpc155(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 156: not built yet; it stays where it is and draws nothing.
void ActNpc156(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 157: not built yet; it stays where it is and draws nothing.
void ActNpc157(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 158: not built yet; it stays where it is and draws nothing.
void ActNpc158(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 159: not built yet; it stays where it is and draws nothing.
void ActNpc159(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
