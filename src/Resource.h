// Files embedded in the program, looked up by name and type together.
#pragma once

#include <cstddef>

struct RESOURCE_ROW
{
	const char *type;
	const char *name;
	const unsigned char *data;
	size_t size;
};

// The table is generated at build time; its last row has type "DUMMY".
extern const RESOURCE_ROW gResourceTable[];
extern const size_t gResourceTableCount;

const unsigned char *FindResource(const char *name, const char *type, size_t *size);
