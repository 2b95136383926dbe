// NPC behaviours 200 to 219: a beast that spits a stream of shots and dies
// into a corpse, its shot and its picture; a hopping creature; a spike and a
// block that fall when the player passes below; a countdown bomb and its
// digits; two fliers that come in from the screen's edge (one shoots, with
// its shot); a picture chosen by its event number; a flying mount that
// takes a rider; a phantom that hides, then follows the player's height and
// spits shots, with its shot; a jaw in the ground that snaps shut; pictures;
// a scripted character; a drifting cloud; and an invisible spawner of wind
// or smoke.
#include "NpcAct.h"

namespace
{

// The last frame of the beast's volley that may bring a shot: it spits on
// frames 1, 9, 17, 25 and 33, five shots.
constexpr int BEAST_VOLLEY_LAST = 39;

// The bomb's countdown: a digit every 60 frames, the blast on frame 300.
constexpr int BOMB_DIGIT_EVERY = 60;
constexpr int BOMB_DIGITS = 5;
constexpr int BOMB_BLAST = 300;

// The phantom shows itself this far above or below its home, and goes home
// once the player is farther than this from its home height.
constexpr int PHANTOM_REACH = 0x1E000;

// The player farther than `d` from the NPC horizontally, strictly.
bool PlayerFartherThanX(const NPCHAR *npc, int d)
{
	return gMC.x < npc->x - d || npc->x + d < gMC.x;
}

// One shot of the beast (type 202): from its mouth on the side it faces,
// aimed at the point it took aim at, spread +-6, 3 pixels a frame.
void BeastSpit(const NPCHAR *npc)
{
	const int ox = NpcTowardFacing(npc, 0x1C00);
	int vx;
	int vy;
	NpcSpeedAlong(NpcAimAngle(npc, npc->target_x, npc->target_y, ox, 0, 6), 3, &vx, &vy);
	NpcSpawn(npc, 202, ox, 0, vx, vy);
	NpcSoundUnlessHidden(33);
}

// What rouses the spike and the block: the player strictly within 0x1800
// either side and strictly below them.
bool PlayerPassesBelow(const NPCHAR *npc)
{
	return NpcPlayerWithinX(npc, 0x1800) && npc->y < gMC.y;
}

// Their trembling before they fall: the frame counted, then one pixel to the
// left of home on every other six frames. Whether it has lasted 30 frames.
bool TrembleAtHomeOver(NPCHAR *npc)
{
	++npc->action_wait;
	npc->x = (npc->action_wait / 6) % 2 == 1 ? npc->target_x - 0x200 : npc->target_x;
	return npc->action_wait > 30;
}

// Their fall, in every state: down at most 0xC00 a frame.
void FallAtMost0xC00(NPCHAR *npc)
{
	NpcCapFall(npc, 0xC00);
	npc->y += npc->vy;
}

// The bomb's blast: a huge harmful box for the one frame it has left, the
// bang, a wide cloud of smoke, the quake, and its end.
void BombBlast(NPCHAR *npc)
{
	npc->contact_damage = 30;
	npc->hit_box.front = 0x10000;
	npc->hit_box.back = 0x10000;
	npc->hit_box.top = 0xC800;
	npc->hit_box.bottom = 0xC800;
	PlaySoundObject(35, SOUND_PLAY_ONCE);
	SetDestroyNpChar(npc->x, npc->y, 0x10000, 100);
	SetQuake(20);
	NpcKill(npc);
}

// The dormant state of the two fliers from the screen's edge (types 208 and
// 210): while the player is not within 0x2000 horizontally it draws nothing,
// does no harm, stands still and cannot be shot. Whether it stays dormant.
bool StayDormant(NPCHAR *npc)
{
	if (NpcPlayerWithinX(npc, 0x2000))
		return false;
	npc->rect.right = 0;
	npc->contact_damage = 0;
	npc->vx = 0;
	npc->vy = 0;
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	return true;
}

// Their entrance: facing left it comes in from 0x20000 right of the player,
// else from 0x20000 left of him, flying toward him at 0x2FF.
void ComeInBehindPlayer(NPCHAR *npc)
{
	if (npc->direction == FACING_LEFT)
	{
		npc->vx = -0x2FF;
		npc->x = gMC.x + 0x20000;
	}
	else
	{
		npc->vx = 0x2FF;
		npc->x = gMC.x - 0x20000;
	}
}

// Their flight: facing the player, vx steps 0x10 toward him (to the right
// when level with him), vy 8 toward the home height (up when level); vx
// within 0x2FF and vy within 0x200 either way. No move.
void SteerTowardPlayer(NPCHAR *npc)
{
	NpcFacePlayer(npc);
	npc->vx += gMC.x < npc->x ? -0x10 : 0x10;
	npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
	NpcClampVx(npc, 0x2FF);
	NpcClampVy(npc, 0x200);
}

// The phantom's vertical move: y += vy, by half (toward zero) while hurt.
void RiseOrSink(NPCHAR *npc)
{
	npc->y += npc->hurt_timer != 0 ? npc->vy / 2 : npc->vy;
}

// The phantom following the player's height: vy steps 25 toward him (up when
// level), within 0x400 either way; a ceiling sends it down at 0x200, then a
// floor up at 0x200; the move. A player farther than its reach from its home
// height sends it home.
void FollowPlayerHeight(NPCHAR *npc)
{
	npc->vy += NpcStepToward(npc->y, gMC.y, 25);
	NpcClampVy(npc, 0x400);
	if (npc->hit_flags & HIT_CEILING)
		npc->vy = 0x200;
	if (npc->hit_flags & HIT_FLOOR)
		npc->vy = -0x200;
	RiseOrSink(npc);
	if (gMC.y < npc->target_y - PHANTOM_REACH || npc->target_y + PHANTOM_REACH < gMC.y)
		npc->action_no = 40;
}

// One phase of the phantom's show: its pictures `first` to `last`, a new
// one every 3 frames, and the phase's frame counted. Whether the phase has
// lasted `length` frames.
bool PhantomPhaseOver(NPCHAR *npc, int first, int last, int length)
{
	NpcAnimate(npc, 2, first, last);
	return ++npc->action_wait > length;
}

// The next phase of the show, from its first picture.
void PhantomPhaseStart(NPCHAR *npc, int state, int frame)
{
	NpcToState(npc, state);
	npc->anim_frame = frame;
}

// One spit of the phantom (type 214): thrown forward to the right at a random
// speed, drifting up or down (the vertical speed is drawn first).
void PhantomSpit(const NPCHAR *npc)
{
	const int vy = Random(-0x200, 0x200);
	const int vx = Random(2, 12) * 0x80;
	NpcSpawn(npc, 214, 0, 0, vx, vy);
	PlaySoundObject(21, SOUND_PLAY_ONCE);
}

} // namespace

