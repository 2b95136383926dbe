#include "TextScr.h"

bool InitTextScript2()
{
	return true;
}

void EndTextScript()
{
}

int TextScriptProc()
{
	return 1; // continue
}

void PutTextScript()
{
}

void RestoreTextScript()
{
}
