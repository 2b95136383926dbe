// The NPC attribute table.
#pragma once

bool LoadNpcTable(const char *path);
void ReleaseNpcTable();
