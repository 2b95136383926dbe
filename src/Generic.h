// Small helpers: sheet end mark, error log, marker files, file sizes, version.
#pragma once

bool IsEnableBitmap(const char *path);
bool ErrorLog(const char *string, int value);
bool IsKeyFile(const char *name);
long GetFileSizeLong(const char *path);
bool IsShiftJIS(unsigned char c);
bool GetCompileVersion(int *v1, int *v2, int *v3, int *v4);
// The program's build date (__DATE__, as "Nov 24 2020"): month 1 to 11 by
// name, 12 for December or any other text, 0 for "XXX".
bool GetCompileDate(int *year, int *month, int *day);
// The same from a given text of that form; false when it has not three fields.
bool ReadCompileDate(const char *text, int *year, int *month, int *day);
bool WriteLog(const char *string, int value1, int value2, int value3);
void DeleteLog();
