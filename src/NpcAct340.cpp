// NPC behaviours 340 to 360.
#include "NpcAct.h"

// Type 340: not built yet; it stays where it is and draws nothing.
void ActNpc340(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 341: not built yet; it stays where it is and draws nothing.
void ActNpc341(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 342: not built yet; it stays where it is and draws nothing.
void ActNpc342(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 343: not built yet; it stays where it is and draws nothing.
void ActNpc343(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 344: not built yet; it stays where it is and draws nothing.
void ActNpc344(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 345: not built yet; it stays where it is and draws nothing.
void ActNpc345(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 346: not built yet; it stays where it is and draws nothing.
void ActNpc346(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 347: not built yet; it stays where it is and draws nothing.
void ActNpc347(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 348: not built yet; it stays where it is and draws nothing.
void ActNpc348(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 349: not built yet; it stays where it is and draws nothing.
void ActNpc349(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 350: not built yet; it stays where it is and draws nothing.
void ActNpc350(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 351: not built yet; it stays where it is and draws nothing.
void ActNpc351(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 352: not built yet; it stays where it is and draws nothing.
void ActNpc352(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 353: not built yet; it stays where it is and draws nothing.
void ActNpc353(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 354: not built yet; it stays where it is and draws nothing.
void ActNpc354(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 355: not built yet; it stays where it is and draws nothing.
void ActNpc355(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 356: not built yet; it stays where it is and draws nothing.
void ActNpc356(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 357: not built yet; it stays where it is and draws nothing.
void ActNpc357(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 358: not built yet; it stays where it is and draws nothing.
void ActNpc358(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 359: not built yet; it stays where it is and draws nothing.
void ActNpc359(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 360: not built yet; it stays where it is and draws nothing.
void ActNpc360(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
