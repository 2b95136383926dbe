// NPC behaviours 280 to 299.
#include "Boss.h"
#include "NpcAct.h"

// Type 280: a character that materialises. It trembles in place while its
// picture is revealed from the top line down over 64 frames, then drops to
// the floor and lands.
void ActNpc280(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_wait = 0;
		npc->anim_frame = 0;
		npc->action_no = 1;
		npc->x += 0xC00;
		npc->target_x = npc->x;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1:
		if (++npc->action_wait == 64)
			NpcToState(npc, 2);
		break;

	case 2:
		npc->anim_frame = 0;
		if (NpcOnFloor(npc))
		{
			NpcToState(npc, 4);
			npc->anim_frame = 1;
			PlaySoundObject(23, SOUND_PLAY_ONCE);
		}
		break;

	default:
		break;
	}

	if (npc->action_no > 1)
	{
		NpcFall(npc, 0x20, 0x5FF);
		npc->y += npc->vy;
	}

	static const RECT rc_left[2] = {{112, 32, 128, 48}, {144, 32, 160, 48}};
	static const RECT rc_right[2] = {{112, 48, 128, 64}, {144, 48, 160, 64}};
	NpcSetRect(npc, rc_left, rc_right);
	if (npc->action_no == 1)
	{
		npc->rect.bottom = npc->rect.top + npc->action_wait / 4;
		npc->x = (npc->action_wait / 2) % 2 == 0 ? npc->target_x + 0x200 : npc->target_x;
	}
}

namespace
{

// The gatherer's step while it draws particles in: one particle 128 pixels
// below it that swirls toward it, and after 150 frames it stops.
void GatherParticle(NPCHAR *npc)
{
	NpcSpawn(npc, 270, 0, 0x10000, 0, 0, FACING_RIGHT, npc);
	if (npc->action_wait > 150)
		npc->action_no = 12;
}

} // namespace

// Type 281: an invisible gatherer of particles. Told by the script, it draws
// a particle toward itself every frame for 150 frames; told again, it waits
// 250 frames and takes every particle away without smoke.
void ActNpc281(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		break;

	case 10:
		npc->action_no = 11;
		npc->action_wait = 1;
		GatherParticle(npc);
		break;
	case 11:
		++npc->action_wait;
		GatherParticle(npc);
		break;

	case 20:
		NpcToState(npc, 21);
		npc->action_wait = 1;
		break;
	case 21:
		if (++npc->action_wait > 250)
		{
			DeleteNpCharCode(270, false);
			npc->action_no = 22;
		}
		break;

	default:
		break;
	}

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