// Type 200: a beast. It idles until the player comes within reach, rears up
// facing him, then spits a volley of five shots at the point where he stood.
// Shot below 950 life it falls dead into its corpse, which stays.
void ActNpc200(NPCHAR *npc)
{
	if (npc->action_no < 100 && npc->life < 950)
	{
		PlaySoundObject(72, SOUND_PLAY_ONCE);
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		SetExpObjects(npc->x, npc->y, npc->exp);
		npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
		npc->action_no = 100;
		npc->contact_damage = 0;
		npc->anim_frame = 5;
		return; // nothing else this frame: the corpse shows from the next
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 10;
		npc->counter1 = 0;
		// fall through
	case 10: // idle; counter1 is its pause after a volley
		NpcAnimate(npc, 30, 0, 1);
		if (npc->counter1 != 0)
			--npc->counter1;
		if (npc->counter1 == 0 && NpcPlayerWithinX(npc, 0xE000))
			npc->action_no = 20;
		break;

	case 20: // rearing up
		npc->anim_frame = 3;
		NpcToState(npc, 21);
		// fall through
	case 21:
		++npc->action_wait;
		npc->anim_frame = 3 - (npc->action_wait / 2) % 2;
		if (npc->action_wait > 30)
			npc->action_no = 30;
		NpcFacePlayer(npc);
		break;

	case 30: // the volley
		npc->anim_frame = 4;
		npc->target_x = gMC.x;
		npc->target_y = gMC.y;
		npc->action_no = 31;
		npc->action_wait = 1;
		BeastSpit(npc);
		break;
	case 31:
		++npc->action_wait;
		if (npc->action_wait <= BEAST_VOLLEY_LAST && npc->action_wait % 8 == 1)
			BeastSpit(npc);
		if (npc->action_wait > 60)
		{
			npc->action_no = 10;
			npc->anim_wait = 0;
			npc->counter1 = Random(100, 200);
		}
		break;

	case 100: // the corpse
		npc->anim_frame = 5;
		break;

	default:
		break;
	}

	NpcSetRectRows(npc, {0, 0, 40, 40, 6}, 0, 40);
}

