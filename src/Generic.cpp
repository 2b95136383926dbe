/*
 * Gathers small file, log and text helpers that keep no state between calls. The logs and marker
 * files are looked up through ModuleFilePath, while the sheet and size checks take a path as
 * given. The log writers open and close their file on each call, so a written line does not wait
 * in a buffer.
 */
#include "Generic.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DataFormats.h"
#include "File.h"

bool IsEnableBitmap(const char *path)
{
	FILE *file = fopen(path, "rb");
	if (file == nullptr)
		return false;

	unsigned char mark[SHEET_END_MARK_SIZE];
	// In a file shorter than the mark this seek fails, so the sheet counts as unmarked.
	const bool read = fseek(file, -static_cast<long>(SHEET_END_MARK_SIZE), SEEK_END) == 0
		&& fread(mark, sizeof(mark), 1, file) == 1;
	fclose(file);

	return read && memcmp(mark, kSheetEndMark, sizeof(mark)) == 0;
}

bool ErrorLog(const char *string, int value)
{
	// A log that does not exist has size -1 and passes the size test below untouched.
	const std::string path = ModuleFilePath("error.log");

	// Keep the log from growing much past 100 KB.
	if (GetFileSizeLong(path.c_str()) > 102400)
		remove(path.c_str());

	FILE *file = fopen(path.c_str(), "a");
	if (file == nullptr)
		return false;

	fprintf(file, "%s,%d\n", string, value);
	fclose(file);
	return true;
}

bool IsKeyFile(const char *name)
{
	const std::string path = ModuleFilePath(name);
	FILE *file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;

	fclose(file);
	return true;
}

long GetFileSizeLong(const char *path)
{
	FILE *file = fopen(path, "rb");
	if (file == nullptr)
		return -1;

	// Stays -1 if the seek fails, so an error differs from an empty file's 0.
	long size = -1;
	if (fseek(file, 0, SEEK_END) == 0)
		size = ftell(file);
	fclose(file);
	return size;
}

bool IsShiftJIS(unsigned char c)
{
	// True for the first byte of a two-byte character: 0x82 passes, while 0xB1, a single-byte
	// katakana, does not.
	return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

bool GetCompileVersion(int *v1, int *v2, int *v3, int *v4)
{
	*v1 = 1;
	*v2 = 0;
	*v3 = 0;
	*v4 = 6;
	return true;
}

bool ReadCompileDate(const char *text, int *year, int *month, int *day)
{
	// Index 0 is a placeholder; any text not found, December's included, gives 12.
	static const char *const kMonths[12] = {"XXX", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov"};

	char month_string[16];
	// The width of 15 leaves room for the terminator in the 16-byte buffer.
	if (sscanf(text, "%15s %d %d", month_string, day, year) != 3)
		return false;

	// Declared outside the loop because its final value is the result: "Nov" stops at 11, "Dec"
	// runs through to 12.
	int i;
	for (i = 0; i < 12; ++i)
		if (strcmp(kMonths[i], month_string) == 0)
			break;

	*month = i;
	return true;
}

bool GetCompileDate(int *year, int *month, int *day) { return ReadCompileDate(__DATE__, year, month, day); }

bool WriteLog(const char *string, int value1, int value2, int value3)
{
	const std::string path = ModuleFilePath("debug.txt");
	// Unlike the error log, this one has no size limit and grows until DeleteLog removes it.
	FILE *file = fopen(path.c_str(), "a+");
	if (file == nullptr)
		return false;

	fprintf(file, "%s,%d,%d,%d\n", string, value1, value2, value3);
	fclose(file);
	return true;
}

void DeleteLog()
{
	const std::string path = ModuleFilePath("debug.txt");
	remove(path.c_str());
}
