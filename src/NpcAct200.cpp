// NPC behaviours 200 to 219.
#include "NpcAct.h"

// Type 200: not built yet; it stays where it is and draws nothing.
void ActNpc200(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 201: not built yet; it stays where it is and draws nothing.
void ActNpc201(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 202: not built yet; it stays where it is and draws nothing.
void ActNpc202(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 203: not built yet; it stays where it is and draws nothing.
void ActNpc203(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 204: not built yet; it stays where it is and draws nothing.
void ActNpc204(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 205: not built yet; it stays where it is and draws nothing.
void ActNpc205(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 206: not built yet; it stays where it is and draws nothing.
void ActNpc206(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 207: not built yet; it stays where it is and draws nothing.
void ActNpc207(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 208: not built yet; it stays where it is and draws nothing.
void ActNpc208(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 209: not built yet; it stays where it is and draws nothing.
void ActNpc209(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 210: not built yet; it stays where it is and draws nothing.
void ActNpc210(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 211: not built yet; it stays where it is and draws nothing.
void ActNpc211(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 212: not built yet; it stays where it is and draws nothing.
void ActNpc212(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 213: not built yet; it stays where it is and draws nothing.
void ActNpc213(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 214: not built yet; it stays where it is and draws nothing.
void ActNpc214(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 215: not built yet; it stays where it is and draws nothing.
void ActNpc215(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 216: not built yet; it stays where it is and draws nothing.
void ActNpc216(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 217: not built yet; it stays where it is and draws nothing.
void ActNpc217(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 218: not built yet; it stays where it is and draws nothing.
void ActNpc218(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 219: not built yet; it stays where it is and draws nothing.
void ActNpc219(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