namespace
{

// The boss partners' test at the start of every frame: below state 100, a
// partner whose boss is gone or whose life has fallen below `threshold` is
// beaten at once (state 100 runs in this frame).
void BeatPartnerIfDone(NPCHAR *npc, int threshold)
{
	if (npc->action_no < 100 && (gBoss[0].state == 0 || npc->life < threshold))
		npc->action_no = 100;
}

// A partner put at rest by the script (state 99): not shootable, still,
// frame 9.
void RestPartner(NPCHAR *npc)
{
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->vx = 0;
	npc->vy = 0;
	npc->anim_frame = 9;
}

// The start of a beaten partner's fall (state 100): it jumps, shaking 50
// frames more, harmless, no longer shootable and through the map, and counts
// itself on the boss's anim_frame.
void BeginPartnerFall(NPCHAR *npc)
{
	npc->anim_frame = 9;
	npc->vy = -0x200;
	npc->action_no = 101;
	npc->contact_damage = 0;
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->attr_bits |= NPC_ATTR_NO_MAP;
	++gBoss[0].anim_frame;
	npc->hurt_timer += 50;
}

// A beaten partner's fall (state 101): down to the floor line 0x1B000 less
// its hit box's bottom, where it lies still (state 102, frame 10).
void PartnerFalls(NPCHAR *npc)
{
	const int floor_line = 0x1B000 - npc->hit_box.bottom;
	npc->vy += 0x20;
	if (npc->y > floor_line)
	{
		npc->y = floor_line;
		npc->anim_frame = 10;
		npc->action_no = 102;
		npc->vx = 0;
		npc->vy = 0;
	}
	else
	{
		npc->y += npc->vy;
	}
}

// A partner's last states: 99 (at rest, from the script), 100 (beaten) and
// 101 (falling). A non-zero `fall_bottom` becomes its hit box's bottom as its
// fall begins. True when the fall has moved it in this frame.
bool PartnerRestsOrFalls(NPCHAR *npc, int fall_bottom)
{
	switch (npc->action_no)
	{
	case 99:
		RestPartner(npc);
		return false;
	case 100:
		BeginPartnerFall(npc);
		if (fall_bottom != 0)
			npc->hit_box.bottom = fall_bottom;
		// fall through
	case 101:
		PartnerFalls(npc);
		return true;
	default:
		return false;
	}
}

// The partners' move after their states: y by vy unless the fall has moved
// it already, and x by vx, half of it while hurt.
void MovePartner(NPCHAR *npc, bool fell)
{
	if (!fell)
		npc->y += npc->vy;
	npc->x += npc->hurt_timer != 0 ? npc->vx / 2 : npc->vx;
}

// The partners' slowing: vx and vy times 7 / 8, toward zero.
void SlowPartner(NPCHAR *npc)
{
	npc->vx = npc->vx * 7 / 8;
	npc->vy = npc->vy * 7 / 8;
}

// The summoning flyer's casting pose, frames 5 and 4 by turns every two
// frames.
void CastingPose(NPCHAR *npc)
{
	npc->anim_frame = 5 - ((npc->action_wait / 2) & 1);
}

// One minion of type counter2 (289 hops, 290 flies) at a random place around
// the flyer, kept two tiles inside the map's ends.
void SummonMinion(const NPCHAR *npc)
{
	int dx = 0, dy = 0;
	if (npc->counter2 == 290)
	{
		dx = Random(-32, 32);
		dy = Random(-64, 64);
	}
	else
	{
		dx = Random(-64, 64);
		dy = Random(-32, 32);
	}
	int mx = npc->x + dx * 0x200;
	if (mx < 0x4000)
		mx = 0x4000;
	if (mx > (gMap.width - 2) * 0x2000)
		mx = (gMap.width - 2) * 0x2000;
	int my = npc->y + dy * 0x200;
	if (my < 0x4000)
		my = 0x4000;
	if (my > (gMap.height - 2) * 0x2000)
		my = (gMap.height - 2) * 0x2000;
	PlaySoundObject(39, SOUND_PLAY_ONCE);
	SetNpChar(npc->counter2, mx, my, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// One homing missile (type 301) from the flyer's back, its heading by the
// frame count: four headings a side.
void FireMissile(const NPCHAR *npc)
{
	static const int left_angles[4] = {216, 236, 20, 40};
	static const int right_angles[4] = {88, 108, 148, 168};
	const int k = (npc->action_wait / 6) % 4;
	PlaySoundObject(39, SOUND_PLAY_ONCE);
	if (npc->direction == FACING_LEFT)
		NpcSpawn(npc, 301, 0x1400, 0, 0, 0, left_angles[k]);
	else
		NpcSpawn(npc, 301, -0x1400, 0, 0, 0, right_angles[k]);
}

} // namespace

// Type 283: the boss's partner that summons. It flickers in and waits for
// the script; then it hovers between the boss and the player's height,
// summons minions once it has lost 20 life or is cued by the other partner,
// and, once a partner has been beaten, fires homing missiles. Beaten (life
// below 400, or the boss gone) it falls to the floor and lies there. Its
// last frame lies off the sheet: nothing is drawn for it.
void ActNpc283(NPCHAR *npc)
{
	BeatPartnerIfDone(npc, 400);

	bool fell = false;
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		npc->action_no = 1;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1: // flicker in, then wait
		++npc->action_wait;
		npc->anim_frame = (npc->action_wait / 2) % 2 == 0 ? 0 : 9;
		break;

	case 10:
		npc->action_no = 11;
		npc->anim_frame = 9;
		break;

	case 20:
		NpcSetFrame(npc, 0);
		gSuperXpos = 0;
		NpcToState(npc, 21);
		// fall through
	case 21:
		SlowPartner(npc);
		NpcAnimate(npc, 20, 0, 1);
		if (++npc->action_wait > 100)
			npc->action_no = 30;
		NpcFacePlayerTiesLeft(npc);
		break;

	case 30:
		npc->anim_frame = 2;
		NpcToState(npc, 31);
		npc->counter2 = npc->life;
		// fall through
	case 31: // hover
		++npc->action_wait;
		NpcAnimate(npc, 1, 2, 3);
		if (NpcOnFloor(npc))
			npc->vy = -0x200;
		npc->vx += npc->x > gBoss[0].x ? -0x20 : 0x20;
		npc->vy += npc->y > gMC.y ? -0x10 : 0x10;
		NpcClampVx(npc, 0x200);
		NpcClampVy(npc, 0x200);
		NpcFacePlayer(npc);
		if (npc->action_wait > 150 && (npc->life < npc->counter2 - 20 || gSuperXpos != 0))
		{
			gSuperXpos = 0;
			npc->action_no = 40;
		}
		if (gBoss[0].anim_frame != 0 && npc->action_wait > 250)
			npc->action_no = 50;
		break;

	case 40: // summon
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 41);
		NpcFacePlayer(npc);
		PlaySoundObject(103, SOUND_PLAY_ONCE);
		npc->counter2 = gMC.y < 0x14000 ? 290 : 289;
		// fall through
	case 41:
		++npc->action_wait;
		CastingPose(npc);
		if (npc->action_wait % 6 == 1)
			SummonMinion(npc);
		if (npc->action_wait > 50)
		{
			NpcToState(npc, 42);
			NpcFacePlayer(npc);
		}
		break;

	case 42: // back away
		npc->anim_frame = 6;
		if (++npc->action_wait > 50)
		{
			npc->vy = -0x200;
			npc->action_no = 30;
			npc->vx = -NpcTowardFacing(npc, 0x200);
		}
		break;

	case 50: // missiles
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 51);
		NpcFacePlayer(npc);
		PlaySoundObject(103, SOUND_PLAY_ONCE);
		// fall through
	case 51:
	{
		++npc->action_wait;
		CastingPose(npc);
		const int period = (gMC.equip & MY_EQUIP_THRUST_4WAY) ? 10 : 24;
		if (npc->action_wait % period == 1)
			FireMissile(npc);
		if (npc->action_wait > 50)
		{
			NpcToState(npc, 42);
			NpcFacePlayer(npc);
		}
		break;
	}

