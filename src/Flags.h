// Event and skip flags.
#pragma once

void InitFlags();
void InitSkipFlags();
