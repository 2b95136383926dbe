// Event scripts and the message box.
#pragma once

bool InitTextScript2();
void EndTextScript();
int TextScriptProc();
void PutTextScript();
void RestoreTextScript();
// "Head.tsc" followed by the stage script `name`.
bool LoadTextScript_Stage(const char *name);
bool StartTextScript(int event);
