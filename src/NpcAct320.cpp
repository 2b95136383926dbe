// NPC behaviours 320 to 339: a companion that rides with the player and its
// gun, which the player fires with the shot key; a timed bomb that blows two
// tiles away; a spinning projectile that becomes a homing flyer, and its
// launcher; a vertical strike; scripted characters and effects; a picture
// and a fan; a spike that rolls round the inside of a room; a shockwave that
// throws fragments along the floor; a strike marker; a small blinking effect;
// small swimmers and their spawner; a hovering character; flyers and their
// spawner.
#include "Game.h"
#include "KeyControl.h"
#include "NpcAct.h"

namespace
{

// The companion's poses, passed to its gun through its anim_frame.
enum
{
	POSE_LEVEL = 0,
	POSE_UP = 1,
	POSE_DOWN = 2
};

// The bullet kind the companion's gun fires, and how many may fly at once.
constexpr int COMPANION_BULLET = 43;
constexpr int COMPANION_BULLETS_AT_ONCE = 2;

// The life below which the timed bomb starts its countdown.
constexpr int BOMB_ARMED_LIFE = 969;
// The frame of the countdown on which the bomb explodes, and its reach then.
constexpr int BOMB_FUSE = 250;
constexpr int BOMB_REACH = 0x6000;

// The type the spinning projectile becomes.
constexpr int NPC_TYPE_HOMING_FLYER = 309;

bool PlayerFacesLeft()
{
	return gMC.direction == FACING_LEFT;
}

// The companion's place behind the player's back, level with his head.
void CompanionBehindPlayer(NPCHAR *npc)
{
	npc->target_x = gMC.x + (PlayerFacesLeft() ? 0xE00 : -0xE00);
	npc->target_y = gMC.y - 0x600;
	npc->anim_frame = POSE_LEVEL;
}

void CompanionAt(NPCHAR *npc, int dy, int pose)
{
	npc->target_x = gMC.x;
	npc->target_y = gMC.y + dy;
	npc->anim_frame = pose;
}

// The spinning projectile becomes the homing flyer in its chasing state.
void BecomeHomingFlyer(NPCHAR *npc, const RECT &first_frame)
{
	npc->npc_code = NPC_TYPE_HOMING_FLYER;
	npc->anim_frame = 0;
	npc->action_no = 11;
	npc->contact_damage = 5;
	npc->attr_bits &= ~NPC_ATTR_NO_MAP;
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
	npc->view_box.top = 0x1000;
	npc->rect = first_frame;
}

// Whether the spinning projectile has come near the player along its path.
bool ProjectileNearPlayer(const NPCHAR *npc)
{
	switch (npc->direction)
	{
	case FACING_LEFT:
		return npc->x <= gMC.x + 0x4000;
	case FACING_UP:
		return npc->y <= gMC.y + 0x4000;
	case FACING_RIGHT:
		return npc->x >= gMC.x - 0x4000;
	case FACING_DOWN:
		return npc->y >= gMC.y - 0x4000;
	default:
		return false;
	}
}

} // namespace

