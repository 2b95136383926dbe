// NPC behaviours 080 to 099.
#include "NpcAct.h"

// Type 80: not built yet; it stays where it is and draws nothing.
void ActNpc080(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 81: not built yet; it stays where it is and draws nothing.
void ActNpc081(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 82: not built yet; it stays where it is and draws nothing.
void ActNpc082(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 83: not built yet; it stays where it is and draws nothing.
void ActNpc083(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 84: not built yet; it stays where it is and draws nothing.
void ActNpc084(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 85: not built yet; it stays where it is and draws nothing.
void ActNpc085(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 86: not built yet; it stays where it is and draws nothing.
void ActNpc086(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 87: not built yet; it stays where it is and draws nothing.
void ActNpc087(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 88: not built yet; it stays where it is and draws nothing.
void ActNpc088(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 89: not built yet; it stays where it is and draws nothing.
void ActNpc089(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 90: not built yet; it stays where it is and draws nothing.
void ActNpc090(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 91: not built yet; it stays where it is and draws nothing.
void ActNpc091(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 92: not built yet; it stays where it is and draws nothing.
void ActNpc092(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 93: not built yet; it stays where it is and draws nothing.
void ActNpc093(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 94: not built yet; it stays where it is and draws nothing.
void ActNpc094(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 95: not built yet; it stays where it is and draws nothing.
void ActNpc095(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 96: not built yet; it stays where it is and draws nothing.
void ActNpc096(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 97: not built yet; it stays where it is and draws nothing.
void ActNpc097(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 98: not built yet; it stays where it is and draws nothing.
void ActNpc098(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 99: not built yet; it stays where it is and draws nothing.
void ActNpc099(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
