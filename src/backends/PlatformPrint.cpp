// The platform's error and info lines, the same in every desktop back end:
// compiled into each of them (the headless test back end keeps its own).

#include "Platform.h"

#include <cstdarg>
#include <cstdio>

namespace
{

// `prefix`, the formatted text and a new line on `stream`, flushed at once: a
// box may block after it, and a program killed then must not lose its line.
void PrintLine(FILE *stream, const char *prefix, const char *format, va_list arguments)
{
	fputs(prefix, stream);
	vfprintf(stream, format, arguments);
	fputc('\n', stream);
	fflush(stream);
}

} // namespace

void Backend_PrintError(const char *format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	PrintLine(stderr, "ERROR: ", format, arguments);
	va_end(arguments);
}

void Backend_PrintInfo(const char *format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	PrintLine(stdout, "INFO: ", format, arguments);
	va_end(arguments);
}
