// Event scripts: the script buffer and its loaders, the interpreter and the
// message box.
#pragma once

#include <string>

#include "Common.h"

enum
{
	TEXT_SCRIPT_BUFFER_SIZE = 20480, // the loaded text and its NUL
	TEXT_LINE_CELLS = 35,            // character cells of one box line
	TEXT_LINE_COPY_SIZE = 64
};

// Interpreter modes.
enum
{
	TS_MODE_IDLE = 0,
	TS_MODE_READ = 1,
	TS_MODE_KEY_WAIT = 2,
	TS_MODE_SCROLL = 3,
	TS_MODE_WAIT = 4,
	TS_MODE_FADE_WAIT = 5,
	TS_MODE_YES_NO = 6,
	TS_MODE_WAIT_FLOOR = 7
};

// Message-box bits of TEXT_SCRIPT::flags.
enum
{
	TS_BOX_OPEN = 0x01,
	TS_BOX_FRAME = 0x02,
	TS_INSTANT = 0x10,
	TS_BOX_TOP = 0x20,
	TS_INSTANT_STICKY = 0x40
};

struct TEXT_SCRIPT
{
	std::string path; // the script last loaded in full, as the loader got it
	long long size;   // script bytes in the buffer
	unsigned char *data;

	unsigned char mode;
	unsigned char flags;
	int read_pos;
	int column;
	int line;
	int line_y[4];
	int wait;
	int wait_target;
	int no_event;
	signed char select;
	int face;
	int face_x;
	int item;
	int item_y;
	RECT clip_rect;
	unsigned char blink;
};

extern TEXT_SCRIPT gTS;
// What has been written into each line surface (redrawn after a surface loss).
extern char gTextScriptLine[4][TEXT_LINE_COPY_SIZE];
// Numbers the number command prints; the weapon-get command stores its
// ammunition in entry 0.
extern int gNumberTextScript[4];
extern const RECT gRect_line;

bool InitTextScript2();
void EndTextScript();
// Descrambles a script in place: every byte but the middle one loses the
// middle byte's value (a fixed default when it is 0).
void EncryptionBinaryData2(unsigned char *buffer, long len);
bool LoadTextScript2(const char *name);
// "Head.tsc" followed by the stage script `name`.
bool LoadTextScript_Stage(const char *name);
std::string GetTextScriptPath();

bool StartTextScript(int event);
bool JumpTextScript(int event);
void StopTextScript();
// One interpreter step: MODAL_QUIT, MODAL_CONTINUE or MODAL_RESTART.
int TextScriptProc();
void PutTextScript();
void RestoreTextScript();
void SetNumberTextScript(int index);

// The commands' side of the interpreter (the command table lives apart from
// the reading loop).

// What a command tells the reading loop.
enum TextScriptCommandResult
{
	TSC_GO_ON,    // read on in the same step
	TSC_END_STEP, // the step returns MODAL_CONTINUE
	TSC_QUIT,     // the step returns MODAL_QUIT
	TSC_RESTART   // the step returns MODAL_RESTART
};

// A command's result as the step's modal result: quit and restart pass
// through, the rest continue.
int ToModalResult(TextScriptCommandResult result);
// Whether a modal screen's result ends the command's event: true, with
// TSC_QUIT or TSC_RESTART in `out`, for MODAL_QUIT or MODAL_RESTART.
bool ModalEndsCommand(int modal_result, TextScriptCommandResult *out);

struct TextScriptCommand
{
	char name[4]; // three characters and a NUL
	int args;     // 0..4 numeric arguments of four characters each
	// Runs with gTS.read_pos still on the "<"; advances or jumps itself.
	TextScriptCommandResult (*run)(const int *args);
};

// The command named by the three bytes at `name`; null for an unknown name.
const TextScriptCommand *FindTextScriptCommand(const unsigned char *name);
// Bytes a command with `args` arguments takes: 4, 8, 13, 18 or 23.
int TextScriptCommandLength(int args);
// Clears the four lines: column and line 0, line_y 0, 16, 32, 48, the line
// surfaces black and their copies empty.
void ClearTextLine();