// Type 320: the companion riding with the player. Its pose goes to its gun
// through anim_frame; its pictures follow the player's facing.
void ActNpc320(NPCHAR *npc)
{
	const RECT facing_right[] = {{16, 96, 32, 112}, {48, 96, 64, 112}, {96, 96, 112, 112}};
	const RECT facing_left[] = {{16, 112, 32, 128}, {48, 112, 64, 128}, {96, 112, 112, 128}};

	if (npc->action_no == 0)
	{
		npc->x = gMC.x;
		npc->y = gMC.y;
		npc->action_no = 1;
		SetNpChar(321, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
	}

	if (gMC.hit_flags & HIT_FLOOR)
	{
		if (gMC.look_up)
			CompanionAt(npc, -0x1400, POSE_UP);
		else
			CompanionBehindPlayer(npc);
	}
	else if (gMC.look_up)
	{
		CompanionAt(npc, 0x1000, POSE_DOWN);
	}
	else if (gMC.look_down)
	{
		CompanionAt(npc, -0x1000, POSE_UP);
	}
	else
	{
		CompanionBehindPlayer(npc);
	}

	npc->x += (npc->target_x - npc->x) / 2;
	npc->y += (npc->target_y - npc->y) / 2;
	if (gMC.anim_frame & 1)
		npc->y -= 0x200;

	npc->rect = NpcFrame(PlayerFacesLeft() ? facing_left : facing_right, npc->anim_frame);
}

// Type 321: the companion's gun. It takes its place by its rider's pose and
// fires from the rider's position when the player presses the shot key.
// A rider that is no longer alive counts as none.
void ActNpc321(NPCHAR *npc)
{
	const RECT facing_right[] = {{136, 152, 152, 168}, {152, 152, 168, 168}, {168, 152, 184, 168}};
	const RECT facing_left[] = {{136, 168, 152, 184}, {152, 168, 168, 184}, {168, 168, 184, 184}};

	const NPCHAR *rider = npc->parent;
	if (rider == nullptr || !(rider->state & STATE_ALIVE))
		return;

	int shot_direction = FACING_LEFT;
	switch (rider->anim_frame)
	{
	case POSE_UP:
		npc->x = rider->x;
		npc->y = rider->y - 0x1400;
		shot_direction = FACING_UP;
		break;
	case POSE_DOWN:
		npc->x = rider->x;
		npc->y = rider->y + 0x1400;
		shot_direction = FACING_DOWN;
		break;
	case POSE_LEVEL:
		npc->x = rider->x + (PlayerFacesLeft() ? 0x1000 : -0x1000);
		npc->y = rider->y;
		shot_direction = PlayerFacesLeft() ? FACING_RIGHT : FACING_LEFT;
		break;
	default:
		break;
	}
	npc->anim_frame = rider->anim_frame;

	if ((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && CountBulletNum(COMPANION_BULLET) < COMPANION_BULLETS_AT_ONCE && (gKeyTrg & gKeyShot))
	{
		SetBullet(COMPANION_BULLET, rider->x, rider->y, shot_direction);
		SetCaret(rider->x, rider->y, 3, 0);
		PlaySoundObject(117, SOUND_PLAY_ONCE);
	}

	npc->rect = NpcFrame(PlayerFacesLeft() ? facing_left : facing_right, npc->anim_frame);
}

// Type 322: the timed bomb. Hurt below its armed life it counts down from
// 5, then explodes, hurting whoever is near and blowing away the two tiles
// on either side of it along its axis.
void ActNpc322(NPCHAR *npc)
{
	const RECT flash[] = {{272, 216, 296, 240}, {296, 216, 320, 240}};
	const RECT counting = {160, 216, 184, 240};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction != FACING_LEFT)
			npc->x += 0x1000;
		else
			npc->y += 0x1000;
		// fall through
	case 1:
		if (npc->life < BOMB_ARMED_LIFE)
		{
			NpcToState(npc, 2);
			npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
			npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
			PlaySoundObject(22, SOUND_PLAY_ONCE);
		}
		else
		{
			if (npc->hurt_timer != 0)
			{
				++npc->counter1;
				npc->anim_frame = (npc->counter1 / 2) % 2;
			}
			else
			{
				npc->counter1 = 0;
				npc->anim_frame = 0;
			}
			break;
		}
		// fall through
	case 2:
		npc->anim_frame = 2;
		// A digit at frames 0, 50, 100, 150 and 200 of the countdown and at no
		// other: a wait below 0, written from outside, shows none.
		if (npc->action_wait >= 0 && npc->action_wait <= 200 && npc->action_wait % 50 == 0)
			SetNpChar(207, npc->x + 0x800, npc->y, 0, 0, npc->action_wait / 50, nullptr, 0x180);
		if (npc->action_wait == BOMB_FUSE)
		{
			npc->contact_damage = 12;
			npc->hit_box = {BOMB_REACH, BOMB_REACH, BOMB_REACH, BOMB_REACH};
			PlaySoundObject(26, SOUND_PLAY_ONCE);
			SetDestroyNpChar(npc->x, npc->y, BOMB_REACH, 40);
			SetQuake(10);
			if (npc->direction == FACING_LEFT)
			{
				DeleteMapParts(npc->x / 0x2000, (npc->y - 0x1000) / 0x2000);
				DeleteMapParts(npc->x / 0x2000, (npc->y + 0x1000) / 0x2000);
			}
			else
			{
				DeleteMapParts((npc->x - 0x1000) / 0x2000, npc->y / 0x2000);
				DeleteMapParts((npc->x + 0x1000) / 0x2000, npc->y / 0x2000);
			}
			NpcKill(npc);
		}
		++npc->action_wait;
		npc->rect = counting;
		return;

	default:
		break;
	}

	NpcSetRect(npc, flash);
}