	default: // at rest, beaten, falling
		fell = PartnerRestsOrFalls(npc, 0x1800);
		break;
	}

	MovePartner(npc, fell);

	// Frame 8 is empty; frame 10 would lie past the sheet's right edge.
	static const RECT rc_left[11] = {{0, 64, 32, 96}, {32, 64, 64, 96}, {64, 64, 96, 96}, {96, 64, 128, 96},
		{128, 64, 160, 96}, {160, 64, 192, 96}, {192, 64, 224, 96}, {224, 64, 256, 96}, {0, 0, 0, 0},
		{288, 64, 320, 96}, {0, 0, 0, 0}};
	static const RECT rc_right[11] = {{0, 96, 32, 128}, {32, 96, 64, 128}, {64, 96, 96, 128}, {96, 96, 128, 128},
		{128, 96, 160, 128}, {160, 96, 192, 128}, {192, 96, 224, 128}, {224, 96, 256, 128}, {0, 0, 0, 0},
		{288, 96, 320, 128}, {0, 0, 0, 0}};
	NpcSetRect(npc, rc_left, rc_right);
}

namespace
{

// The charging partner's large flicker frame: frame 11, its view box 16
// pixels to the front, the top and the back.
void ShowLargeFlicker(NPCHAR *npc)
{
	npc->anim_frame = 11;
	npc->view_box.front = 0x2000;
	npc->view_box.top = 0x2000;
	npc->view_box.back = 0x2000;
}

// The rule at the start of a dash or a charge: the partner flies through the
// map while it moves toward both middle lines of the map, and faces the way
// it moves.
void CrossTowardTheMiddle(NPCHAR *npc)
{
	npc->attr_bits &= ~NPC_ATTR_NO_MAP;
	const int middle_x = gMap.width * 0x1000;
	const int middle_y = gMap.height * 0x1000;
	const bool toward_x = (npc->x < middle_x && npc->vx > 0) || (npc->x > middle_x && npc->vx < 0);
	const bool toward_y = (npc->y < middle_y && npc->vy > 0) || (npc->y > middle_y && npc->vy < 0);
	if (toward_x && toward_y)
		npc->attr_bits |= NPC_ATTR_NO_MAP;
	npc->direction = npc->vx > 0 ? FACING_RIGHT : FACING_LEFT;
}

// Speed 3 pixels a frame from the partner toward (tx, ty).
void HeadFor(NPCHAR *npc, int tx, int ty)
{
	NpcSpeedAlong(NpcAimAngle(npc, tx, ty, 0, 0, 0), 3, &npc->vx, &npc->vy);
}

} // namespace

