// NPC behaviours 240 to 259.
#include "NpcAct.h"

// Type 240: not built yet; it stays where it is and draws nothing.
void ActNpc240(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 241: not built yet; it stays where it is and draws nothing.
void ActNpc241(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 242: not built yet; it stays where it is and draws nothing.
void ActNpc242(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 243: not built yet; it stays where it is and draws nothing.
void ActNpc243(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 244: not built yet; it stays where it is and draws nothing.
void ActNpc244(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 245: not built yet; it stays where it is and draws nothing.
void ActNpc245(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 246: not built yet; it stays where it is and draws nothing.
void ActNpc246(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 247: not built yet; it stays where it is and draws nothing.
void ActNpc247(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 248: not built yet; it stays where it is and draws nothing.
void ActNpc248(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 249: not built yet; it stays where it is and draws nothing.
void ActNpc249(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 250: not built yet; it stays where it is and draws nothing.
void ActNpc250(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 251: not built yet; it stays where it is and draws nothing.
void ActNpc251(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 252: not built yet; it stays where it is and draws nothing.
void ActNpc252(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 253: not built yet; it stays where it is and draws nothing.
void ActNpc253(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 254: not built yet; it stays where it is and draws nothing.
void ActNpc254(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 255: not built yet; it stays where it is and draws nothing.
void ActNpc255(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 256: not built yet; it stays where it is and draws nothing.
void ActNpc256(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 257: not built yet; it stays where it is and draws nothing.
void ActNpc257(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 258: not built yet; it stays where it is and draws nothing.
void ActNpc258(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 259: not built yet; it stays where it is and draws nothing.
void ActNpc259(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
