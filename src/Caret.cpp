#include "Caret.h"

#include <cstdint>
#include <cstring>

#include "Draw.h"
#include "MyRandom.h"
#include "Triangle.h"

CARET gCrt[CARET_MAX];

namespace
{

const RECT kNoPicture = {0, 0, 0, 0};

// Advances the animation of frame time `frame_time`; false when it has passed
// `last_frame` and the record was freed.
bool Animate(CARET *crt, int frame_time, int last_frame)
{
	if (++crt->anim_wait > frame_time - 1)
	{
		crt->anim_wait = 0;
		++crt->anim_frame;
	}

	if (crt->anim_frame > last_frame)
	{
		crt->state = 0;
		return false;
	}
	return true;
}

// A picture from a row of equal cells: {left + step k, top, left + step k + w, top + h}.
RECT Cell(int left, int top, int step, int width, int height, int k)
{
	return RECT{left + step * k, top, left + step * k + width, top + height};
}

// Blinking kinds: the picture of the blink phase, from the frame count in
// anim_wait.
const RECT &Blink(const CARET *crt, const RECT *pictures, int count)
{
	return pictures[(crt->anim_wait / 2) % count];
}

// Counts this frame in anim_wait and moves up by `step` in each of the first
// `frames` frames; false in frame `life`, when the record is freed.
bool RiseAndAge(CARET *crt, int step, int frames, int life)
{
	++crt->anim_wait;
	if (crt->anim_wait <= frames)
		crt->y -= step;
	if (crt->anim_wait >= life)
	{
		crt->state = 0;
		return false;
	}
	return true;
}

// Blinking kinds that end once their count passes `last`; false when freed.
bool CountTo(CARET *crt, int last)
{
	if (++crt->anim_wait > last)
	{
		crt->state = 0;
		return false;
	}
	return true;
}

void ActCaret00(CARET *)
{
}

// Bubbles and splash drops that fall back.
void ActCaret01(CARET *crt)
{
	if (crt->action_no == 0)
	{
		crt->action_no = 1;
		crt->vx = Random(-0x400, 0x400);
		crt->vy = Random(-0x400, 0);
	}

	crt->vy += 0x40;
	crt->y += crt->vy;
	crt->x += crt->vx;

	if (!Animate(crt, 6, 3))
		return;

	crt->rect = crt->direction == 0 ? Cell(0, 64, 8, 8, 8, crt->anim_frame) : Cell(64, 24, 8, 8, 8, crt->anim_frame);
}

// Bullet impacts: rising puff, blinking spark or a bounce off a wall.
void ActCaret02(CARET *crt)
{
	static const RECT kSpark[3] = {{0, 32, 16, 48}, {32, 32, 48, 48}, {16, 32, 32, 48}};

	switch (crt->direction)
	{
	case 0:
		crt->vy -= 0x10;
		crt->y += crt->vy;
		if (Animate(crt, 6, 3))
			crt->rect = Cell(0, 32, 16, 16, 16, crt->anim_frame);
		break;
	case 1:
		if (CountTo(crt, 24))
			crt->rect = Blink(crt, kSpark, 3);
		break;
	case 2:
		if (Animate(crt, 3, 3))
			crt->rect = Cell(176, 0, 16, 16, 16, crt->anim_frame);
		break;
	default:
		break;
	}
}

void ActCaret03(CARET *crt)
{
	if (Animate(crt, 3, 3))
		crt->rect = Cell(0, 48, 16, 16, 16, crt->anim_frame);
}

// Kinds 4 and 6; the direction (0..2) picks the row.
void ActCaret04(CARET *crt)
{
	if (Animate(crt, 2, 2))
		crt->rect = Cell(64, 32 + 16 * crt->direction, 16, 16, 16, crt->anim_frame);
}

// The rising "z" of a sleeper.
void ActCaret05(CARET *crt)
{
	static const RECT kPictures[7] = {
		{32, 64, 40, 72}, {32, 72, 40, 80}, {40, 64, 48, 72}, {40, 72, 48, 80},
		{40, 64, 48, 72}, {40, 72, 48, 80}, {40, 64, 48, 72}};

	if (!Animate(crt, 5, 6))
		return;

	crt->x += 0x80;
	crt->y -= 0x80;
	crt->rect = kPictures[crt->anim_frame];
}

void ActCaret07(CARET *crt)
{
	switch (crt->direction)
	{
	case 0:
		crt->x -= 0x400;
		break;
	case 1:
		crt->y -= 0x400;
		break;
	case 2:
		crt->x += 0x400;
		break;
	case 3:
		crt->y += 0x400;
		break;
	default:
		break;
	}

	if (Animate(crt, 2, 6))
		crt->rect = Cell(56, 0, 8, 8, 8, crt->anim_frame);
}

void ActCaret08(CARET *crt)
{
	crt->rect = crt->direction == 0 ? RECT{16, 80, 32, 96} : RECT{32, 80, 48, 96};
}

// The question mark of a fruitless inspection.
void ActCaret09(CARET *crt)
{
	if (!RiseAndAge(crt, 0x800, 4, 32))
		return;
	crt->rect = crt->direction == 0 ? RECT{0, 80, 16, 96} : RECT{48, 64, 64, 80};
}

// Level-up (direction 0) and level-down labels.
void ActCaret10(CARET *crt)
{
	static const RECT kUp[2] = {{0, 0, 56, 16}, {0, 16, 56, 32}};
	static const RECT kDown[2] = {{0, 96, 56, 112}, {0, 112, 56, 128}};

	if (RiseAndAge(crt, crt->direction == 0 ? 0x400 : 0x200, 19, 80))
		crt->rect = Blink(crt, crt->direction == 0 ? kUp : kDown, 2);
}

void ActCaret11(CARET *crt)
{
	if (crt->action_no == 0)
	{
		crt->action_no = 1;
		const unsigned char angle = static_cast<unsigned char>(Random(0, 0xFF));
		crt->vx = GetCos(angle) * 2;
		crt->vy = GetSin(angle) * 2;
	}

	crt->y += crt->vy;
	crt->x += crt->vx;

	if (Animate(crt, 3, 6))
		crt->rect = Cell(56, 8, 8, 8, 8, crt->anim_frame);
}

void ActCaret12(CARET *crt)
{
	if (Animate(crt, 3, 1))
		crt->rect = Cell(112, 0, 32, 32, 32, crt->anim_frame);
}

// Sparks; direction 5 also drifts left.
void ActCaret13(CARET *crt)
{
	static const RECT kPictures[2] = {{56, 24, 64, 32}, {0, 0, 0, 0}};

	if (crt->action_no == 0)
	{
		crt->action_no = 1;
		if (crt->direction == 0)
		{
			crt->vx = Random(-0x600, 0x600);
			crt->vy = Random(-0x200, 0x200);
		}
		else if (crt->direction == 1)
		{
			crt->vy = -0x200 * Random(1, 3);
		}
	}

	if (crt->direction == 0)
	{
		crt->vx = crt->vx * 4 / 5;
		crt->vy = crt->vy * 4 / 5;
	}
	crt->y += crt->vy;
	crt->x += crt->vx;
	if (crt->direction == 5)
		crt->x -= 0x800;

	if (CountTo(crt, 20))
		crt->rect = Blink(crt, kPictures, 2);
}

void ActCaret14(CARET *crt)
{
	if (Animate(crt, 2, 4))
		crt->rect = Cell(0, 96, 40, 40, 40, crt->anim_frame);
}

void ActCaret15(CARET *crt)
{
	if (Animate(crt, 3, 3))
		crt->rect = Cell(0, 72, 8, 8, 8, crt->anim_frame);
}

// The empty-weapon label.
void ActCaret16(CARET *crt)
{
	static const RECT kPictures[2] = {{104, 96, 144, 104}, {104, 104, 144, 112}};

	if (RiseAndAge(crt, 0x400, 9, 40))
		crt->rect = Blink(crt, kPictures, 2);
}

// A label that stays, hidden for 10 frames out of every 40.
void ActCaret17(CARET *crt)
{
	if (++crt->anim_wait >= 40)
		crt->anim_wait = 0;
	crt->rect = crt->anim_wait < 30 ? RECT{0, 144, 144, 152} : kNoPicture;
}

} // namespace

