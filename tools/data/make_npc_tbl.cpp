// make_npc_tbl: writes the NPC attribute table (npc.tbl) from its CSV.
//
//   make_npc_tbl --out PATH SOURCE
#include "DataToolCommon.h"
#include "ToolCommon.h"
#include "NpcTable.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_npc_tbl", ConvertNpcTable);
}
