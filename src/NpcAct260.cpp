// NPC behaviours 260 to 279.
#include "NpcAct.h"

// Type 260: not built yet; it stays where it is and draws nothing.
void ActNpc260(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 261: not built yet; it stays where it is and draws nothing.
void ActNpc261(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 262: not built yet; it stays where it is and draws nothing.
void ActNpc262(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 263: not built yet; it stays where it is and draws nothing.
void ActNpc263(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 264: not built yet; it stays where it is and draws nothing.
void ActNpc264(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 265: not built yet; it stays where it is and draws nothing.
void ActNpc265(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 266: not built yet; it stays where it is and draws nothing.
void ActNpc266(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 267: not built yet; it stays where it is and draws nothing.
void ActNpc267(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 268: not built yet; it stays where it is and draws nothing.
void ActNpc268(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 269: not built yet; it stays where it is and draws nothing.
void ActNpc269(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 270: not built yet; it stays where it is and draws nothing.
void ActNpc270(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 271: not built yet; it stays where it is and draws nothing.
void ActNpc271(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 272: not built yet; it stays where it is and draws nothing.
void ActNpc272(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 273: not built yet; it stays where it is and draws nothing.
void ActNpc273(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 274: not built yet; it stays where it is and draws nothing.
void ActNpc274(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 275: not built yet; it stays where it is and draws nothing.
void ActNpc275(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 276: not built yet; it stays where it is and draws nothing.
void ActNpc276(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 277: not built yet; it stays where it is and draws nothing.
void ActNpc277(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 278: not built yet; it stays where it is and draws nothing.
void ActNpc278(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 279: not built yet; it stays where it is and draws nothing.
void ActNpc279(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