// Type 201: the beast's corpse as a still picture, one for each side.
void ActNpc201(NPCHAR *npc)
{
	npc->rect = npc->direction == FACING_LEFT ? RECT{200, 0, 240, 40} : RECT{200, 40, 240, 80};
}

// Type 202: the beast's shot. It flies straight until it meets something or
// has flown 300 frames.
void ActNpc202(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{184, 216, 200, 240}, {200, 216, 216, 240}, {216, 216, 232, 240}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcAnimate(npc, 1, 0, 2);
	NpcProjectileAge(npc, 300);
	if (npc->state == 0)
		return;

	NpcSetRect(npc, frames);
}

// Type 203: a hopping creature. It watches the player from afar (frame 1)
// and, once he comes close or shoots it, crouches and hops toward him.
void ActNpc203(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->y += 0x600;
		// fall through
	case 1: // sitting
		NpcHopperWatch(npc, 0xE000, 0xA000, 0x6000, 0xA000, 0x6000);
		break;

	case 2: // crouching
		if (++npc->action_wait > 8)
		{
			npc->action_no = 3;
			npc->anim_frame = 2;
			npc->vy = -0x5FF;
			NpcSoundUnlessHidden(30);
			npc->vx = NpcTowardFacing(npc, 0x100);
		}
		break;

	case 3: // in the air
		if (NpcOnFloor(npc))
		{
			npc->vx = 0;
			npc->anim_frame = 0;
			NpcToState(npc, 1);
			NpcSoundUnlessHidden(23);
		}
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRectRows(npc, {0, 80, 16, 16, 3}, 0, 16);
}

// Type 204: a spike that hangs still until the player passes below it, then
// trembles and falls, and breaks on whatever it meets.
void ActNpc204(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{240, 80, 256, 96}, {240, 144, 256, 160}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x;
		// fall through
	case 1: // hanging
		if (PlayerPassesBelow(npc))
			npc->action_no = 2;
		break;

	case 2: // trembling
		if (TrembleAtHomeOver(npc))
		{
			npc->action_no = 3;
			npc->anim_frame = 1;
		}
		break;

	case 3: // falling
		npc->vy += 0x20;
		if (npc->hit_flags & HIT_ANY_SOLID)
		{
			NpcSoundUnlessHidden(12);
			SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 4);
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	FallAtMost0xC00(npc);

	NpcSetRect(npc, frames);
}

// Type 205: a block that trembles and falls when the player passes below
// it. Falling, it crushes him while it is above him and is a solid block
// once he is level with it or above; landed, it stays as a solid block that
// can be shot away.
void ActNpc205(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{112, 80, 128, 112}, {128, 80, 144, 112}};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->target_x = npc->x;
		npc->y += 0x800;
		// fall through
	case 1: // resting
		if (PlayerPassesBelow(npc))
			npc->action_no = 2;
		break;

	case 2: // trembling
		if (TrembleAtHomeOver(npc))
		{
			npc->anim_frame = 1;
			NpcToState(npc, 3);
		}
		break;

	case 3: // falling
		npc->vy += 0x20;
		NpcCrushWhileAbovePlayer(npc);
		if (++npc->action_wait > 8 && (npc->hit_flags & HIT_ANY_SOLID))
		{
			NpcToState(npc, 4);
			npc->attr_bits |= NPC_ATTR_PUSH_HARD;
			npc->vy = 0;
			npc->contact_damage = 0;
			PlaySoundObject(12, SOUND_PLAY_ONCE);
			SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 4);
			SetBullet(24, npc->x, npc->y, 0);
			return;
		}
		break;

	case 4: // landed
		if (++npc->action_wait > 4)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 5;
		}
		break;

	default:
		break;
	}

	FallAtMost0xC00(npc);

	NpcSetRect(npc, frames);
}