// Type 323: the spinning projectile. It flies straight until it meets
// something or comes near the player, and there becomes the homing flyer.
void ActNpc323(NPCHAR *npc)
{
	const RECT frames[] = {{216, 32, 232, 56}, {232, 32, 248, 56}, {216, 56, 232, 80}, {232, 56, 248, 80}};

	NpcAnimate(npc, 3, 0, 3);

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
	case 1:
		NpcMove(npc);
		if (++npc->action_wait == 16)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if ((npc->hit_flags & HIT_ANY_SOLID) || (npc->action_wait > 20 && ProjectileNearPlayer(npc)))
		{
			BecomeHomingFlyer(npc, frames[0]);
			return;
		}
		break;

	case 10:
		BecomeHomingFlyer(npc, frames[0]);
		return;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 324: the projectile launcher, invisible. Started by the script, it
// launches a spinning projectile every 50 frames, eight in all.
void ActNpc324(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 10:
		npc->action_no = 11;
		npc->action_wait = 1;
		NpcSpawn(npc, 323, 0, 0, 0, 0, npc->direction);
		break;
	case 11:
		if (++npc->action_wait % 50 == 1)
			NpcSpawn(npc, 323, 0, 0, 0, 0, npc->direction);
		break;
	default:
		break;
	}

	if ((npc->action_no == 10 || npc->action_no == 11) && npc->action_wait >= 352)
		npc->action_no = 0;

	npc->rect = NPC_RECT_NONE;
}

