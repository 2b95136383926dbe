#include "Escape.h"

int Call_Escape()
{
	return 1; // continue
}
