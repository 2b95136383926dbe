#include "NpcTbl.h"

NPC_TABLE_ENTRY *gNpcTable;
int gNpcTableCount;

static void ActNpcNothing(NPCHAR *) {}

const NPCFUNCTION gpNpcFuncTbl[NPC_TYPE_COUNT] = {ActNpcNothing};

bool LoadNpcTable(const char *)
{
	return true;
}

void ReleaseNpcTable()
{
}