// Type 206: a bomb. It bobs in the air and, once the player comes near or
// shoots it, counts down from 4 to 0 (its digits, type 207, show the count)
// and explodes over a wide area.
void ActNpc206(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = 120;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->action_wait = Random(0, 50);
		// fall through
	case 1: // still, a random while
		if (++npc->action_wait >= 50)
		{
			npc->vy = 0x300;
			NpcToState(npc, 2);
		}
		break;

	case 2: // bobbing, waiting for the player
		if (NpcPlayerWithinX(npc, 0xA000) || npc->hurt_timer != 0)
			NpcToState(npc, 3);
		break;

	case 3: // the countdown
		if (npc->action_wait >= 0 && npc->action_wait < BOMB_DIGIT_EVERY * BOMB_DIGITS && npc->action_wait % BOMB_DIGIT_EVERY == 0)
		{
			NpcSpawn(npc, 207, 0x2000, 0x800, 0, 0, npc->action_wait / BOMB_DIGIT_EVERY);
		}
		if (npc->action_wait == BOMB_BLAST)
			BombBlast(npc);
		++npc->action_wait;
		break;

	default:
		break;
	}

	if (npc->action_no >= 2)
		NpcBobAbout(npc, npc->target_y, 0x10, 0x100);
	NpcMove(npc);

	NpcAnimate(npc, 4, 0, 2);
	npc->rect = NpcRowFrame({80, 80, 40, 40, 3}, npc->anim_frame);
}