// Type 325: the vertical strike: a flickering warning, then a pillar that
// hurts and is gone.
void ActNpc325(NPCHAR *npc)
{
	const RECT frames[] = {{240, 96, 272, 128}, {272, 96, 304, 128}, {240, 128, 272, 160}, {240, 0, 256, 96},
		{256, 0, 272, 96}, {272, 0, 288, 96}, {288, 0, 304, 96}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 1:
		NpcNextFrame(npc, 0, 2);
		if (++npc->action_wait > 50)
		{
			npc->action_no = 10;
			NpcSetFrame(npc, 3);
			npc->view_box.front = 0x1000;
			npc->view_box.top = 0x1800;
			npc->contact_damage = 10;
			PlaySoundObject(101, SOUND_PLAY_ONCE);
			SetDestroyNpChar(npc->x, npc->y + 0xA800, 0, 3);
		}
		break;

	case 10:
		if (++npc->anim_wait > 2)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 6)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 326: a scripted character in two variants by direction (0 and any
// other): it blinks, shakes, drops and sends up the effect 327.
void ActNpc326(NPCHAR *npc)
{
	const RECT first[] = {{0, 128, 16, 152}, {16, 128, 32, 152}, {32, 128, 48, 152}, {48, 128, 64, 152},
		{64, 128, 80, 152}, {80, 128, 96, 152}, {96, 128, 112, 152}, {112, 128, 128, 152}};
	const RECT second[] = {{128, 128, 144, 152}, {144, 128, 160, 152}, {160, 128, 176, 152}, {176, 128, 192, 152},
		{192, 128, 208, 152}, {208, 128, 224, 152}, {224, 128, 240, 152}, {32, 152, 48, 176}};

	const bool first_variant = npc->direction == FACING_LEFT;
	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		npc->x += 0x2000;
		npc->action_no = 1;
		npc->anim_frame = 0;
		// fall through
	case 1:
		if (++npc->action_wait > 80)
		{
			NpcToState(npc, 10);
			break;
		}
		if (npc->action_wait == (first_variant ? 30 : 50))
			npc->anim_frame = 1;
		if (npc->action_wait == (first_variant ? 40 : 60))
			npc->anim_frame = 0;
		break;

	case 10:
		if (++npc->action_wait > 50)
		{
			npc->action_no = 15;
			npc->anim_frame = 4;
			npc->action_wait = first_variant ? 0 : -20;
		}
		else
		{
			npc->anim_frame = (npc->action_wait / 2) % 2 != 0 ? 2 : 3;
		}
		break;

	case 15:
		if (++npc->action_wait > 40)
			NpcToState(npc, 20);
		break;

	case 20:
		NpcFall(npc, 0x40, 0x5FF);
		npc->y += npc->vy;
		if (++npc->action_wait > 50)
		{
			NpcToState(npc, 30);
			npc->anim_frame = 6;
			NpcSpawn(npc, 327, 0, -0x1000 - (first_variant ? 0x1000 : 0), 0, 0, 0, npc);
		}
		break;

	case 30:
		++npc->action_wait;
		if (npc->action_wait == 30)
			npc->anim_frame = 7;
		if (npc->action_wait == 40)
			npc->action_no = 40;
		break;

	case 40:
		npc->anim_frame = 0;
		npc->action_no = 41;
		npc->action_wait = 1;
		break;

	case 41:
		++npc->action_wait;
		if (npc->action_wait == 30)
			npc->anim_frame = 1;
		if (npc->action_wait == 40)
			npc->anim_frame = 0;
		break;

	default:
		break;
	}

	NpcSetRect(npc, first, second);
}

// Type 327: the effect above type 326: it rises, and once its character
// shows its last frame it trembles where it is, then is gone. Without a
// parent it only rises.
void ActNpc327(NPCHAR *npc)
{
	const RECT frames[] = {{240, 80, 256, 96}, {256, 80, 272, 96}};

	++npc->action_wait;
	switch (npc->action_no)
	{
	case 0:
		if (npc->action_wait <= 3)
			npc->y -= 0x400;
		if (npc->parent != nullptr && npc->parent->anim_frame == 7)
		{
			npc->target_x = npc->x;
			npc->target_y = npc->y;
			npc->anim_frame = 1;
			npc->action_no = 1;
		}
		break;

	case 1:
		if (npc->action_wait < 48)
		{
			npc->x = npc->target_x + Random(-1, 1) * 0x200;
			npc->y = npc->target_y + Random(-1, 1) * 0x200;
		}
		else
		{
			npc->x = npc->target_x;
			npc->y = npc->target_y;
		}
		break;

	default:
		break;
	}

	if (npc->action_wait > 70)
	{
		NpcRemove(npc);
		return;
	}

	NpcSetRect(npc, frames);
}

// Type 328: a picture.
void ActNpc328(NPCHAR *npc)
{
	npc->rect = {96, 0, 128, 48};
}

// Type 329: a fan, turning on its timer.
void ActNpc329(NPCHAR *npc)
{
	++npc->anim_wait;
	npc->rect = (npc->anim_wait / 2) % 2 != 0 ? RECT{48, 0, 64, 16} : RECT{64, 0, 80, 16};
}

// Type 330: the rolling spike. It clears the tile it starts on and rolls
// round the inside of a ring of walls, one side at a time: left along the
// floor, up the left wall, right along the ceiling, down the right wall.
void ActNpc330(NPCHAR *npc)
{
	const RECT frames[] = {{144, 136, 160, 152}, {160, 136, 176, 152}, {176, 136, 192, 152}};

	switch (npc->action_no)
	{
	case 0:
		ChangeMapParts(npc->x / 0x2000, npc->y / 0x2000, 0);
		npc->action_no = npc->direction != FACING_LEFT ? 30 : 10;
		break;
	case 10:
		npc->vx -= 0x40;
		npc->vy = 0;
		if (npc->hit_flags & HIT_WALL_LEFT)
			npc->action_no = 20;
		break;
	case 20:
		npc->vy -= 0x40;
		npc->vx = 0;
		if (npc->hit_flags & HIT_CEILING)
			npc->action_no = 30;
		break;
	case 30:
		npc->vx += 0x40;
		npc->vy = 0;
		if (npc->hit_flags & HIT_WALL_RIGHT)
			npc->action_no = 40;
		break;
	case 40:
		npc->vy += 0x40;
		npc->vx = 0;
		if (npc->hit_flags & HIT_FLOOR)
			npc->action_no = 10;
		break;
	default:
		break;
	}

	NpcClampVx(npc, 0x400);
	NpcClampVy(npc, 0x400);
	NpcMove(npc);

	NpcAnimate(npc, 1, 0, 2);
	NpcSetRect(npc, frames);
}

// Type 331: a fragment thrown by the shockwave: it bounces once on the
// floor and ends at the second, spinning the way its direction says.
void ActNpc331(NPCHAR *npc)
{
	const RECT frames[] = {{288, 80, 304, 96}, {304, 80, 320, 96}, {288, 96, 304, 112}, {304, 96, 320, 112}};

	bool bounced = false;
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		// fall through
	case 1:
		if (NpcOnFloor(npc))
		{
			npc->action_no = 10;
			npc->vy = -0x1C0;
			bounced = true;
		}
		break;
	case 10:
		if (NpcOnFloor(npc))
		{
			NpcCaret(npc, CARET_PROJECTILE_END);
			NpcRemove(npc);
		}
		break;
	default:
		break;
	}

	if (!bounced)
		NpcFall(npc, 0x40, 0x5FF);
	NpcMove(npc);

	if (++npc->anim_wait > 3)
	{
		npc->anim_wait = 0;
		if (npc->direction != FACING_LEFT)
		{
			if (--npc->anim_frame < 0)
				npc->anim_frame = 3;
		}
		else
		{
			if (++npc->anim_frame > 3)
				npc->anim_frame = 0;
		}
	}

	NpcSetRect(npc, frames);
}

