// The NPC attribute table and the behaviour table.
#pragma once

#include "NpChar.h"

// One type's defaults; boxes in whole pixels.
struct NPC_TABLE_ENTRY
{
	unsigned short attr_bits;
	unsigned short life;
	unsigned char surface;
	unsigned char hurt_sound;
	unsigned char death_sound;
	unsigned char size_class;
	long long exp;
	long long contact_damage;
	unsigned char hit_box[4]; // front, top, back, bottom
	unsigned char view_box[4];
};

extern NPC_TABLE_ENTRY *gNpcTable;
// Number of entries loaded into gNpcTable (0 while none is loaded).
extern int gNpcTableCount;

typedef void (*NPCFUNCTION)(NPCHAR *npc);
extern const NPCFUNCTION gpNpcFuncTbl[NPC_TYPE_COUNT];

bool LoadNpcTable(const char *path);
void ReleaseNpcTable();
