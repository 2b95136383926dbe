// NPC behaviours 300 to 319.
#include "NpcAct.h"

// Type 300: not built yet; it stays where it is and draws nothing.
void ActNpc300(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 301: not built yet; it stays where it is and draws nothing.
void ActNpc301(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 302: not built yet; it stays where it is and draws nothing.
void ActNpc302(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 303: not built yet; it stays where it is and draws nothing.
void ActNpc303(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 304: not built yet; it stays where it is and draws nothing.
void ActNpc304(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 305: not built yet; it stays where it is and draws nothing.
void ActNpc305(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 306: not built yet; it stays where it is and draws nothing.
void ActNpc306(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 307: not built yet; it stays where it is and draws nothing.
void ActNpc307(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 308: not built yet; it stays where it is and draws nothing.
void ActNpc308(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 309: not built yet; it stays where it is and draws nothing.
void ActNpc309(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 310: not built yet; it stays where it is and draws nothing.
void ActNpc310(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 311: not built yet; it stays where it is and draws nothing.
void ActNpc311(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 312: not built yet; it stays where it is and draws nothing.
void ActNpc312(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 313: not built yet; it stays where it is and draws nothing.
void ActNpc313(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 314: not built yet; it stays where it is and draws nothing.
void ActNpc314(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 315: not built yet; it stays where it is and draws nothing.
void ActNpc315(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 316: not built yet; it stays where it is and draws nothing.
void ActNpc316(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 317: not built yet; it stays where it is and draws nothing.
void ActNpc317(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 318: not built yet; it stays where it is and draws nothing.
void ActNpc318(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 319: not built yet; it stays where it is and draws nothing.
void ActNpc319(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
