// Load failures that say which file failed and what is wrong with it, and
// the mark that makes a run that ended on a fatal error exit with 1.
#pragma once

#include <string>

// The number error.log gives a failed file, as the sprite-sheet lines do.
enum LoadErrorKind
{
	LOAD_ERROR_MISSING = 0, // the file cannot be opened
	LOAD_ERROR_DAMAGED = 1  // its content is refused
};

// Writes "ERROR: <file>: <problem>" to the error stream at once.
void PrintLoadError(const std::string &file, const std::string &problem);
// PrintLoadError, and "<file>: <problem>,<kind>" appended to error.log.
void ReportLoadError(const std::string &file, const std::string &problem, LoadErrorKind kind);
// printf-style text for the problem.
std::string LoadProblem(const char *format, ...)
#if defined(__GNUC__)
	__attribute__((format(printf, 1, 2)))
#endif
	;

// Shows the error box and marks the run as ended by a fatal error.
void ShowFatalError(const char *title, const char *text);
bool FatalErrorOccurred();
