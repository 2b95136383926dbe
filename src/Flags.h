// Event and skip flags.
#pragma once

void InitFlags();
void InitSkipFlags();
// Whether event flag n is set.
bool GetNPCFlag(long n);