// Type 207: one digit of the bomb's countdown (its direction is the digit).
// It slides nine pixels to the right, rests 30 frames and goes.
void ActNpc207(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->anim_frame = npc->direction;
		PlaySoundObject(43, SOUND_PLAY_ONCE);
		// fall through
	case 1: // sliding
		npc->x += 0x200;
		if (++npc->action_wait > 8)
			NpcToState(npc, 2);
		break;

	case 2: // resting
		if (++npc->action_wait > 30)
		{
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	// A direction that is not a digit shows nothing.
	npc->rect = NpcRowFrame({0, 144, 16, 16, 5}, npc->anim_frame);
}

// Type 208: a flying gunner, unseen until the player passes by. It then
// comes in from behind him, follows him about its home height and, every
// while, fires two shots at him after a warning flash; once he is far off it
// goes back home, unseen again.
void ActNpc208(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		if (StayDormant(npc))
			return;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->vy = -0x200;
		npc->counter2 = 0;
		npc->counter1 = npc->direction;
		NpcToState(npc, 1);
		npc->contact_damage = 6;
		ComeInBehindPlayer(npc);
		return;
	}

	if (npc->action_no == 1) // flying
	{
		SteerTowardPlayer(npc);
		if (npc->hit_flags & HIT_WALL_LEFT)
			npc->vx = 0x200;
		if (npc->hit_flags & HIT_WALL_RIGHT)
			npc->vx = -0x200;
		NpcMoveHalfWhenHurt(npc);

		if (PlayerFartherThanX(npc, 0x32000))
		{
			npc->vx = 0;
			npc->action_no = 0;
			npc->direction = npc->counter1;
			npc->rect.right = 0;
			npc->x = npc->target_x;
			npc->contact_damage = 0;
			return;
		}
	}

	// 150 frames of rest, then a burst of 17 frames with a shot on its 8th
	// and 16th: two shots every 167 frames.
	if (npc->action_wait < 150)
	{
		++npc->action_wait;
	}
	else
	{
		++npc->counter2;
		if (npc->counter2 % 8 == 0 && NpcPlayerWithinX(npc, 0x14000))
		{
			int vx;
			int vy;
			NpcAimAtPlayer(npc, 0, 0, 6, 3, &vx, &vy);
			NpcSpawn(npc, 209, 0, 0, vx, vy);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		if (npc->counter2 >= 17)
		{
			npc->action_wait = 0;
			npc->counter2 = 0;
		}
	}

	NpcAnimate(npc, 1, 0, 1);
	// The warning flash: late in its rest, frame 1 shows as frame 2 on every
	// other two frames.
	int shown = npc->anim_frame;
	if (npc->action_wait > 120 && (npc->action_wait / 2) % 2 == 1 && shown == 1)
		shown = 2;
	const NPC_FRAME_ROW row = {248, npc->direction == FACING_LEFT ? 80 : 104, 24, 24, 3};
	npc->rect = NpcRowFrame(row, shown);
}

// Type 209: the gunner's shot. It flies straight until it meets something
// or has flown 300 frames.
void ActNpc209(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{232, 96, 248, 112}, {200, 112, 216, 128}, {216, 112, 232, 128}, {232, 112, 248, 128}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcAnimate(npc, 2, 0, 3);
	NpcProjectileAge(npc, 300);
	if (npc->state == 0)
		return;

	NpcSetRect(npc, frames);
}

// Type 210: a flying chaser, unseen until the player passes by. It then
// comes in from behind him and follows him about the height where it woke,
// for good.
void ActNpc210(NPCHAR *npc)
{
	constexpr RECT left[2] = {{0, 112, 16, 128}, {16, 112, 32, 128}};

	if (npc->action_no == 0)
	{
		if (StayDormant(npc))
			return;
		npc->vy = -0x200;
		npc->attr_bits |= NPC_ATTR_SHOOTABLE;
		npc->action_no = 1;
		npc->target_y = npc->y;
		npc->contact_damage = 2;
		ComeInBehindPlayer(npc);
	}
	else if (npc->action_no == 1) // flying
	{
		SteerTowardPlayer(npc);
		NpcMoveHalfWhenHurt(npc);
	}

	NpcAnimate(npc, 1, 0, 1);
	NpcSetRectShifted(npc, left, 32, 0);
}

// Type 211: a picture chosen by the NPC's event number, 0 to 3. Any other
// number shows nothing.
void ActNpc211(NPCHAR *npc)
{
	constexpr RECT pictures[4] = {{256, 200, 272, 216}, {272, 200, 288, 216}, {288, 200, 304, 216}, {304, 200, 320, 216}};

	npc->rect = NpcFrame(pictures, npc->event_no);
}

// Type 212: a flying mount. It rests flapping slowly; the script makes it
// lift off, fly away to the right, or take its rider (type 297). While the
// player wears the other outfit, its flying pictures are those 40 pixels
// lower on the sheet.
void ActNpc212(NPCHAR *npc)
{
	constexpr RECT frames[4] = {{160, 152, 200, 192}, {200, 152, 240, 192}, {240, 112, 280, 152}, {280, 112, 320, 152}};

	switch (npc->action_no)
	{
	case 0:
		npc->y -= 0x800;
		npc->action_no = 1;
		// fall through
	case 1: // resting
		NpcAnimate(npc, 30, 0, 1);
		NpcSetRect(npc, frames);
		return;

	case 10: // lifting off to a point up and to the left
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->action_no = 11;
		NpcSetFrame(npc, 2);
		npc->target_x = npc->x - 0xC00;
		npc->target_y = npc->y - 0x2000;
		npc->vy = 0;
		// fall through
	case 11:
		npc->vx += NpcStepToward(npc->x, npc->target_x, 8);
		npc->vy += NpcStepToward(npc->y, npc->target_y, 8);
		NpcMove(npc);
		NpcAnimate(npc, 5, 2, 3);
		break;

	case 20: // flying off to the right
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->action_no = 21;
		// fall through
	case 21:
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x10);
		npc->vx += 0x20;
		NpcClampVx(npc, 0x600);
		NpcMove(npc);
		NpcAnimate(npc, 2, 2, 3);
		break;

	case 30: // the rider
		npc->action_no = 31;
		SetNpChar(297, 0, 0, 0, 0, 0, npc, NPC_DEBRIS_FIRST_SLOT);
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
	if ((npc->anim_frame == 2 || npc->anim_frame == 3) && (gMC.equip & MY_EQUIP_ALT_SPRITE))
	{
		npc->rect.top += 40;
		npc->rect.bottom += 40;
	}
}

// Type 213: a phantom. Unseen at home until the player comes level with it,
// it then shows itself far above or below (its direction says which),
// follows his height, and by turns opens and spits shots at him; once he is
// far from its home height it drifts back home.
void ActNpc213(NPCHAR *npc)
{
	constexpr RECT frames[10] = {
		{0, 0, 0, 0},
		{0, 0, 48, 48},
		{48, 0, 96, 48},
		{96, 0, 144, 48},
		{144, 0, 192, 48},
		{192, 0, 240, 48},
		{240, 0, 288, 48},
		{0, 48, 48, 96},
		{48, 48, 96, 96},
		{96, 48, 144, 96},
	};

	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 0;
		npc->target_x = npc->x;
		npc->target_y = npc->y;
		npc->action_no = 1;
		// fall through
	case 1: // hidden at home
		if (npc->y - 0x1000 < gMC.y && gMC.y < npc->y + 0x1000)
		{
			npc->y += npc->direction != FACING_LEFT ? PHANTOM_REACH : -PHANTOM_REACH;
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(npc, 10);
			npc->anim_frame = 1;
			npc->vy = 0;
		}
		break;

	case 10: // floating
		if (PhantomPhaseOver(npc, 1, 3, 200))
			PhantomPhaseStart(npc, 20, 4);
		break;

	case 20: // opening
		if (PhantomPhaseOver(npc, 4, 6, 50))
			PhantomPhaseStart(npc, 30, 7);
		break;

	case 30: // spitting
	{
		const bool over = PhantomPhaseOver(npc, 7, 9, 50);
		if (npc->action_wait % 5 == 1)
			PhantomSpit(npc);
		if (over)
			PhantomPhaseStart(npc, 10, 1);
		break;
	}

	case 40: // going home
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x40);
		NpcClampVy(npc, 0x400);
		RiseOrSink(npc);
		NpcAnimate(npc, 2, 4, 6);
		if (npc->target_y - (PHANTOM_REACH - 1) <= gMC.y && gMC.y <= npc->target_y + (PHANTOM_REACH - 1))
			PhantomPhaseStart(npc, 20, 4);
		break;

	default:
		break;
	}

	if (npc->action_no == 10 || npc->action_no == 20 || npc->action_no == 30)
		FollowPlayerHeight(npc);

	NpcSetRect(npc, frames);
}