// Type 284: the boss's partner that charges. It flickers in, clears the
// stage's blockers and waits for the script; then it alternates a
// flickering dash past the player and a spinning charge at him, is stunned
// when shot late in a charge, and cues the summoning partner each time it
// has lost 50 life. Beaten (life below 500, or the boss gone) it falls to
// the floor and lies there; nothing is drawn for its last frame.
void ActNpc284(NPCHAR *npc)
{
	BeatPartnerIfDone(npc, 500);

	bool fell = false;
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x800;
		npc->action_no = 1;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		npc->counter2 = npc->life;
		// fall through
	case 1: // flicker between two sizes
		++npc->action_wait;
		if ((npc->action_wait / 2) % 2 == 1)
		{
			ShowLargeFlicker(npc);
		}
		else
		{
			npc->anim_frame = 12;
			npc->view_box.front = 0x1000;
			npc->view_box.top = 0x600;
			npc->view_box.back = 0x1000;
		}
		if (npc->action_wait > 50)
			npc->action_no = 10;
		break;

	case 10:
		npc->action_no = 11;
		ShowLargeFlicker(npc);
		DeleteNpCharCode(257, true);
		break;

	case 20:
		npc->contact_damage = 0;
		npc->anim_frame = 0;
		npc->anim_wait = 1;
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		NpcToState(npc, 21);
		// fall through
	case 21:
		SlowPartner(npc);
		NpcAnimate(npc, 20, 0, 1);
		if (++npc->action_wait > 80)
			npc->action_no = 30;
		NpcFacePlayerTiesLeft(npc);
		if (npc->life < npc->counter2 - 50)
		{
			npc->counter2 = npc->life;
			gSuperXpos = 10;
		}
		break;

	case 30:
		npc->anim_frame = 2;
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 31);
		// fall through
	case 31:
		if (++npc->action_wait > 16)
		{
			npc->counter1 = (npc->counter1 + 1) % 4;
			npc->action_no = npc->counter1 == 0 || npc->counter1 == 2 ? 32 : 34;
		}
		break;

	case 32: // dash past the player
		NpcToState(npc, 33);
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->target_y = gMC.y;
		npc->target_x = gMC.x < npc->x ? gMC.x - 0x14000 : gMC.x + 0x14000;
		HeadFor(npc, npc->target_x, gMC.y);
		CrossTowardTheMiddle(npc);
		// fall through
	case 33:
		++npc->action_wait;
		npc->anim_frame = (npc->action_wait / 2) % 2 == 1 ? 3 : 8;
		if (npc->action_wait > 50 || NpcTouchingWall(npc))
			npc->action_no = 20;
		break;

	case 34: // spinning charge
		NpcToState(npc, 35);
		npc->contact_damage = 4;
		npc->target_x = gMC.x;
		npc->target_y = gMC.y;
		HeadFor(npc, gMC.x, gMC.y);
		CrossTowardTheMiddle(npc);
		// fall through
	case 35:
		++npc->action_wait;
		if (npc->action_wait > 20)
		{
			if (npc->hurt_timer != 0)
				npc->action_no = 40;
			else if (npc->action_wait > 50 || NpcTouchingWall(npc))
				npc->action_no = 20;
		}
		else if (NpcTouchingWall(npc))
		{
			npc->action_no = 20;
		}
		NpcAnimate(npc, 1, 4, 7);
		if (npc->action_wait % 5 == 1)
			PlaySoundObject(109, SOUND_PLAY_ONCE);
		break;

	case 40: // stunned
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		npc->anim_frame = 2;
		npc->contact_damage = 0;
		NpcToState(npc, 41);
		// fall through
	case 41:
		SlowPartner(npc);
		if (++npc->action_wait > 6)
		{
			npc->vy = -0x200;
			NpcToState(npc, 42);
			npc->vx = -NpcTowardFacing(npc, 0x200);
		}
		break;

	case 42:
		npc->anim_frame = 9;
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 2;
			NpcToState(npc, 43);
			NpcFacePlayerTiesLeft(npc);
		}
		NpcFall(npc, 0x20, 0x5FF);
		break;
	case 43:
		if (++npc->action_wait > 16)
			npc->action_no = 20;
		break;

	default: // at rest, beaten, falling
		fell = PartnerRestsOrFalls(npc, 0);
		break;
	}

	MovePartner(npc, fell);

	// Frame 8 is empty; frame 10 would lie past the sheet's right edge.
	static const RECT rc_left[13] = {{0, 128, 32, 160}, {32, 128, 64, 160}, {64, 128, 96, 160}, {96, 128, 128, 160},
		{128, 128, 160, 160}, {160, 128, 192, 160}, {192, 128, 224, 160}, {224, 128, 256, 160}, {0, 0, 0, 0},
		{288, 128, 320, 160}, {0, 0, 0, 0}, {224, 64, 256, 96}, {208, 32, 224, 48}};
	static const RECT rc_right[13] = {{0, 160, 32, 192}, {32, 160, 64, 192}, {64, 160, 96, 192}, {96, 160, 128, 192},
		{128, 160, 160, 192}, {160, 160, 192, 192}, {192, 160, 224, 192}, {224, 160, 256, 192}, {0, 0, 0, 0},
		{288, 160, 320, 192}, {0, 0, 0, 0}, {224, 96, 256, 128}, {208, 48, 224, 64}};
	NpcSetRect(npc, rc_left, rc_right);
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

