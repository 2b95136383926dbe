// NPC behaviours 280 to 299.
#include "NpcAct.h"

// Type 280: not built yet; it stays where it is and draws nothing.
void ActNpc280(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 281: not built yet; it stays where it is and draws nothing.
void ActNpc281(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

namespace
{

// Whether the player, pressed against a wall or a ceiling by the floating
// platform, is caught between it and the platform's box.
bool PlayerSqueezedBy(const NPCHAR *npc)
{
	const SIDE_BOX &box = npc->hit_box;
	const int left = npc->x - box.back;
	const int right = npc->x + box.back;
	const int top = npc->y - box.top;
	const int bottom = npc->y + box.bottom;
	const int player_left = gMC.x - gMC.hit_box.back;
	const int player_right = gMC.x + gMC.hit_box.back;
	const bool beside = gMC.y - gMC.hit_box.top <= bottom && gMC.y + gMC.hit_box.bottom >= top;
	const bool over = player_left <= right && player_right >= left;

	if ((gMC.hit_flags & HIT_WALL_LEFT) && gMC.x < left && gMC.x >= left - 0xFFF && beside)
		return true;
	if ((gMC.hit_flags & HIT_WALL_RIGHT) && gMC.x > right && gMC.x <= right + 0xFFF && beside)
		return true;
	if ((gMC.hit_flags & HIT_CEILING) && gMC.y < top && gMC.y >= top - 0xFFF && over)
		return true;
	return (gMC.hit_flags & HIT_FLOOR) && gMC.y >= bottom - 0x7FF && gMC.y <= bottom + 0x17FF && player_left <= right - 0x7FF && player_right >= left + 0x7FF;
}

} // namespace

// Type 282: a floating platform that crosses from the right at one pixel a
// frame, bobbing about its height; a player standing on it sends it down to
// a low course. A player it squeezes against a wall or a ceiling makes it
// soft for good (it no longer pushes hard).
void ActNpc282(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 20;
		npc->target_y = npc->y;
		npc->vy = Random(0, 100) % 2 != 0 ? -0x100 : 0x100;
	}

	if (npc->action_no == 20)
	{
		npc->vx = -0x200;
		if (npc->x < -0x8000)
			NpcRemove(npc);

		NpcBobAbout(npc, npc->target_y, 0x10, 0x100);

		if ((gMC.hit_flags & HIT_FLOOR) && gMC.y < npc->y - 0x800 && gMC.x >= npc->x - 0x2FFF && gMC.x <= npc->x + 0x2FFF)
		{
			npc->target_y = 0x12000;
			npc->anim_frame = 2;
		}
		else if (npc->anim_frame != 1)
		{
			npc->anim_frame = 0;
		}

		if (PlayerSqueezedBy(npc))
		{
			npc->attr_bits &= ~NPC_ATTR_PUSH_HARD;
			npc->anim_frame = 1;
		}

		NpcMove(npc);
	}

	static const RECT rc[3] = {{256, 80, 320, 120}, {256, 0, 320, 40}, {256, 120, 320, 160}};
	NpcSetRect(npc, rc);
}

// Type 283: not built yet; it stays where it is and draws nothing.
void ActNpc283(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 284: not built yet; it stays where it is and draws nothing.
void ActNpc284(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 285: a spiral shot. It flies along a base line that speeds up toward
// its facing (a phase packed into its direction: facing + 8 x phase) and
// circles it on a small fixed ellipse, leaving a spark every frame.
void ActNpc285(NPCHAR *npc)
{
	if (npc->x < 0 || npc->x > gMap.width * 0x2000)
	{
		VanishNpChar(npc);
		return;
	}

	int base_x = 0;
	int phase = 0;
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->target_y = npc->y;
		phase = npc->direction / 8;
		npc->direction %= 8;
		base_x = npc->x;
	}
	else if (npc->action_no == 1)
	{
		base_x = npc->target_x;
		phase = npc->counter1;
	}

	if (npc->action_no == 1)
	{
		// The angle turns by 24 a frame; the ellipse keeps its size (the
		// count up to 128 goes on but sizes nothing).
		npc->counter1 = (phase + 24) % 256;
		if (npc->action_wait < 128)
			++npc->action_wait;
		npc->vx += npc->direction == FACING_LEFT ? -21 : 21;
		npc->target_x = base_x + npc->vx;
		const unsigned char angle = static_cast<unsigned char>(npc->counter1);
		npc->x = npc->target_x + GetCos(angle) * 4;
		npc->y = npc->target_y + GetSin(angle) * 6;
		NpcSpawn(npc, 286);
	}

	npc->rect = RECT{232, 104, 248, 120};
}

// Type 286: not built yet; it stays where it is and draws nothing.
void ActNpc286(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 287: not built yet; it stays where it is and draws nothing.
void ActNpc287(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 288: a debris bolt. It rises (direction up) or falls (direction
// down) while drifting left until it meets the ceiling or the floor, then
// bangs and shoots along it toward the player's side, trailing smoke, until
// it leaves the map's inner columns.
void ActNpc288(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->vx = -0x200;
		npc->action_no = 1;
		// fall through
	case 1:
		if (npc->direction == FACING_UP)
		{
			npc->vy -= 0x20;
			if (npc->vy < -0x5FF)
				npc->vy = -0x5FF;
			if (npc->hit_flags & HIT_CEILING)
				npc->action_no = 2;
		}
		else if (npc->direction == FACING_DOWN)
		{
			NpcFall(npc, 0x20, 0x5FF);
			if (NpcOnFloor(npc))
				npc->action_no = 2;
		}
		NpcAnimate(npc, 3, 0, 1);
		break;

	case 2:
		PlaySoundObject(44, SOUND_PLAY_ONCE);
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->vy = 0;
		NpcToState(npc, 3);
		npc->vx = gMC.x < npc->x ? -0x400 : 0x400;
		npc->view_box = SIDE_BOX{0x1800, 0x1800, 0x1800, 0x1800};
		// fall through
	case 3:
		++npc->action_wait;
		NpcNextFrame(npc, 2, 4);
		if (npc->action_wait % 4 == 1)
			NpcSpawn(npc, 287, 0, 0, 0, npc->direction == FACING_UP ? 0x400 : -0x400);
		if (npc->x < 0x2000 || npc->x > (gMap.width - 1) * 0x2000)
			NpcRemove(npc);
		break;

	default:
		break;
	}

	NpcMove(npc);

	static const RECT rc[5] = {
		{232, 72, 248, 88}, {232, 88, 248, 104}, {232, 0, 256, 24}, {232, 24, 256, 48}, {232, 48, 256, 72}};
	NpcSetRect(npc, rc);
}

// Type 289: not built yet; it stays where it is and draws nothing.
void ActNpc289(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 290: not built yet; it stays where it is and draws nothing.
void ActNpc290(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 291: not built yet; it stays where it is and draws nothing.
void ActNpc291(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 292: not built yet; it stays where it is and draws nothing.
void ActNpc292(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 293: a large projectile that rushes left at eight pixels a frame,
// flickering between its two pictures and trailing smoke, until it is well
// past the map's left edge.
void ActNpc293(NPCHAR *npc)
{
	if (npc->action_no == 0)
		npc->action_no = 1;

	if (npc->action_no == 1)
	{
		NpcNextFrame(npc, 0, 1);
		const int dy = Random(-16, 16);
		const int dx = Random(0, 16);
		NpcSpawn(npc, NPC_TYPE_SMOKE, dx * 0x200, dy * 0x200);
		npc->x -= 0x1000;
		if (npc->x < -0x4000)
			NpcRemove(npc);
	}

	static const RECT rc[2] = {{240, 200, 280, 240}, {280, 200, 320, 240}};
	NpcSetRect(npc, rc);
}

// Type 294: not built yet; it stays where it is and draws nothing.
void ActNpc294(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 295: not built yet; it stays where it is and draws nothing.
void ActNpc295(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 296: not built yet; it stays where it is and draws nothing.
void ActNpc296(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 297: not built yet; it stays where it is and draws nothing.
void ActNpc297(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 298: not built yet; it stays where it is and draws nothing.
void ActNpc298(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 299: not built yet; it stays where it is and draws nothing.
void ActNpc299(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
