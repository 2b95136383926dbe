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

bool LoadTextScript_Stage(const char *name)
{
	(void)name;
	return true;
}

bool StartTextScript(int event)
{
	(void)event;
	return false;
}