// Type 286: a spark of the spiral shot; one picture a frame, and after the
// third it is gone.
void ActNpc286(NPCHAR *npc)
{
	if (++npc->anim_frame > 2)
	{
		NpcRemove(npc);
		return;
	}

	static const RECT rc[3] = {{232, 120, 248, 136}, {232, 136, 248, 152}, {232, 152, 248, 168}};
	NpcSetRect(npc, rc);
}

// Type 287: a puff of smoke that drifts sideways, slows, and is gone after
// its seventh picture.
void ActNpc287(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->vx = Random(-4, 4) * 0x200;
	}
	else
	{
		npc->vx = npc->vx * 20 / 21;
		npc->vy = npc->vy * 20 / 21;
		NpcMove(npc);
	}

	if (++npc->anim_wait > 1)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > 6)
	{
		NpcRemove(npc);
		return;
	}

	static const RECT rc[7] = {{0, 224, 16, 240}, {16, 224, 32, 240}, {32, 224, 48, 240}, {48, 224, 64, 240},
		{64, 224, 80, 240}, {80, 224, 96, 240}, {96, 224, 112, 240}};
	NpcSetRect(npc, rc);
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

namespace
{

// A minion growing in (state 1), once its frame is chosen: a strip about
// the frame's middle line, 2 x (action_wait / 2) pixels tall, its view box
// action_wait / 2 pixels above and below.
void GrowInCut(NPCHAR *npc)
{
	npc->view_box.top = npc->action_wait * 0x100;
	npc->view_box.bottom = npc->action_wait * 0x100;
	const int inward = 8 - npc->action_wait / 2;
	npc->rect.top += inward;
	npc->rect.bottom -= inward;
}

// A minion fully grown: shootable and harmful, its view box the whole frame.
void FinishGrowing(NPCHAR *npc)
{
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
	npc->action_no = 10;
	npc->view_box.top = 0x1000;
	npc->view_box.bottom = 0x1000;
	npc->contact_damage = 2;
}

} // namespace

// Type 289: a minion that grows in and hops five times toward where it
// faces, turning to the player at each landing; the fifth hop takes it
// down through the floor and out of the map.
void ActNpc289(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = 2;
		NpcFacePlayer(npc);
		// fall through
	case 1: // growing in
		npc->x += npc->vx;
		if (++npc->action_wait > 16)
			FinishGrowing(npc);
		break;

	case 10:
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 11);
			npc->vx = 0;
			NpcFacePlayer(npc);
		}
		else
		{
			npc->x += npc->vx;
		}
		break;

	case 11:
		if (++npc->action_wait > 10)
		{
			npc->action_no = ++npc->counter1 > 4 ? 12 : 10;
			PlaySoundObject(30, SOUND_PLAY_ONCE);
			npc->vy = -0x600;
			npc->anim_frame = 2;
			npc->vx = NpcTowardFacing(npc, 0x200);
			npc->x += npc->vx;
		}
		break;

	case 12: // through the floor
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		if (npc->y > gMap.height * 0x2000)
		{
			VanishNpChar(npc);
			return;
		}
		break;

	default:
		break;
	}

	if (npc->action_no >= 10)
		npc->vy += 0x40;
	NpcCapFall(npc, 0x5FF);
	npc->y += npc->vy;

	static const RECT rc_left[3] = {{160, 32, 176, 48}, {176, 32, 192, 48}, {192, 32, 208, 48}};
	static const RECT rc_right[3] = {{160, 48, 176, 64}, {176, 48, 192, 64}, {192, 48, 208, 64}};
	NpcSetRect(npc, rc_left, rc_right);
	if (npc->action_no == 1)
		GrowInCut(npc);
}