// Type 214: the phantom's shot. Thrown to the right, it slows, turns back
// to the left and speeds up; it passes through walls only while it still
// moves right, and bursts on what it meets.
void ActNpc214(NPCHAR *npc)
{
	constexpr RECT frames[3] = {{144, 48, 176, 64}, {176, 48, 208, 64}, {208, 48, 240, 64}};

	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->action_no = 1;
		// fall through
	case 1:
		NpcAnimate(npc, 2, 0, 2);
		npc->y += npc->vy;
		npc->vx -= 25;
		npc->x += npc->vx;
		if (npc->vx < 0)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (npc->hit_flags & HIT_ANY_SOLID)
		{
			SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 4);
			PlaySoundObject(28, SOUND_PLAY_ONCE);
			NpcRemove(npc);
			return;
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 215: a jaw hidden in the ground. When the player stands on it, it
// snaps shut after a moment, biting once as it closes; shot while closed it
// sinks out of sight and, 100 frames later, lies in wait again.
void ActNpc215(NPCHAR *npc)
{
	constexpr RECT frames[5] = {{0, 0, 0, 0}, {0, 96, 48, 128}, {48, 96, 96, 128}, {96, 96, 144, 128}, {144, 96, 192, 128}};

	switch (npc->action_no)
	{
	case 0:
		npc->attr_bits &= ~(NPC_ATTR_PUSH_SOFT | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE);
		npc->anim_frame = 0;
		NpcToState(npc, 1);
		npc->target_y = npc->y;
		// fall through
	case 1: // hidden
		if (NpcPlayerWithin(npc, 0x1800, 0x1800, 0, 0x1000))
			NpcToState(npc, 15);
		break;

	case 15: // the moment before it bites
		if (++npc->action_wait > 10)
		{
			PlaySoundObject(102, SOUND_PLAY_ONCE);
			npc->action_no = 20;
		}
		break;

	case 20: // snapping shut
		if (++npc->anim_wait > 3)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame == 3)
			npc->contact_damage = 15;
		if (npc->anim_frame == 4)
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			NpcToState(npc, 30);
		}
		break;

	case 30: // closed
		npc->attr_bits |= NPC_ATTR_PUSH_SOFT;
		++npc->action_wait;
		npc->contact_damage = 0;
		if (npc->hurt_timer != 0)
			NpcToState(npc, 40);
		break;

	case 40: // sinking
		npc->y += 0x200;
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		if (++npc->action_wait == 32)
		{
			NpcToState(npc, 50);
			npc->attr_bits &= ~(NPC_ATTR_PUSH_SOFT | NPC_ATTR_SHOOTABLE);
		}
		break;

	case 50: // sunk: 100 frames counted, then it re-arms on the next
		if (npc->action_wait < 100)
		{
			++npc->action_wait;
		}
		else
		{
			npc->anim_frame = 0;
			npc->action_no = 0;
			npc->y = npc->target_y;
		}
		break;

	default:
		break;
	}

	NpcSetRect(npc, frames);
}

