/*
 * Reports load failures to the error stream and, when there is a module folder, to the log as
 * well, and keeps the mark of a fatal error. LoadProblem builds the text that callers hand to
 * ReportLoadError.
 */
#include "LoadError.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "File.h"
#include "Generic.h"
#include "backends/Platform.h"

namespace
{

bool fatal_error;

} // namespace

void PrintLoadError(const std::string &file, const std::string &problem)
{
	Backend_PrintError("%s: %s", file.c_str(), problem.c_str());
	fflush(stderr);
}

void ReportLoadError(const std::string &file, const std::string &problem, LoadErrorKind kind)
{
	PrintLoadError(file, problem);

	// Without a module folder (the program has not started) there is no
	// error.log to write to.
	if (!gModulePath.empty())
		ErrorLog((file + ": " + problem).c_str(), kind);
}

std::string LoadProblem(const char *format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	// Measuring uses up an argument list, so it runs on a copy and the original is left for the
	// writing pass.
	va_list copy;
	va_copy(copy, arguments);
	const int length = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);

	std::string text;
	// A format error (negative length) gives an empty text.
	if (length > 0)
	{
		// One byte more for the terminating zero, which the returned string leaves out.
		std::vector<char> buffer(static_cast<size_t>(length) + 1);
		vsnprintf(buffer.data(), buffer.size(), format, arguments);
		text.assign(buffer.data(), static_cast<size_t>(length));
	}
	va_end(arguments);
	return text;
}

void ShowFatalError(const char *title, const char *text)
{
	fatal_error = true;
	Backend_ShowMessageBox(title, text);
}

bool FatalErrorOccurred()
{
	return fatal_error;
}