// Type 290: a minion that grows in and flies on toward where it faces,
// faster and faster, bobbing about the height it grew at, until it leaves
// the map.
void ActNpc290(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 2;
		npc->action_no = 1;
		NpcFacePlayer(npc);
		// fall through
	case 1: // growing in
		if (++npc->action_wait > 16)
		{
			FinishGrowing(npc);
			npc->target_y = npc->y;
			npc->vy = 0x400;
		}
		break;

	case 10:
		NpcAnimate(npc, 2, 0, 2);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x40);
		npc->vx += NpcPlusWhenRight(npc, 0x10);
		if (npc->y < 0 || npc->x < 0 || npc->x > gMap.width * 0x2000 || npc->y > gMap.height * 0x2000)
		{
			VanishNpChar(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcMove(npc);

	static const RECT rc_left[3] = {{112, 32, 128, 48}, {128, 32, 144, 48}, {144, 32, 160, 48}};
	static const RECT rc_right[3] = {{112, 48, 128, 64}, {128, 48, 144, 64}, {144, 48, 160, 64}};
	NpcSetRect(npc, rc_left, rc_right);
	if (npc->action_no == 1)
		GrowInCut(npc);
}

// Type 291: a platform at rest. Placed facing right it is not solid and
// shows its other picture.
void ActNpc291(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 20;
		if (npc->direction == FACING_RIGHT)
		{
			npc->attr_bits &= ~NPC_ATTR_PUSH_HARD;
			npc->anim_frame = 1;
		}
	}

	static const RECT rc[2] = {{256, 80, 320, 120}, {256, 0, 320, 40}};
	NpcSetRect(npc, rc);
}