// View extents in world units (pixels x 512).
const CARET_TABLE_ENTRY gCaretTable[CARET_KIND_COUNT] = {
	{0, 0},
	{4 * 0x200, 4 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{4 * 0x200, 4 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{4 * 0x200, 4 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{8 * 0x200, 8 * 0x200},
	{28 * 0x200, 8 * 0x200},
	{4 * 0x200, 4 * 0x200},
	{16 * 0x200, 16 * 0x200},
	{4 * 0x200, 4 * 0x200},
	{20 * 0x200, 20 * 0x200},
	{4 * 0x200, 4 * 0x200},
	{20 * 0x200, 4 * 0x200},
	{52 * 0x200, 4 * 0x200},
};

const CARETFUNCTION gpCaretFuncTbl[CARET_KIND_COUNT] = {
	ActCaret00, ActCaret01, ActCaret02, ActCaret03, ActCaret04, ActCaret05,
	ActCaret04, ActCaret07, ActCaret08, ActCaret09, ActCaret10, ActCaret11,
	ActCaret12, ActCaret13, ActCaret14, ActCaret15, ActCaret16, ActCaret17};

namespace
{

// Bit i is set while gCrt[i].state is 0; every write of a state field goes
// through NoteCaretState.
FreeSlotBits<CARET_MAX> sFreeSlots = AllSlotsFree<CARET_MAX>();

} // namespace

void SyncCaretFreeSlots()
{
	for (int i = 0; i < CARET_MAX; ++i)
		MarkSlot(sFreeSlots, i, gCrt[i].state == 0);
}

void NoteCaretState(const void *field, int value)
{
	const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field);
	const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(&gCrt[0]);
	if (at < first || at - first >= sizeof(gCrt))
		return;
	MarkSlot(sFreeSlots, static_cast<int>((at - first) / sizeof(CARET)), value == 0);
}

int FreeCaretSlot()
{
	const int slot = FirstFreeSlot(sFreeSlots, 0);
	// A record written past its state field is caught here, not overwritten.
	if (slot >= 0 && gCrt[slot].state != 0)
	{
		SyncCaretFreeSlots();
		return FirstFreeSlot(sFreeSlots, 0);
	}
	return slot;
}

bool CaretFreeSlotsExact()
{
	for (int i = 0; i < CARET_MAX; ++i)
	{
		if (IsSlotMarkedFree(sFreeSlots, i) != (gCrt[i].state == 0))
			return false;
	}
	return true;
}

void InitCaret()
{
	memset(gCrt, 0, sizeof(gCrt));
	MarkAllSlotsFree(sFreeSlots);
}

void SetCaret(int x, int y, int kind, int direction)
{
	if (kind < 0 || kind >= CARET_KIND_COUNT)
		return;
	// Kinds 4 and 6 pick their picture row by direction and have three rows;
	// every other kind takes any direction.
	if ((kind == 4 || kind == 6) && (direction < 0 || direction > 2))
		return;

	const int slot = FreeCaretSlot();
	if (slot < 0)
		return;

	CARET &crt = gCrt[slot];
	memset(&crt, 0, sizeof(crt));
	crt.state = STATE_ALIVE;
	crt.caret_code = kind;
	crt.x = x;
	crt.y = y;
	crt.direction = direction;
	crt.view_left = gCaretTable[kind].view_left;
	crt.view_top = gCaretTable[kind].view_top;
}

void ActCaret()
{
	for (CARET &crt : gCrt)
		if (crt.state & STATE_ALIVE)
			gpCaretFuncTbl[crt.caret_code](&crt);
}

void PutCaret(int fx, int fy)
{
	for (const CARET &crt : gCrt)
	{
		if (!(crt.state & STATE_ALIVE))
			continue;
		PutBitmap3(&grcGame, (crt.x - crt.view_left) / 512 - fx / 512, (crt.y - crt.view_top) / 512 - fy / 512, &crt.rect, SURF_EFFECTS);
	}
}
