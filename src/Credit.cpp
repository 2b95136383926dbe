#include "Credit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common.h"
#include "Draw.h"
#include "Escape.h"
#include "File.h"
#include "Flags.h"
#include "Generic.h"
#include "Input.h"
#include "KeyControl.h"
#include "Melcora.h"
#include "MycParam.h"
#include "Stage.h"
#include "TextScr.h"

CREDIT_STATE Credit;
STRIP_ENTRY Strip[STRIP_COUNT];
ILLUST_STATE Illust;

namespace
{

constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kStripTextColour = 0xFEFFFF;
constexpr int kStripRise = 0x100;   // half a pixel a frame
constexpr int kStripGoneY = -8191;  // a line above this is freed
constexpr int kIllustStep = 0x5000; // 40 pixels a frame
constexpr int kScriptEnd = -1;      // a read position: nothing more to read

RECT StripRow(int i)
{
	return RECT{0, 16 * i, 320, 16 * i + 16};
}

void DrawStripText(int i)
{
	const RECT row = StripRow(i);
	CortBox2(&row, kBlack, SURF_CREDIT_TEXT);
	PutText2(0, 16 * i, Strip[i].text, kStripTextColour, SURF_CREDIT_TEXT);
}

// True when `count` bytes from `pos` lie inside the script.
bool Holds(long long pos, long long count)
{
	return pos >= 0 && pos + count <= Credit.size;
}

// Four characters, each its code minus that of "0"; the caller has checked
// that they are there.
int DecodeCreditNumber(long long pos)
{
	const unsigned char *p = reinterpret_cast<const unsigned char *>(Credit.buffer) + pos;
	return (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

// The step over one character: two bytes for a two-byte character.
long long CharLength(long long pos)
{
	return IsShiftJIS(static_cast<unsigned char>(Credit.buffer[pos])) ? 2 : 1;
}

// Reading ends here: what the end of the script does. A command cut off by
// the end of the script acts the same way.
int EndOfScript()
{
	return kScriptEnd;
}

// The read position after the label `label`, searched from `from`; the end
// of the script when there is none.
int FindLabel(long long from, int label)
{
	long long pos = from;
	while (pos < Credit.size)
	{
		if (Credit.buffer[pos] == 'l')
		{
			if (!Holds(pos + 1, 4))
				return EndOfScript();
			if (DecodeCreditNumber(pos + 1) == label)
				return static_cast<int>(pos + 5);
			pos += 5;
			continue;
		}
		pos += CharLength(pos);
	}
	return EndOfScript();
}

// "[" text "]" NNNN at `pos`: starts the line and gives the position after
// the cast number. The text is cut at 39 bytes, before a two-byte character
// that would not fit whole.
int ReadTextLine(long long pos)
{
	char text[CREDIT_TEXT_MAX + 1];
	int length = 0;
	bool full = false;
	long long i = pos + 1;
	for (;;)
	{
		if (i >= Credit.size)
			return EndOfScript();
		if (Credit.buffer[i] == ']')
			break;
		const long long step = CharLength(i);
		if (!Holds(i, step))
			return EndOfScript();
		if (!full && length + step <= CREDIT_TEXT_MAX)
		{
			for (long long k = 0; k < step; ++k)
				text[length++] = Credit.buffer[i + k];
		}
		else
		{
			full = true;
		}
		i += step;
	}
	text[length] = '\0';

	if (!Holds(i + 1, 4))
		return EndOfScript();
	const int cast = DecodeCreditNumber(i + 1);
	SetStripper(Credit.x, CREDIT_LINE_START_Y, text, cast);
	return static_cast<int>(i + 5);
}

// Runs the command at `pos`, or answers false when that byte starts none.
// *next receives the new read position.
bool RunCreditCommand(long long pos, int *next)
{
	switch (Credit.buffer[pos])
	{
	case '[':
		*next = ReadTextLine(pos);
		return true;

	case '!':
		if (!Holds(pos, 5))
			break;
		ChangeMusic(DecodeCreditNumber(pos + 1));
		*next = static_cast<int>(pos + 5);
		return true;

	case '+':
		if (!Holds(pos, 5))
			break;
		Credit.x = DecodeCreditNumber(pos + 1) * 512;
		*next = static_cast<int>(pos + 5);
		return true;

	case '-':
		if (!Holds(pos, 5))
			break;
		Credit.wait = DecodeCreditNumber(pos + 1);
		Credit.mode = CREDIT_MODE_WAITING;
		*next = static_cast<int>(pos + 5);
		return true;

	case '/':
		Credit.mode = CREDIT_MODE_STOPPED;
		*next = static_cast<int>(pos);
		return true;

	case '~':
		SetMelcoraFadeout();
		*next = static_cast<int>(pos + 1);
		return true;

	case 'f':
		if (!Holds(pos, 10))
			break;
		if (GetNPCFlag(DecodeCreditNumber(pos + 1)))
			*next = FindLabel(pos + 10, DecodeCreditNumber(pos + 6));
		else
			*next = static_cast<int>(pos + 10);
		return true;

	case 'j':
		if (!Holds(pos, 5))
			break;
		*next = FindLabel(pos + 5, DecodeCreditNumber(pos + 1));
		return true;

	default:
		return false;
	}

	// A command cut off by the end of the script.
	*next = EndOfScript();
	return true;
}

void ReadCredit()
{
	long long pos = Credit.offset;
	while (pos < Credit.size)
	{
		int next;
		if (RunCreditCommand(pos, &next))
		{
			Credit.offset = next == kScriptEnd ? static_cast<int>(Credit.size) : next;
			return;
		}
		++pos;
	}
	Credit.offset = static_cast<int>(Credit.size);
}

bool LoadIllust(int n)
{
	char name[24];
	snprintf(name, sizeof(name), "CREDIT%02d", n);
	return ReloadBitmap_Resource(name, SURF_CREDIT_PICTURE);
}

void FreeCreditBuffer()
{
	free(Credit.buffer);
	Credit.buffer = nullptr;
	Credit.size = 0;
}

} // namespace

void InitCreditScript()
{
	FreeCreditBuffer();
	Credit = CREDIT_STATE{};
	memset(Strip, 0, sizeof(Strip));
	// The strips' text lives only in its render target: a loss draws it again.
	SetSurfaceRestoreHook(RESTORE_SLOT_CREDIT_STRIPS, RestoreStripper);
}

void ReleaseCreditScript()
{
	FreeCreditBuffer();
}

bool StartCreditScript()
{
	FreeCreditBuffer();

	const std::string path = DataFilePath("Credit.tsc");
	const long size = GetFileSizeLong(path.c_str());
	if (size < 0)
		return false;

	char *buffer = static_cast<char *>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
	if (buffer == nullptr)
		return false;

	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
	{
		free(buffer);
		return false;
	}
	// A file that shrank since its size was taken holds only what was read.
	const size_t got = fread(buffer, 1, static_cast<size_t>(size), fp);
	fclose(fp);

	Credit.buffer = buffer;
	Credit.size = static_cast<long long>(got);
	EncryptionBinaryData2(reinterpret_cast<unsigned char *>(Credit.buffer), static_cast<long>(Credit.size));

	Credit.offset = 0;
	Credit.wait = 0;
	Credit.mode = CREDIT_MODE_READING;
	Illust.state = 0;
	Illust.x = ILLUST_HIDDEN_X;
	grcGame.left = 160;

	if (!ReloadBitmap_File("casts", SURF_CREDIT_CAST))
		return false;

	memset(Strip, 0, sizeof(Strip));
	return true;
}

void ActionCredit()
{
	if (Credit.offset >= Credit.size)
		return;

	switch (Credit.mode)
	{
	case CREDIT_MODE_WAITING:
		if (--Credit.wait <= 0)
			Credit.mode = CREDIT_MODE_READING;
		break;

	case CREDIT_MODE_READING:
		ReadCredit();
		break;

	default:
		break;
	}
}

void SetStripper(int x, int y, const char *text, int cast)
{
	for (int i = 0; i < STRIP_COUNT; ++i)
	{
		STRIP_ENTRY &strip = Strip[i];
		if (strip.state & 0x80)
			continue;

		strip.state = 0x80;
		strip.x = x;
		strip.y = y;
		strip.cast = cast;
		strncpy(strip.text, text, STRIP_TEXT_SIZE - 1);
		strip.text[STRIP_TEXT_SIZE - 1] = '\0';
		DrawStripText(i);
		return;
	}
}

void RestoreStripper()
{
	for (int i = 0; i < STRIP_COUNT; ++i)
		if (Strip[i].state & 0x80)
			DrawStripText(i);
}

void ActionStripper()
{
	for (STRIP_ENTRY &strip : Strip)
	{
		if (!(strip.state & 0x80))
			continue;
		if (Credit.mode != CREDIT_MODE_STOPPED)
			strip.y -= kStripRise;
		if (strip.y < kStripGoneY)
			strip.state = 0;
	}
}

void PutStripper()
{
	for (int i = 0; i < STRIP_COUNT; ++i)
	{
		const STRIP_ENTRY &strip = Strip[i];
		if (!(strip.state & 0x80))
			continue;

		const RECT row = StripRow(i);
		PutBitmap3(&grcFull, strip.x / 512, strip.y / 512, &row, SURF_CREDIT_TEXT);

		const int left = (strip.cast % CREDIT_CAST_COLUMNS) * CREDIT_CAST_SIZE;
		const int top = (strip.cast / CREDIT_CAST_COLUMNS) * CREDIT_CAST_SIZE;
		const RECT cell = {left, top, left + CREDIT_CAST_SIZE, top + CREDIT_CAST_SIZE};
		PutBitmap3(&grcFull, strip.x / 512 - 24, strip.y / 512 - 8, &cell, SURF_CREDIT_CAST);
	}
}

void ActionIllust()
{
	switch (Illust.state)
	{
	case 0:
		Illust.x = ILLUST_HIDDEN_X;
		break;

	case 1:
		Illust.x += kIllustStep;
		if (Illust.x > 0)
			Illust.x = 0;
		break;

	case 2:
		Illust.x -= kIllustStep;
		if (Illust.x < ILLUST_HIDDEN_X)
			Illust.x = ILLUST_HIDDEN_X;
		break;

	default:
		break;
	}
}

void PutIllust()
{
	const RECT picture = {0, 0, 160, 240};
	PutBitmap3(&grcFull, Illust.x / 512, 0, &picture, SURF_CREDIT_PICTURE);
}

void SetCreditIllust(int n)
{
	LoadIllust(n);
	Illust.state = 1;
}

void CutCreditIllust()
{
	Illust.state = 2;
}

void ReloadIllust(int n)
{
	LoadIllust(n);
}

int Scene_Descent(int variant)
{
	const RECT view = {80, 80, 240, 160};
	const RECT backdrop = {0, 0, 160, 80};
	const RECT island = {160, 0, 200, 24};
	const RECT ground = {160, 48, 320, 80};

	int fall = 0x8000;

	for (int frame = 0; frame < 900; ++frame)
	{
		GetTrg();

		if (gKey & KEYBIT_ESCAPE)
		{
			const int result = Call_Escape();
			if (result == MODAL_QUIT)
				return MODAL_QUIT;
			if (result == MODAL_RESTART)
				return MODAL_RESTART;
		}

		if (variant == 0)
		{
			fall += 51;
		}
		else if (variant == 1)
		{
			if (frame < 350)
				fall += 51;
			else if (frame < 500)
				fall += 25;
			else if (frame < 600)
				fall += 12;
		}

		CortBox(&grcFull, kBlack);
		PutBitmap4(&view, 80, 80, &backdrop, SURF_NPC_STAGE_1);
		PutBitmap3(&view, 148, fall / 512 - 12, &island, SURF_NPC_STAGE_1);
		PutBitmap3(&view, 80, 128, &ground, SURF_NPC_STAGE_1);

		PutTimeCounter(16, 8);
		PutFramePerSecound();

		if (!Flip_SystemTask())
			return MODAL_QUIT;

		// The slowed fall ends once frame 750 has been shown.
		if (variant == 1 && frame >= 750)
			break;
	}

	return MODAL_CONTINUE;
}