// Type 332: the shockwave: it runs along the floor throwing fragments
// until it meets a wall.
void ActNpc332(NPCHAR *npc)
{
	const RECT frames[] = {{144, 96, 168, 120}, {168, 96, 192, 120}, {192, 96, 216, 120}};

	switch (npc->action_no)
	{
	case 0:
		PlaySoundObject(44, SOUND_PLAY_ONCE);
		npc->action_no = 1;
		npc->vx = npc->direction != FACING_LEFT ? 0x400 : -0x400;
		// fall through
	case 1:
		NpcAnimate(npc, 1, 0, 2);
		if (++npc->action_wait % 6 == 1)
		{
			const int vx = npc->direction != FACING_LEFT ? Random(4, 16) * 0x40 : Random(-16, -4) * 0x40;
			NpcSpawn(npc, 331, 0, 0, vx, -0x400);
			PlaySoundObject(12, SOUND_PLAY_ONCE);
		}
		break;
	default:
		break;
	}

	if (NpcTouchingWall(npc))
		NpcRemove(npc);
	npc->x += npc->vx;

	NpcSetRect(npc, frames);
}

// Type 333: the strike marker: it shows at the player's height, and the
// one of direction 0 calls a lightning strike down on its spawn point.
void ActNpc333(NPCHAR *npc)
{
	const RECT frames[] = {{80, 120, 104, 144}, {104, 120, 128, 144}};

	switch (npc->action_no)
	{
	case 0:
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->action_no = 1;
		PlaySoundObject(103, SOUND_PLAY_ONCE);
		npc->y = gMC.y;
		// fall through
	case 1:
		++npc->action_wait;
		npc->anim_frame = (npc->action_wait / 2) % 2 == 0 ? 1 : 0;
		if (npc->direction == FACING_LEFT && npc->action_wait == 20)
			SetNpChar(146, npc->target_x, npc->target_y, 0, 0, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
		if (npc->action_wait > 40)
		{
			NpcRemove(npc);
			return;
		}
		break;
	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 334: a small blinking effect beside the player, gone after 64
// frames.
void ActNpc334(NPCHAR *npc)
{
	const RECT first[] = {{160, 184, 168, 200}, {168, 184, 176, 200}};
	const RECT second[] = {{176, 184, 184, 200}, {184, 184, 192, 200}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 10;
		if (npc->direction != FACING_LEFT)
		{
			npc->x = gMC.x - 0x1400;
			npc->y = gMC.y - 0x400;
		}
		else
		{
			npc->x += 0x1400;
			npc->y -= 0x2400;
		}
		// fall through
	case 10:
		++npc->action_wait;
		npc->anim_frame = ((npc->action_wait / 8) & 1) ^ 1;
		if (npc->action_wait == 64)
		{
			NpcRemove(npc);
			return;
		}
		break;
	default:
		break;
	}

	NpcSetRect(npc, first, second);
}

// Type 335: a small swimmer that darts right and drifts back, again and
// again.
void ActNpc335(NPCHAR *npc)
{
	const RECT frames[] = {{0, 16, 16, 32}, {16, 16, 32, 32}, {32, 16, 48, 32}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->action_wait = Random(3, 20);
		// fall through
	case 1:
		if (--npc->action_wait <= 0)
		{
			npc->action_no = 2;
			npc->anim_frame = 1;
			npc->action_wait = Random(10, 50);
			npc->vx = 0x5F0;
		}
		else
		{
			npc->vx -= 0x10;
		}
		break;
	case 2:
		npc->vx -= 0x10;
		if (--npc->action_wait <= 0)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->action_wait = Random(40, 50);
			npc->vy = Random(-0x100, 0x100);
		}
		break;
	case 3:
		npc->vx -= 0x10;
		if (--npc->action_wait <= 0)
		{
			NpcToState(npc, 1);
			npc->anim_frame = 0;
		}
		break;
	default:
		break;
	}

	NpcMove(npc);
	NpcSetRect(npc, frames);
}

// Type 336: the small swimmers' spawner, invisible. Waiting for the
// script, it goes for good once the player is hurt; started, it sends a
// swimmer from one of 14 rows below it every 4 frames.
void ActNpc336(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		if (gMC.hurt_timer != 0)
			NpcRemove(npc);
		break;
	case 10:
		if (++npc->action_wait % 4 == 1)
			NpcSpawn(npc, 335, 0, Random(0, 13) * 0x2000, 0, 0, 0, nullptr, 0);
		break;
	default:
		break;
	}

	npc->rect = NPC_RECT_NONE;
}

// Type 337: a hovering character that settles on the floor.
void ActNpc337(NPCHAR *npc)
{
	const RECT frames[] = {{256, 112, 288, 152}, {288, 112, 320, 152}};

	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x1000;
		// fall through
	case 1:
		npc->vx = 0;
		npc->action_no = 2;
		npc->anim_frame = 0;
		// fall through
	case 2:
		NpcAnimate(npc, 50, 0, 1);
		break;
	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);
	NpcSetRect(npc, frames);
}

