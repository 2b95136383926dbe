// make_qve: writes an entity file (.qve) from its list.
//
//   make_qve --out PATH SOURCE
#include "DataToolCommon.h"
#include "ToolCommon.h"
#include "StageFiles.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_qve", ConvertEntities);
}