// Type 292: an invisible source of a steady quake.
void ActNpc292(NPCHAR *npc)
{
	SetQuake(10);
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

// Type 294: an invisible source of falling blocks. Once the player is more
// than six tiles from the map's right end it keeps ahead of him and now and
// then drops a large or a small block high above him, near where he is
// heading (wider and farther ahead while he has the four-way thruster).
void ActNpc294(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (gMC.x < (gMap.width - 6) * 0x2000)
			npc->action_no = 1;
		break;

	case 1:
	{
		++npc->action_wait;
		const bool thrust = (gMC.equip & MY_EQUIP_THRUST_4WAY) != 0;
		if (thrust)
		{
			npc->x = gMC.x + 0x8000;
			if (npc->x < 0x34000)
				npc->x = 0x34000;
		}
		else
		{
			npc->x = gMC.x + 0xC000;
			if (npc->x < 0x2E000)
				npc->x = 0x2E000;
		}
		if (npc->x > (gMap.width - 10) * 0x2000)
			npc->x = (gMap.width - 10) * 0x2000;
		if (npc->action_wait > 24)
		{
			const int bx = npc->x + (thrust ? Random(-14, 14) : Random(-11, 11)) * 0x2000;
			const int direction = Random(0, 10) % 2 == 1 ? FACING_LEFT : FACING_RIGHT;
			SetNpChar(279, bx, gMC.y - 0x1C000, 0, 0, direction, nullptr, NPC_DEBRIS_FIRST_SLOT);
			npc->action_wait = Random(0, 15);
		}
		break;
	}

	default:
		break;
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 295: a piece of scenery drifting past. Its spawner's direction picks
// its layer: 0 to 3 rise, 4 to 7 drift left, the nearer (larger) ones
// faster; once off the top or the left it is gone.
void ActNpc295(NPCHAR *npc)
{
	struct LAYER
	{
		int vx, vy, view;
	};
	static const LAYER layers[8] = {{0, -1000, 0xD000}, {0, -0x800, 0x7000}, {0, -0x400, 0x4000},
		{0, -0x200, 0x2800}, {-0x400, 0, 0xD000}, {-0x200, 0, 0x7000}, {-0x100, 0, 0x4000}, {-0x80, 0, 0x2800}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = npc->direction % 4;
		if (npc->direction >= 0 && npc->direction < 8)
		{
			const LAYER &layer = layers[npc->direction];
			npc->vx = layer.vx;
			npc->vy = layer.vy;
			npc->view_box.front = layer.view;
			npc->view_box.back = layer.view;
		}
		break;

	case 1:
		NpcMove(npc);
		if (npc->x < -0x8000 || npc->y < -0x4000)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	static const RECT rc[4] = {{0, 0, 208, 64}, {32, 64, 144, 96}, {32, 96, 104, 128}, {104, 96, 144, 128}};
	NpcSetRect(npc, rc);
}

// Type 296: an invisible source of drifting scenery. On its 17th frame, and
// then every 1 to 17 frames, it lets go a piece of a random layer: rising
// from a spot along its row when it faces left, drifting left from a spot up
// or down its column otherwise. The start slots put the near, large layers
// over the far ones.
void ActNpc296(NPCHAR *npc)
{
	static const int side_start[4] = {128, 85, 64, 0};
	static const int rise_start[4] = {384, 128, 64, 0};

	if (++npc->action_wait > 16)
	{
		npc->action_wait = Random(0, 16);
		const int layer = Random(0, 100) % 4;
		if (npc->direction != 0)
		{
			const int dy = Random(-7, 7) * 0x2000;
			NpcSpawn(npc, 295, 0, dy, 0, 0, layer + 4, nullptr, side_start[layer]);
		}
		else
		{
			const int dx = Random(-10, 10) * 0x2000;
			NpcSpawn(npc, 295, dx, 0, 0, 0, layer, nullptr, rise_start[layer]);
		}
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 297: a rider that sits on its carrier (its parent), a tile to the
// right and half a tile down. Without a parent it stays where it is.
void ActNpc297(NPCHAR *npc)
{
	if (npc->parent != nullptr)
	{
		npc->x = npc->parent->x + 0x2000;
		npc->y = npc->parent->y + 0x1000;
	}

	static const RECT rc = {112, 48, 128, 64};
	npc->rect = rc;
}

namespace
{

// A gesture of the scripted character: frames `first` and first + 1, seven
// frames each, eight times over, then state `then` (its wait kept).
void Gesture(NPCHAR *npc, int first, int then)
{
	if (++npc->anim_wait > 6)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > first + 1)
	{
		npc->anim_frame = first;
		++npc->counter1;
	}
	if (npc->counter1 > 7)
		npc->action_no = then;
}

} // namespace

// Type 298: a character of a scripted scene. It stands, makes one of two
// gestures or walks right, as the script says.
void ActNpc298(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->anim_frame = 0;
		break;

	case 10: // gesture
		NpcStartLoop(npc, 11, 0);
		npc->counter1 = 0;
		break;
	case 11:
		Gesture(npc, 0, 1);
		break;

	case 20: // walk right
		NpcStartLoop(npc, 21, 2);
		npc->x += 0x100;
		break;
	case 21:
		NpcAnimate(npc, 10, 2, 5);
		npc->x += 0x100;
		break;

	case 30:
		npc->anim_frame = 6;
		break;

	case 40: // second gesture
		NpcStartLoop(npc, 41, 6);
		npc->counter1 = 0;
		break;
	case 41:
		Gesture(npc, 6, 30);
		break;

	default:
		break;
	}

	static const RECT rc[8] = {{72, 128, 88, 160}, {88, 128, 104, 160}, {104, 128, 120, 160}, {72, 128, 88, 160},
		{120, 128, 136, 160}, {72, 128, 88, 160}, {104, 160, 120, 192}, {120, 160, 136, 192}};
	NpcSetRect(npc, rc);
}

// Type 299: a figure that bobs up and down, 50 frames each way; placed
// facing left it shows its other picture and bobs out of step with the
// others.
void ActNpc299(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction == FACING_LEFT)
		{
			npc->anim_frame = 1;
			npc->action_wait = 26;
			npc->y -= 0x640;
		}
		else
		{
			npc->anim_frame = 0;
			npc->action_wait = 1;
		}
		npc->y -= 0x40;
		break;

	case 1:
		++npc->action_wait;
		npc->y += ((npc->action_wait / 50) & 1) != 0 ? 0x40 : -0x40;
		break;

	default:
		break;
	}

	static const RECT rc[2] = {{0, 0, 48, 48}, {48, 0, 96, 48}};
	NpcSetRect(npc, rc);
}