// Type 338: a flyer that bobs about its starting height and speeds up in
// its facing until it leaves the map.
void ActNpc338(NPCHAR *npc)
{
	const RECT left[] = {{288, 0, 304, 16}, {304, 0, 320, 16}};
	const RECT right[] = {{288, 16, 304, 32}, {304, 16, 320, 32}};

	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->target_y = npc->y;
		npc->action_no = 1;
		npc->view_box.top = 0x1000;
		npc->view_box.bottom = 0x1000;
		npc->contact_damage = 3;
		npc->vy = Random(-10, 10) * 0x100;
		// fall through
	case 1:
		NpcAnimate(npc, 2, 0, 1);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x80);
		NpcAccelerateTowardFacing(npc, 0x20);
		NpcClampVx(npc, 0x400);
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
	NpcSetRect(npc, left, right);
}

// Type 339: the flyers' spawner, invisible: after a random wait of up to
// 40 frames it sends a flyer in its own direction, and waits again.
void ActNpc339(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->action_wait = Random(0, 40);
	}
	if (npc->action_no != 1)
		return;
	if (npc->action_wait == 0)
	{
		npc->action_no = 0;
		NpcSpawn(npc, 338, 0, Random(-16, 16) * 0x200, 0, 0, npc->direction);
	}
	else
	{
		--npc->action_wait;
	}
}
