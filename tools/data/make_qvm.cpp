// make_qvm: writes a tile map (.qvm) from its text grid.
//
//   make_qvm --out PATH SOURCE
#include "DataToolCommon.h"
#include "ToolCommon.h"
#include "StageFiles.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_qvm", ConvertTileMap);
}
