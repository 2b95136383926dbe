// Screen fades.
#pragma once

void InitFade();
void SetFadeMask();
void ProcFade();
void PutFade();
