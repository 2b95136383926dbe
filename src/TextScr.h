// Event scripts and the message box.
#pragma once

bool InitTextScript2();
void EndTextScript();
int TextScriptProc();
void PutTextScript();
void RestoreTextScript();
