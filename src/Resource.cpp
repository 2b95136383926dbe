/*
 * Scans the embedded table row by row; the first row matching both strings wins, and a miss leaves
 * `size` unwritten.
 */
#include "Resource.h"

#include <cstring>

const unsigned char *FindResource(const char *name, const char *type, size_t *size)
{
	for (size_t i = 0; i < gResourceTableCount; ++i)
	{
		const RESOURCE_ROW &row = gResourceTable[i];
		if (strcmp(row.name, name) == 0 && strcmp(row.type, type) == 0)
		{
			if (size != nullptr)
				*size = row.size;
			return row.data;
		}
	}

	return nullptr;
}
