// The ending credits.
#pragma once

void InitCreditScript();
void ReleaseCreditScript();
void ActionCredit();
void ActionIllust();
void ActionStripper();
void PutIllust();
void PutStripper();
void RestoreStripper();
// Loads "Credit.tsc" and starts the credits.
bool StartCreditScript();
// Slides in credit picture `n`; CutCreditIllust slides it out.
void SetCreditIllust(int n);
void CutCreditIllust();
// The island scene: 0 quit, 1 done, 2 restart.
int Scene_Descent(int variant);
