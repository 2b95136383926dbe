// NPC behaviours 340 to 360. Of them, 349 to 360: a small picture, a flying
// archer, a breakable statue, a cast of fourteen characters, a spinning shot
// that turns into a chaser, a closing wall that rewrites the map, a flying
// carrier with its two riders, a fading figure, a scripted character, a drip
// generator and a still picture.
#include "NpcAct.h"

// Type 340: not built yet; it stays where it is and draws nothing.
void ActNpc340(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 341: not built yet; it stays where it is and draws nothing.
void ActNpc341(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 342: not built yet; it stays where it is and draws nothing.
void ActNpc342(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 343: not built yet; it stays where it is and draws nothing.
void ActNpc343(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 344: not built yet; it stays where it is and draws nothing.
void ActNpc344(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 345: not built yet; it stays where it is and draws nothing.
void ActNpc345(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 346: not built yet; it stays where it is and draws nothing.
void ActNpc346(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 347: not built yet; it stays where it is and draws nothing.
void ActNpc347(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 348: not built yet; it stays where it is and draws nothing.
void ActNpc348(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 349: a small picture. Direction 0 sets it half a tile right,
// direction 2 a tile down.
void ActNpc349(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		if (npc->direction == FACING_LEFT)
			npc->x += 0x1000;
		else if (npc->direction == FACING_RIGHT)
			npc->y += 0x2000;
	}
	npc->rect = RECT{0, 0, 16, 16};
}

namespace
{

// The flying archer's steering toward its hover point: each speed steps by
// 0x2A toward target_x and target_y (none when level), is clamped to
// -0x400 .. 0x400, and it moves.
void SteerToHoverPoint(NPCHAR *npc)
{
	npc->vx += NpcStepTowardOrRest(npc->x, npc->target_x, 0x2A);
	npc->vy += NpcStepTowardOrRest(npc->y, npc->target_y, 0x2A);
	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x400);
	NpcMove(npc);
}

// The flying archer's hover count and its end: once the count passes 300,
// or with the player within 0xDFFF either side and 0x1FFF above or below
// (bounds included), it goes to draw its bow (state 30, count kept).
void HoverUntilPlayerNear(NPCHAR *npc)
{
	if (++npc->action_wait > 300 || NpcPlayerWithinInclusive(npc, 0xDFFF, 0x1FFF))
		npc->action_no = 30;
}

} // namespace

// Type 350: a flying archer. It flies in to a point 128 pixels ahead of
// where it appeared, hovers there until the player comes level with it (or
// for 300 frames at most), draws its bow and shoots one arrow (type 312)
// toward its facing, then speeds off that way and vanishes past the map's
// edge.
void ActNpc350(NPCHAR *npc)
{
	constexpr NPC_FRAME_ROW frames = {0, 160, 24, 24, 7};
	const bool facing_right = npc->direction != FACING_LEFT;

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x + NpcTowardFacing(npc, 0x10000);
		npc->target_y = npc->y;
		{
			const int vy = Random(-0x200, 0x200);
			npc->vy = vy * 2;
			const int vx = Random(-0x200, 0x200);
			npc->vx = vx * 2;
		}
		// fall through
	case 1: // flying in
		NpcAnimate(npc, 1, 0, 1);
		if (facing_right ? npc->x > npc->target_x : npc->x < npc->target_x)
			npc->action_no = 20;
		break;

	case 20:
		npc->action_no = 21;
		npc->action_wait = Random(0, 150);
		npc->anim_wait = 1;
		npc->anim_frame = 2;
		HoverUntilPlayerNear(npc);
		break;
	case 21: // hovering
		NpcAnimate(npc, 2, 2, 3);
		HoverUntilPlayerNear(npc);
		break;

	case 30:
		npc->anim_frame = 4;
		npc->anim_wait = 1;
		npc->action_no = 31;
		npc->action_wait = 1;
		break;
	case 31: // drawing the bow
		++npc->anim_wait;
		npc->anim_frame = 4 - ((npc->anim_wait / 2) & 1);
		if (++npc->action_wait > 30)
		{
			npc->anim_frame = 5;
			npc->action_no = 40;
			if (facing_right)
				NpcSpawn(npc, 312, 0, 0, 0x800, 0, FACING_RIGHT, nullptr, 409);
			else
				NpcSpawn(npc, 312, 0, 0, -0x800, 0, FACING_LEFT, nullptr, 409);
		}
		break;

	case 40:
		npc->anim_wait = 1;
		npc->action_no = 41;
		npc->action_wait = 1;
		break;
	case 41:
		NpcAnimate(npc, 2, 5, 6);
		if (++npc->action_wait > 40)
		{
			npc->action_no = 50;
			npc->anim_frame = 0;
			npc->vx = 0;
			npc->vy = 0;
		}
		break;

	case 50: // leaving
		NpcAnimate(npc, 1, 0, 1);
		npc->vx += facing_right ? 0x20 : -0x20;
		if (npc->x < 0 || npc->x > gMap.width * 0x2000)
		{
			VanishNpChar(npc);
			return;
		}
		break;

	default:
		break;
	}

	// Below state 50 it steers, from 50 on it only moves (the frame that
	// enters state 50 stands still: its speed is 0 then).
	if (npc->action_no < 50)
		SteerToHoverPoint(npc);
	else
		NpcMove(npc);

	NpcSetRectRows(npc, frames, 0, 24);
}

// Type 351: a breakable statue; its direction / 10 is its picture. Made
// shootable by the script (state 10), it breaks once its life is 900 or
// less into a broken copy in its place (its picture + 4) and dies through
// the engine, which sets its flag; with the flag already set the script's
// state 10 shows it broken at once.
void ActNpc351(NPCHAR *npc)
{
	constexpr RECT frames[9] = {{0, 96, 32, 136}, {32, 96, 64, 136}, {64, 96, 96, 136}, {96, 96, 128, 136},
		{128, 96, 160, 136}, {0, 176, 32, 216}, {32, 176, 64, 216}, {64, 176, 96, 216}, {96, 176, 128, 216}};

	switch (npc->action_no)
	{
	case 0:
		npc->x += 0x1000;
		npc->y += 0x1800;
		npc->action_no = 1;
		npc->anim_frame = npc->direction / 10;
		break;

	case 10:
		if (GetNPCFlag(npc->flag_no))
		{
			npc->action_no = 20;
		}
		else
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 11;
		}
		// fall through
	case 11:
		if (npc->life <= 900)
		{
			NpcSpawn(npc, 351, -0x1000, -0x1800, 0, 0, npc->anim_frame * 10 + 40, nullptr, 0);
			NpcKill(npc);
		}
		break;

	case 20:
		npc->action_no = 1;
		npc->anim_frame += 4;
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 352: one of fourteen characters, its number and facing packed into
// its direction (character x 100 + facing). It falls to the floor and stands
// there. Character 0 holds an item (type 145) beside it.
void ActNpc352(NPCHAR *npc)
{
	constexpr RECT frames[28] = {{304, 48, 320, 64}, {224, 48, 240, 64}, {32, 80, 48, 96}, {0, 80, 16, 96},
		{224, 216, 240, 240}, {192, 216, 208, 240}, {48, 16, 64, 32}, {0, 16, 16, 32}, {112, 192, 128, 216},
		{80, 192, 96, 216}, {304, 0, 320, 16}, {224, 0, 240, 16}, {176, 32, 192, 48}, {176, 32, 192, 48},
		{240, 16, 256, 32}, {224, 16, 240, 32}, {208, 16, 224, 32}, {192, 16, 208, 32}, {280, 128, 320, 152},
		{280, 152, 320, 176}, {32, 112, 48, 128}, {0, 112, 16, 128}, {80, 0, 96, 16}, {112, 0, 128, 16},
		{16, 152, 32, 176}, {0, 152, 16, 176}, {48, 16, 64, 32}, {48, 0, 64, 16}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->counter1 = npc->direction / 100;
		npc->direction = npc->direction % 100;
		switch (npc->counter1)
		{
		case 7:
		case 8:
		case 9:
		case 12:
		case 13:
			npc->surface = SURF_NPC_STAGE_1;
			break;
		default:
			break;
		}
		switch (npc->counter1)
		{
		case 2:
		case 4:
		case 9:
		case 12:
			npc->view_box.top = 0x2000;
			break;
		default:
			break;
		}
		if (npc->counter1 == 9)
		{
			npc->x -= 0x200;
			npc->view_box.front = 0x2800;
			npc->view_box.back = 0x2800;
		}
		if (npc->counter1 == 0)
			SetNpChar(145, 0, 0, 0, 0, FACING_RIGHT, npc, NPC_DEBRIS_FIRST_SLOT);
		// fall through
	case 1: // falling in
		NpcFall(npc, 0x40, 0x5FF);
		if (NpcOnFloor(npc))
		{
			npc->vy = 0;
			npc->action_no = 2;
			npc->anim_frame = 1;
		}
		npc->y += npc->vy;
		break;

	case 2: // standing
		npc->anim_frame = 1;
		break;

	default:
		break;
	}

	// A character number outside 0..13 (from the direction it was given)
	// draws nothing.
	npc->rect = NpcFrame(frames, 2 * npc->counter1 + npc->anim_frame);
}

// Type 353: a spinning shot that flies straight toward its direction for 16
// frames (through walls for the first 8), then turns into a chaser that
// closes in on the player (swerving away while well above him), bounces off
// walls and can be shot.
void ActNpc353(NPCHAR *npc)
{
	constexpr RECT spin[4] = {{168, 160, 184, 184}, {184, 160, 200, 184}, {168, 184, 184, 208}, {184, 184, 200, 208}};
	constexpr RECT chase_left[2] = {{200, 160, 216, 176}, {216, 160, 232, 176}};
	constexpr RECT chase_right[2] = {{200, 176, 216, 192}, {216, 176, 232, 192}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		switch (npc->direction)
		{
		case FACING_LEFT:
			npc->vx = -0x600;
			break;
		case FACING_UP:
			npc->vy = -0x600;
			break;
		case FACING_RIGHT:
			npc->vx = 0x600;
			break;
		case FACING_DOWN:
			npc->vy = 0x600;
			break;
		default:
			break;
		}
		// fall through
	case 1: // spinning
		++npc->action_wait;
		if (npc->action_wait == 8)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (npc->action_wait == 16)
			npc->action_no = 10;
		NpcMove(npc);
		NpcAnimate(npc, 2, 0, 3);
		NpcSetRect(npc, spin);
		break;

	case 10:
		npc->action_no = 11;
		npc->anim_frame = 0;
		npc->contact_damage = 5;
		npc->view_box.top = 0x1000;
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		// fall through
	case 11: // chasing
	{
		const bool well_above = npc->y < gMC.y - 0x3000;
		if (gMC.x < npc->x)
		{
			npc->direction = FACING_LEFT;
			npc->vx2 += well_above ? 0x10 : -0x10;
		}
		else
		{
			npc->direction = FACING_RIGHT;
			npc->vx2 += well_above ? -0x10 : 0x10;
		}
	}
		npc->vy2 += npc->y <= gMC.y ? 0x10 : -0x10;
		if (npc->vx2 < 0 && (npc->hit_flags & HIT_WALL_LEFT))
			npc->vx2 = -npc->vx2;
		if (npc->vx2 > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
			npc->vx2 = -npc->vx2;
		if (npc->vy2 < 0 && (npc->hit_flags & HIT_CEILING))
			npc->vy2 = -npc->vy2;
		if (npc->vy2 > 0 && (npc->hit_flags & HIT_FLOOR))
			npc->vy2 = -npc->vy2;
		npc->vx2 = NpcClamp(npc->vx2, 0x5FF);
		npc->vy2 = NpcClamp(npc->vy2, 0x5FF);
		npc->y += npc->vy2;
		npc->x += npc->vx2;
		NpcAnimate(npc, 1, 0, 1);
		NpcSetRect(npc, chase_left, chase_right);
		break;

	default:
		break;
	}
}

// Type 354: an invisible wall, tall as its hit box, that closes in on the
// player: once the script starts it (state 10), every 101 frames it shakes
// the screen, steps a tile toward its direction and fills the column of
// twenty tiles from its own row down with tile 109.
void ActNpc354(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->hit_box.bottom = 0x23000;
		break;

	case 10:
		npc->action_no = 11;
		npc->action_wait = 1;
		npc->x -= NpcTowardFacing(npc, 0x2000);
		break;
	case 11:
		if (++npc->action_wait > 100)
		{
			npc->action_wait = 0;
			SetQuake(20);
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			npc->x += NpcTowardFacing(npc, 0x2000);
			for (int i = 0; i < 20; ++i)
				ChangeMapParts(npc->x / 0x2000, npc->y / 0x2000 + i, 109);
		}
		break;

	default:
		break;
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 355: a rider of the flying carrier (type 356), its parent; its
// direction (0..3) says where it sits, which picture it shows and from
// which sheet. Placed without a carrier it stays where it is.
void ActNpc355(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{80, 16, 96, 32}, {80, 96, 96, 112}, {128, 16, 144, 32}, {208, 96, 224, 112}};
	struct SEAT
	{
		SurfaceID surface;
		int dx, dy;
	};
	constexpr SEAT seats[4] = {{SURF_PLAYER, -0x1C00, 0x1400}, {SURF_NPC_REGULAR, 0x1C00, 0x1400},
		{SURF_PLAYER, -0xE00, -0x2600}, {SURF_NPC_REGULAR, 0x800, -0x2600}};

	if (npc->action_no == 0 && npc->direction >= 0 && npc->direction < 4)
	{
		const SEAT &seat = seats[npc->direction];
		npc->anim_frame = npc->direction;
		npc->surface = seat.surface;
		if (npc->parent != nullptr)
		{
			npc->x = npc->parent->x + seat.dx;
			npc->y = npc->parent->y + seat.dy;
		}
	}

	NpcSetRect(npc, frames);
}

namespace
{

// The carrier's flight off: it moves (y first), its wings beat a step
// faster, and once past x 0x78000 it stops there (state 22).
void FlyOff(NPCHAR *npc)
{
	npc->y += npc->vy;
	npc->x += npc->vx;
	++npc->anim_wait;
	if (npc->x > 0x78000)
		npc->action_no = 22;
}

} // namespace

// Type 356: a flying carrier with two riders (type 355). It hovers about a
// point a little above and left of where it appeared until the script sends
// it off (state 20) down to the left and then up to the right, its wings
// beating faster, and stops far to the right.
void ActNpc356(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{240, 128, 280, 152}, {240, 152, 280, 176}};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_wait = 0;
		npc->action_no = 11;
		npc->vy = 0;
		npc->target_y = npc->y - 0x2000;
		npc->target_x = npc->x - 0xC00;
		SetNpChar(355, 0, 0, 0, 0, FACING_DOWN, npc, 170);
		SetNpChar(355, 0, 0, 0, 0, FACING_RIGHT, npc, 170);
		// fall through
	case 11: // hovering
		npc->vx += NpcStepToward(npc->x, npc->target_x, 8);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcMove(npc);
		break;

	case 20: // flying off
		npc->action_no = 21;
		npc->vx = -0x3F0;
		npc->vy = 0x1F8;
		FlyOff(npc);
		break;
	case 21:
		npc->vx += 0x10;
		npc->vy -= 8;
		FlyOff(npc);
		break;

	case 22:
		npc->vx = 0;
		npc->vy = 0;
		break;

	default:
		break;
	}

	NpcAnimate(npc, 4, 0, 1);
	NpcSetRect(npc, frames);
}

// Type 357: a fading figure that gives off a sparkle every eight frames. The
// script (state 10) makes it flicker out and be gone after 50 frames.
void ActNpc357(NPCHAR *npc)
{
	npc->rect = RECT{224, 136, 240, 152};

	switch (npc->action_no)
	{
	case 0:
		++npc->action_wait;
		break;

	case 10:
		NpcToState(npc, 11);
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 11:
		++npc->action_wait;
		if ((npc->action_wait / 2) % 2 != 0)
			npc->rect.right = 224;
		if (npc->action_wait > 50)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	if (npc->action_wait % 8 == 1)
	{
		const int dx = Random(-8, 8);
		SetCaret(npc->x + dx * 0x200, npc->y + 0x1000, 13, 1);
	}
}

// Type 358: a scripted character that stands on its first two pictures and,
// once the script says so (state 10), steps on to its last two and shows
// them in turn.
void ActNpc358(NPCHAR *npc)
{
	constexpr RECT frames[5] = {{208, 8, 224, 32}, {224, 8, 240, 32}, {240, 8, 256, 32}, {256, 8, 272, 32},
		{272, 8, 288, 32}};

	switch (npc->action_no)
	{
	case 0:
		NpcAnimate(npc, 6, 0, 1);
		break;
	case 10:
		NpcAnimate(npc, 6, 3, 4);
		break;
	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 359: an invisible drip generator. While the player is near it (up to
// 0x27FFF either side, 0x13FFF above and 0x27FFF below, bounds included) it
// lets a drop of water (type 73) fall from a little above it, one chance in
// 101 a frame; farther off it draws no random number.
void ActNpc359(NPCHAR *npc)
{
	if (NpcPlayerWithinInclusive(npc, 0x27FFF, 0x27FFF, 0x13FFF, 0x27FFF) && Random(0, 100) == 2)
	{
		const int dx = Random(-6, 6);
		NpcSpawn(npc, NPC_TYPE_WATER_DROP, dx * 0x200, -0xE00, 0, 0, 0, nullptr, 0);
	}
	npc->rect = NPC_RECT_NONE;
}

// Type 360: a still picture, set half a tile up and left.
void ActNpc360(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->x -= 0x1000;
		npc->y -= 0x1000;
		npc->action_no = 1;
	}
	npc->rect = RECT{0, 176, 48, 184};
}