// Type 216: a still picture.
void ActNpc216(NPCHAR *npc)
{
	npc->rect = RECT{256, 192, 272, 216};
}

// Type 217: a scripted character. It stands and blinks; the script makes it
// stand startled, leap and land shaking, hop and sit, or run.
void ActNpc217(NPCHAR *npc)
{
	constexpr RECT frames[8] = {{144, 64, 160, 80}, {160, 64, 176, 80}, {176, 64, 192, 80}, {192, 64, 208, 80},
		{144, 80, 160, 96}, {160, 80, 176, 96}, {144, 80, 160, 96}, {176, 80, 192, 96}};

	switch (npc->action_no)
	{
	case 0:
		NpcSetUpStanding(npc);
		// fall through
	case 1:
		NpcBlinkStart(npc, 120, 10, 2);
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 10: // startled
		npc->anim_frame = 2;
		npc->vx = 0;
		break;

	case 20: // the leap
		npc->anim_frame = 2;
		npc->action_no = 21;
		npc->vx += 0x200;
		npc->vy -= 0x400;
		break;
	case 21:
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 3;
			NpcToState(npc, 30);
			npc->vx = 0;
			npc->target_x = npc->x;
		}
		break;
	case 30: // shaking where it landed
		npc->anim_frame = 3;
		++npc->action_wait;
		npc->x = (npc->action_wait / 2) % 2 == 1 ? npc->target_x + 0x200 : npc->target_x;
		break;

	case 40: // the hop
		npc->anim_frame = 2;
		npc->action_no = 41;
		npc->vy = -0x200;
		// fall through
	case 41:
		if (NpcOnFloor(npc))
		{
			npc->action_no = 42;
			npc->anim_frame = 4;
		}
		break;
	case 42: // sitting
		npc->vx = 0;
		npc->anim_frame = 4;
		break;

	case 50: // the run
		npc->action_no = 51;
		npc->action_wait = 1;
		// fall through
	case 51:
		if (++npc->action_wait > 32)
			npc->action_no = 42;
		npc->vx = 0x200;
		NpcAnimate(npc, 3, 4, 7);
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	NpcSetRect(npc, frames);
}

// Type 218: a drifting cloud. It drifts at its speed for 200 frames and goes.
void ActNpc218(NPCHAR *npc)
{
	constexpr RECT frames[2] = {{256, 120, 288, 152}, {288, 120, 320, 152}};

	NpcMove(npc);
	if (++npc->action_wait > 200)
	{
		NpcRemove(npc);
		return;
	}
	NpcAnimate(npc, 2, 0, 1);

	NpcSetRect(npc, frames);
}

// Type 219: an invisible spawner. With a direction other than 0 it sends a
// wind particle (type 199) blowing right every frame from somewhere around
// it; with direction 0, now and then a puff of smoke.
void ActNpc219(NPCHAR *npc)
{
	if (npc->direction != 0)
	{
		const int dy = Random(-128, 128);
		const int dx = Random(-160, 160);
		SetNpChar(199, npc->x + dx * 0x200, npc->y + dy * 0x200, 0, 0, FACING_RIGHT, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
	else if (Random(0, 40) == 1)
	{
		const int dx = Random(-20, 20);
		SetNpChar(NPC_TYPE_SMOKE, npc->x + dx * 0x200, npc->y, 0, -0x200, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}

	npc->rect = NPC_RECT_NONE;
}
