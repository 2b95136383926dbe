// make_qva: writes tile-set attributes (.qva) from 16 rows of hex values.
//
//   make_qva --out PATH SOURCE
#include "DataToolCommon.h"
#include "ToolCommon.h"
#include "StageFiles.h"

int main(int argc, char **argv)
{
	return RunTextConverter(argc, argv, "make_qva", ConvertAttributes);
}
