// Event scripts: the script buffer and its loaders, the event search, the
// interpreter step with its reading loop, and the message box.
//
// Everything that reads the buffer stays inside the loaded text: the first
// NUL or `gTS.size`, whichever comes first, is its end. Reading up to the end
// (or meeting a command that the end cuts off) runs the end command, so an
// event without an ending closes like any other.

#include "TextScr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DataFormats.h"
#include "Draw.h"
#include "Fade.h"
#include "File.h"
#include "Game.h"
#include "Generic.h"
#include "Input.h"
#include "LoadError.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "MycHit.h"
#include "Sound.h"
#include "backends/Platform.h"

TEXT_SCRIPT gTS;
char gTextScriptLine[4][TEXT_LINE_COPY_SIZE];
int gNumberTextScript[4];
const RECT gRect_line = {0, 0, 216, 16};

namespace
{

enum
{
	TEXT_COLOUR = 0xFEFFFF,
	// A reading step runs at most this many commands, so an event that jumps
	// to itself cannot hold the frame for ever.
	MAX_COMMANDS_PER_STEP = 4096,
	// A line copy keeps the characters that start in the line's first 35
	// cells; the last may be a two-byte one at cells 34 and 35.
	LINE_COPY_LIMIT = TEXT_LINE_CELLS + 1
};

static_assert(static_cast<int>(TEXT_SCRIPT_BUFFER_SIZE) == static_cast<int>(SCRIPT_BUFFER_SIZE), "the tools and the game share the buffer size");
static_assert(static_cast<int>(LINE_COPY_LIMIT) < static_cast<int>(TEXT_LINE_COPY_SIZE), "a full line copy and its NUL fit the copy");

const int kLineSurface[4] = {SURF_TEXT_LINE_0, SURF_TEXT_LINE_1, SURF_TEXT_LINE_2, SURF_TEXT_LINE_3};

// Bytes a loaded script may take: the buffer less its terminating NUL.
constexpr long long kMaxScriptSize = TEXT_SCRIPT_BUFFER_SIZE - 1;

// The end of the readable text as far as the size tells.
long long TextLimit()
{
	if (gTS.data == nullptr || gTS.size <= 0)
		return 0;
	return gTS.size < kMaxScriptSize ? gTS.size : kMaxScriptSize;
}

// Whether the `len` bytes from `pos` are all script text (inside the loaded
// size and none of them the NUL).
bool TextHas(long long pos, long long len)
{
	if (pos < 0 || len < 0 || pos + len > TextLimit())
		return false;
	for (long long i = pos; i < pos + len; ++i)
		if (gTS.data[i] == 0)
			return false;
	return true;
}

// The first position at or after `pos` that is not text.
long long TextEndFrom(long long pos)
{
	while (TextHas(pos, 1))
		++pos;
	return pos;
}

// Four characters as a number; nothing is validated.
int DecodeNumber(long long pos)
{
	const unsigned char *p = gTS.data + pos;
	return (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

int LineSlot(int line)
{
	const int slot = line % 4;
	return slot < 0 ? slot + 4 : slot;
}

// Appends a character's bytes to a line copy while the character starts
// within the line's 35 cells.
void AppendToLineCopy(int slot, const char *bytes, size_t count)
{
	char *copy = gTextScriptLine[slot];
	const size_t length = strlen(copy);
	if (length >= TEXT_LINE_CELLS || length + count > LINE_COPY_LIMIT)
		return;
	memcpy(copy + length, bytes, count);
	copy[length + count] = '\0';
}

void ClearLineSurface(int slot)
{
	CortBox2(&gRect_line, 0, kLineSurface[slot]);
	gTextScriptLine[slot][0] = '\0';
}

// A line that lands in the hidden slot below the box starts the scroll: the
// slot is emptied and the reading waits for the lines to move up.
void CheckNewLine(int line)
{
	const int slot = LineSlot(line);
	if (gTS.line_y[slot] != 48)
		return;
	g_GameFlags |= GAMEFLAG_EVENT_RUNNING;
	gTS.mode = TS_MODE_SCROLL;
	ClearLineSurface(slot);
}

// Positions the interpreter at the start of event `event`; on failure it
// stays where the search stopped.
bool FindEvent(int event)
{
	long long i = 0;
	while (TextHas(i, 1))
	{
		if (gTS.data[i] != '#')
		{
			++i;
			continue;
		}

		if (!TextHas(i + 1, 4))
		{
			// A label cut off by the end of the text.
			gTS.read_pos = static_cast<int>(TextEndFrom(i + 1));
			return false;
		}

		const int number = DecodeNumber(i + 1);
		if (number == event)
		{
			long long start;
			if (gTS.data[i + 1] == '\n')
			{
				start = i + 2;
			}
			else
			{
				start = i + 2;
				while (TextHas(start, 1) && gTS.data[start] != '\n')
					++start;
				if (TextHas(start, 1))
					++start; // past the line feed
			}
			gTS.read_pos = static_cast<int>(start);
			return true;
		}

		if (number > event)
		{
			gTS.read_pos = static_cast<int>(i + 1);
			return false;
		}

		i += 2;
	}

	gTS.read_pos = static_cast<int>(i);
	return false;
}

// The end of the text ends the event as the end command does.
int RunEndCommand()
{
	const TextScriptCommand *end = FindTextScriptCommand(reinterpret_cast<const unsigned char *>("END"));
	if (end == nullptr || end->run == nullptr)
	{
		gTS.mode = TS_MODE_IDLE;
		return MODAL_CONTINUE;
	}
	const int no_args[4] = {0, 0, 0, 0};
	return ToModalResult(end->run(no_args));
}

int UnknownCommand()
{
	const unsigned char *name = gTS.data + gTS.read_pos + 1;
	char message[64];
	snprintf(message, sizeof(message), "不明のコード:<%c%c%c", name[0], name[1], name[2]);
	ShowFatalError("エラー", message);
	return MODAL_QUIT;
}

// Instant text: the run up to the next command or line end appears at once
// as the whole line. Only what starts within the line's 35 cells is drawn;
// the rest of the run is passed over.
void PutInstantRun()
{
	const int slot = LineSlot(gTS.line);
	char run[TEXT_LINE_COPY_SIZE];
	size_t kept = 0;
	long long pos = gTS.read_pos;
	while (TextHas(pos, 1) && gTS.data[pos] != '<' && gTS.data[pos] != '\r')
	{
		const int bytes = gTS.data[pos] >= 0x80 ? 2 : 1;
		if (!TextHas(pos, bytes))
			break; // a lead byte without its pair: the next step ends the event
		if (kept < TEXT_LINE_CELLS)
		{
			memcpy(run + kept, gTS.data + pos, bytes);
			kept += bytes;
		}
		pos += bytes;
	}
	run[kept] = '\0';

	PutText2(0, 0, run, TEXT_COLOUR, kLineSurface[slot]);
	memcpy(gTextScriptLine[slot], run, kept + 1);
	gTS.read_pos = static_cast<int>(pos);
	gTS.column = static_cast<int>(kept);
	if (gTS.column > TEXT_LINE_CELLS - 1)
		CheckNewLine(gTS.line);
}

// One character of message text (1 or 2 bytes) at the current column.
void PutCharacter()
{
	const int slot = LineSlot(gTS.line);
	const int surface = kLineSurface[slot];
	const int x = gTS.column * 6;
	const unsigned char lead = gTS.data[gTS.read_pos];
	char bytes[3] = {static_cast<char>(lead), '\0', '\0'};
	int count = 1;

	if (lead >= 0x80)
	{
		bytes[1] = static_cast<char>(gTS.data[gTS.read_pos + 1]);
		count = 2;
		PutText2(x, 0, bytes, TEXT_COLOUR, surface);
	}
	else if (lead == '=')
	{
		const RECT picture = {64, 48, 72, 56};
		Surface2Surface(x, 2, &picture, surface, SURF_TEXT_BOX);
	}
	else
	{
		PutText2(x, 0, bytes, TEXT_COLOUR, surface);
	}

	AppendToLineCopy(slot, bytes, static_cast<size_t>(count));
	PlaySoundObject(2, SOUND_PLAY_ONCE);
	gTS.blink = 0;
	gTS.read_pos += count;
	gTS.column += count;

	if (gTS.column > TEXT_LINE_CELLS - 1)
	{
		CheckNewLine(gTS.line);
		gTS.column = 0;
		++gTS.line;
		CheckNewLine(gTS.line);
	}
}

// Reads commands and line ends until a character is written, a command ends
// the step or the text ends.
int ReadScript()
{
	int commands = 0;
	for (;;)
	{
		if (!TextHas(gTS.read_pos, 1))
			return RunEndCommand();

		const unsigned char c = gTS.data[gTS.read_pos];

		if (c == '<')
		{
			if (commands >= MAX_COMMANDS_PER_STEP)
				return MODAL_CONTINUE;
			++commands;

			if (!TextHas(gTS.read_pos, 4))
				return RunEndCommand();
			const TextScriptCommand *command = FindTextScriptCommand(gTS.data + gTS.read_pos + 1);
			if (command == nullptr || command->run == nullptr)
				return UnknownCommand();
			const int arg_count = command->args < 0 ? 0 : (command->args > 4 ? 4 : command->args);
			if (!TextHas(gTS.read_pos, TextScriptCommandLength(arg_count)))
				return RunEndCommand();

			int args[4] = {0, 0, 0, 0};
			for (int i = 0; i < arg_count; ++i)
				args[i] = DecodeNumber(gTS.read_pos + 4 + 5 * i);

			const TextScriptCommandResult result = command->run(args);
			if (result != TSC_GO_ON)
				return ToModalResult(result);
			continue;
		}

		if (c == '\r')
		{
			gTS.column = 0;
			gTS.read_pos += 2;
			if (gTS.flags & TS_BOX_OPEN)
			{
				++gTS.line;
				CheckNewLine(gTS.line);
			}
			continue;
		}

		if (c >= 0x80 && !TextHas(gTS.read_pos, 2))
			return RunEndCommand(); // the pair would take the end of the text

		if (gTS.flags & TS_INSTANT)
			PutInstantRun();
		else
			PutCharacter();
		return MODAL_CONTINUE;
	}
}

void ResetLineOffsets()
{
	for (int i = 0; i < 4; ++i)
		gTS.line_y[i] = i * 16;
}

// The results that leave the interpreter, as a command gives them and as a
// step or a modal screen returns them.
const struct
{
	TextScriptCommandResult command;
	int modal;
} kLeavingResults[] = {
	{TSC_QUIT, MODAL_QUIT},
	{TSC_RESTART, MODAL_RESTART},
};

} // namespace

int ToModalResult(TextScriptCommandResult result)
{
	for (const auto &leaving : kLeavingResults)
		if (leaving.command == result)
			return leaving.modal;
	return MODAL_CONTINUE;
}

bool ModalEndsCommand(int modal_result, TextScriptCommandResult *out)
{
	for (const auto &leaving : kLeavingResults)
	{
		if (leaving.modal == modal_result)
		{
			*out = leaving.command;
			return true;
		}
	}
	return false;
}

// --- buffer and loaders ------------------------------------------------------

bool InitTextScript2()
{
	g_GameFlags &= ~GAMEFLAG_EVENT_RUNNING;
	gTS.mode = TS_MODE_IDLE;

	for (int i = 0; i < 4; ++i)
		MakeSurface_Generic(gRect_line.right, gRect_line.bottom, kLineSurface[i], false, true);
	memset(gTextScriptLine, 0, sizeof(gTextScriptLine));
	// The lines live only in these render targets: a loss draws them again.
	SetSurfaceRestoreHook(RESTORE_SLOT_TEXT_SCRIPT, RestoreTextScript);

	free(gTS.data);
	gTS.data = static_cast<unsigned char *>(calloc(TEXT_SCRIPT_BUFFER_SIZE, 1));
	gTS.size = 0;
	return gTS.data != nullptr;
}

void EndTextScript()
{
	free(gTS.data);
	gTS.data = nullptr;
	gTS.size = 0;
	ReleaseSurface(SURF_TEXT_BOX);
	for (int i = 0; i < 4; ++i)
		ReleaseSurface(kLineSurface[i]);
}

void EncryptionBinaryData2(unsigned char *buffer, long len)
{
	if (buffer == nullptr || len <= 0)
		return;
	const long middle = len / 2;
	unsigned char key = buffer[middle];
	if (key == 0)
		key = SCRIPT_DEFAULT_KEY;
	for (long i = 0; i < len; ++i)
		if (i != middle)
			buffer[i] = static_cast<unsigned char>(buffer[i] - key);
}

namespace
{

// Reads `size` bytes of the file at `path` to `at` in the buffer, descrambles
// them and ends them with a NUL.
bool ReadScriptFile(const std::string &path, long size, long long at)
{
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
		return false;
	if (size > 0)
	{
		const size_t got = fread(gTS.data + at, 1, static_cast<size_t>(size), fp);
		(void)got; // the size came from the file system; a short read is not detected
	}
	EncryptionBinaryData2(gTS.data + at, size);
	gTS.data[at + size] = 0;
	fclose(fp);
	return true;
}

} // namespace

bool LoadTextScript2(const char *name)
{
	if (gTS.data == nullptr || name == nullptr)
		return false;

	const std::string path = DataFilePath(name);
	const long size = GetFileSizeLong(path.c_str());
	if (size < 0)
	{
		ReportLoadError(path, "the script cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}
	if (size > kMaxScriptSize)
	{
		// The buffer stays as it was.
		ReportLoadError(path, LoadProblem("the script's %ld bytes do not fit the %lld a script may take", size, kMaxScriptSize), LOAD_ERROR_DAMAGED);
		return false;
	}

	if (!ReadScriptFile(path, size, 0))
	{
		ReportLoadError(path, "the script cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}
	if (size == 0)
		ReportLoadError(path, "the script is empty", LOAD_ERROR_DAMAGED);
	gTS.size = size;
	gTS.path = name;
	return true;
}

bool LoadTextScript_Stage(const char *name)
{
	if (gTS.data == nullptr || name == nullptr)
		return false;

	const std::string head_path = DataFilePath("Head.tsc");
	const std::string stage_path = DataFilePath(name);
	const long head_size = GetFileSizeLong(head_path.c_str());
	if (head_size < 0)
	{
		ReportLoadError(head_path, "the head script cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}
	// Both sizes are checked before the buffer changes: together they must
	// leave room for the NUL.
	const long stage_size = GetFileSizeLong(stage_path.c_str());
	if (head_size > kMaxScriptSize)
	{
		ReportLoadError(head_path, LoadProblem("the head script's %ld bytes do not fit the %lld a script may take", head_size, kMaxScriptSize), LOAD_ERROR_DAMAGED);
		return false;
	}
	if (stage_size > 0 && stage_size > kMaxScriptSize - head_size)
	{
		ReportLoadError(stage_path, LoadProblem("the stage script's %ld bytes and the head script's %ld do not fit the %lld a script may take", stage_size, head_size, kMaxScriptSize), LOAD_ERROR_DAMAGED);
		return false;
	}

	if (!ReadScriptFile(head_path, head_size, 0))
	{
		ReportLoadError(head_path, "the head script cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}
	if (stage_size < 0 || !ReadScriptFile(stage_path, stage_size, head_size))
	{
		// The head script alone stays in the buffer.
		ReportLoadError(stage_path, "the stage script cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	// An empty file loads, but leaves the stage without its events.
	if (head_size == 0)
		ReportLoadError(head_path, "the head script is empty", LOAD_ERROR_DAMAGED);
	if (stage_size == 0)
		ReportLoadError(stage_path, "the stage script is empty", LOAD_ERROR_DAMAGED);

	gTS.size = head_size + stage_size;
	gTS.path = name;
	return true;
}

std::string GetTextScriptPath()
{
	return gTS.path;
}

// --- starting and stopping -----------------------------------------------------

bool StartTextScript(int event)
{
	gTS.mode = TS_MODE_READ;
	gTS.flags = 0;
	gTS.clip_rect = RECT{52, 184, 268, 232};
	g_GameFlags |= GAMEFLAG_WORLD_RUNS | GAMEFLAG_EVENT_RUNNING;
	gTS.wait = 4; // the first step reads at once
	gTS.blink = 0;
	gTS.face = 0;
	gTS.item = 0;
	gMC.hurt_timer = 0;
	gTS.read_pos = 0;
	gTS.column = 0;
	gTS.line = 0;
	return FindEvent(event);
}

bool JumpTextScript(int event)
{
	g_GameFlags |= GAMEFLAG_EVENT_RUNNING;
	gTS.mode = TS_MODE_READ;
	gTS.wait = 4;
	gTS.blink = 0;
	ClearTextLine();
	return FindEvent(event);
}

void StopTextScript()
{
	g_GameFlags = (g_GameFlags & ~GAMEFLAG_EVENT_RUNNING) | GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	gTS.mode = TS_MODE_IDLE;
	gTS.flags = 0;
}

int TextScriptCommandLength(int args)
{
	if (args <= 0)
		return 4;
	return 3 + 5 * (args > 4 ? 4 : args);
}

void ClearTextLine()
{
	gTS.column = 0;
	gTS.line = 0;
	ResetLineOffsets();
	for (int i = 0; i < 4; ++i)
		ClearLineSurface(i);
}

// --- the step ----------------------------------------------------------------

int TextScriptProc()
{
	switch (gTS.mode)
	{
	case TS_MODE_READ:
	{
		++gTS.wait;
		if (!(g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && (gKey & (gKeyOk | gKeyCancel)))
			gTS.wait += 4;
		if (gTS.wait < 4)
			break;
		gTS.wait = 0;
		const int result = ReadScript();
		if (result != MODAL_CONTINUE)
			return result;
		break;
	}

	case TS_MODE_KEY_WAIT:
		if (gKeyTrg & (gKeyOk | gKeyCancel))
			gTS.mode = TS_MODE_READ;
		break;

	case TS_MODE_SCROLL:
		for (int i = 0; i < 4; ++i)
		{
			gTS.line_y[i] -= 4;
			if (gTS.line_y[i] == 0)
				gTS.mode = TS_MODE_READ;
			if (gTS.line_y[i] == -16)
				gTS.line_y[i] = 48;
		}
		break;

	case TS_MODE_WAIT:
		if (gTS.wait_target == 9999)
			break; // for ever
		if (gTS.wait < 9999)
			++gTS.wait;
		if (gTS.wait >= gTS.wait_target)
		{
			gTS.mode = TS_MODE_READ;
			gTS.blink = 0;
		}
		break;

	case TS_MODE_FADE_WAIT:
		if (GetFadeActive())
			break;
		gTS.mode = TS_MODE_READ;
		gTS.blink = 0;
		break;

	case TS_MODE_YES_NO:
		if (gTS.wait <= 15)
		{
			++gTS.wait; // no input for the first 16 frames
			break;
		}
		if (gKeyTrg & gKeyOk)
		{
			PlaySoundObject(18, SOUND_PLAY_ONCE);
			if (gTS.select == 1)
			{
				JumpTextScript(gTS.no_event);
			}
			else
			{
				gTS.mode = TS_MODE_READ;
				gTS.blink = 0;
			}
		}
		if (gKeyTrg & gKeyLeft)
		{
			gTS.select = 0;
			PlaySoundObject(1, SOUND_PLAY_ONCE);
		}
		if (gKeyTrg & gKeyRight)
		{
			gTS.select = 1;
			PlaySoundObject(1, SOUND_PLAY_ONCE);
		}
		break;

	case TS_MODE_WAIT_FLOOR:
		if (gMC.hit_flags & HIT_FLOOR)
		{
			gTS.mode = TS_MODE_READ;
			gTS.blink = 0;
		}
		break;

	default:
		break;
	}

	if (gTS.mode == TS_MODE_IDLE)
		g_GameFlags &= ~GAMEFLAG_EVENT_RUNNING;
	else
		g_GameFlags |= GAMEFLAG_EVENT_RUNNING;
	return MODAL_CONTINUE;
}

// --- numbers, drawing, restoring ---------------------------------------------------

// Prints entry `index` (0..3; other indexes print nothing). Values are shown
// within 0..9999: below 0 prints 0 and above 9999 prints 9999.
void SetNumberTextScript(int index)
{
	if (index < 0 || index > 3)
		return;

	int value = gNumberTextScript[index];
	if (value < 0)
		value = 0;
	if (value > 9999)
		value = 9999;

	char digits[8];
	const int count = snprintf(digits, sizeof(digits), "%d", value);
	const int slot = LineSlot(gTS.line);
	PutText2(gTS.column * 6, 0, digits, TEXT_COLOUR, kLineSurface[slot]);
	for (int i = 0; i < count; ++i)
		AppendToLineCopy(slot, digits + i, 1);
	PlaySoundObject(2, SOUND_PLAY_ONCE);
	gTS.blink = 0;

	if (gTS.column + count > TEXT_LINE_CELLS - 1)
	{
		gTS.column = 0;
		++gTS.line;
		CheckNewLine(gTS.line);
	}
	else
	{
		gTS.column += count;
	}
}

void PutTextScript()
{
	if (gTS.mode == TS_MODE_IDLE || !(gTS.flags & TS_BOX_OPEN))
		return;

	const int top = (gTS.flags & TS_BOX_TOP) ? 32 : 184;
	gTS.clip_rect.top = top;
	gTS.clip_rect.bottom = top + 48;

	if (gTS.flags & TS_BOX_FRAME)
	{
		const RECT frame_top = {0, 0, 244, 8};
		const RECT frame_middle = {0, 8, 244, 16};
		const RECT frame_bottom = {0, 16, 244, 24};
		PutBitmap3(&grcFull, 38, top - 10, &frame_top, SURF_TEXT_BOX);
		for (int i = 0; i < 6; ++i)
			PutBitmap3(&grcFull, 38, top - 2 + i * 8, &frame_middle, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 38, top + 46, &frame_bottom, SURF_TEXT_BOX);
	}

	// The face slides in from behind the box's left edge.
	if (gTS.face_x <= 26623)
		gTS.face_x += 4096;
	const RECT face = {(gTS.face % 6) * 48, (gTS.face / 6) * 48, (gTS.face % 6) * 48 + 48, (gTS.face / 6) * 48 + 48};
	PutBitmap3(&gTS.clip_rect, gTS.face_x / 512, top - 3, &face, SURF_FACES);

	const int text_x = gTS.face != 0 ? 108 : 52;
	for (int i = 0; i < 4; ++i)
		PutBitmap3(&gTS.clip_rect, text_x, top + gTS.line_y[i], &gRect_line, kLineSurface[i]);

	const unsigned char blink = gTS.blink++;
	if (blink % 20 > 12 && gTS.mode == TS_MODE_KEY_WAIT)
	{
		const int cx = text_x + gTS.column * 6;
		const int cy = top + gTS.line_y[LineSlot(gTS.line)];
		const RECT cursor = {cx, cy, cx + 5, cy + 11};
		CortBox(&cursor, TEXT_COLOUR);
	}

	if (gTS.item != 0)
	{
		const RECT item_frame_1 = {0, 0, 72, 16};
		const RECT item_frame_2 = {0, 8, 72, 24};
		const RECT item_frame_3 = {240, 0, 244, 8};
		const RECT item_frame_4 = {240, 8, 244, 16};
		const RECT item_frame_5 = {240, 16, 244, 24};
		PutBitmap3(&grcFull, 120, 128, &item_frame_1, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 120, 144, &item_frame_2, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 192, 128, &item_frame_3, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 192, 136, &item_frame_4, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 192, 144, &item_frame_4, SURF_TEXT_BOX);
		PutBitmap3(&grcFull, 192, 152, &item_frame_5, SURF_TEXT_BOX);

		if (gTS.item_y <= 135)
			++gTS.item_y;

		if (gTS.item >= 1000)
		{
			const int n = gTS.item - 1000;
			const RECT picture = {(n % 8) * 32, (n / 8) * 16, (n % 8) * 32 + 32, (n / 8) * 16 + 16};
			PutBitmap3(&grcFull, 140, gTS.item_y, &picture, SURF_ITEM_ICONS);
		}
		else
		{
			const RECT picture = {(gTS.item % 16) * 16, (gTS.item / 16) * 16, (gTS.item % 16) * 16 + 16, (gTS.item / 16) * 16 + 16};
			PutBitmap3(&grcFull, 148, gTS.item_y, &picture, SURF_WEAPON_ICONS);
		}
	}

	if (gTS.mode == TS_MODE_YES_NO)
	{
		const int y = gTS.wait == 0 ? 152 : (gTS.wait == 1 ? 148 : 144);
		const RECT box = {152, 48, 244, 80};
		PutBitmap3(&grcFull, 216, y, &box, SURF_TEXT_BOX);
		if (gTS.wait >= 16)
		{
			const RECT hand = {112, 88, 128, 104};
			PutBitmap3(&grcFull, 211 + 41 * gTS.select, 154, &hand, SURF_TEXT_BOX);
		}
	}
}

void RestoreTextScript()
{
	for (int i = 0; i < 4; ++i)
	{
		CortBox2(&gRect_line, 0, kLineSurface[i]);
		PutText2(0, 0, gTextScriptLine[i], TEXT_COLOUR, kLineSurface[i]);
	}
}
