// NPC behaviours 120 to 139: pictures; sleeping, blinking and calling
// creatures; a character that fights when the script says so and is knocked
// down by any hit; the gunner's shot; a sliding gate block and a door that
// slides open; a hidden item that bursts into a pickup; a small creature that
// runs from the player and can be inspected only on the frame Down is
// pressed; three short effects; a shelled crawler; a hopping thrower; a
// character riding on the player's back; and one that hovers and teleports.
#include "KeyControl.h"
#include "NpcAct.h"

namespace
{

// The caret of a dozing creature's breath.
constexpr int CARET_DOZE = 5;

// The states of a blinking idle: the set-up state `setup` (the idle state
// `idle` with frame 0, its animation restarted, the wait kept) falls into the
// idle state, where Random(0, 120) == 10 starts the blink state
// idle + 1, which holds the blink 8 frames. Other states are left alone.
// True when the idle state's code ran (also on the frame its set-up fell into
// it and on the frame a blink started there), where a type does more.
bool IdleStates(NPCHAR *npc, int setup, int idle)
{
	if (npc->action_no == setup)
	{
		npc->action_no = idle;
		NpcSetFrame(npc, 0);
	}
	if (npc->action_no == idle)
	{
		NpcBlinkStart(npc, 120, 10, idle + 1);
		return true;
	}
	if (npc->action_no == idle + 1)
		NpcBlinkHold(npc, 8, idle);
	return false;
}

// A dozing creature: its wait counts up, and when it would pass 100 it starts
// again with a breath (caret 5) where the creature lies.
void Doze(NPCHAR *npc)
{
	if (++npc->action_wait > 100)
	{
		npc->action_wait = 0;
		NpcCaret(npc, CARET_DOZE);
	}
}

// The unit step of the directions 0 to 3 (left, up, right, down); false for
// any other direction.
bool DirectionStep(int direction, int *dx, int *dy)
{
	static const int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
	if (direction < 0 || direction > 3)
		return false;
	*dx = kSteps[direction][0];
	*dy = kSteps[direction][1];
	return true;
}

// Type 122's pauses: action_wait counts down while it is not yet 0; true
// (and nothing counted) once it is 0.
bool WaitRanOut(NPCHAR *npc)
{
	if (npc->action_wait == 0)
		return true;
	--npc->action_wait;
	return false;
}

// Type 122: the hit test of its fight. Life is held at 1000 while it may
// fight, so any damage at all knocks it down.
void KnockDownWhenHit(NPCHAR *npc)
{
	if (npc->action_no < 11 || npc->action_no > 19 || npc->life == 1000)
		return;
	npc->action_no = 20;
	npc->vy = -0x200;
	npc->anim_frame = Random(6, 7);
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
}

// Type 126 idle: it turns to a player within 0xC000 either side (0x4000
// above, 0x2000 below) and starts to run from one within 0x4000, facing away
// from him (left when level with him).
void WatchPlayer(NPCHAR *npc)
{
	if (NpcPlayerWithin(npc, 0xC000, 0xC000, 0x4000, 0x2000))
		NpcFacePlayer(npc);
	if (NpcPlayerWithin(npc, 0x4000, 0x4000, 0x4000, 0x2000))
	{
		npc->action_no = 10;
		npc->direction = gMC.x < npc->x ? FACING_RIGHT : FACING_LEFT;
	}
}

// Type 126: the run, in the state that starts it and the running state. It
// bounces back at half speed off a wall ahead, turning, then speeds up toward
// its facing; a speed past 0x5FF drops back to 0x400.
void RunFromPlayer(NPCHAR *npc)
{
	if (npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT))
	{
		npc->vx = -npc->vx / 2;
		npc->direction = FACING_RIGHT;
	}
	if (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
	{
		npc->vx = -npc->vx / 2;
		npc->direction = FACING_LEFT;
	}
	NpcAccelerateTowardFacing(npc, 0x40);
	if (npc->vx > 0x5FF)
		npc->vx = 0x400;
	if (npc->vx < -0x5FF)
		npc->vx = -0x400;
}

// Type 132: the animation step every 5 frames that calls out (sound 105) on
// each frame the step lands on frame 4.
void CallStep(NPCHAR *npc)
{
	if (++npc->anim_wait > 4)
	{
		npc->anim_wait = 0;
		if (++npc->anim_frame == 4)
			PlaySoundObject(105, SOUND_PLAY_ONCE);
	}
}

// Type 132 idle: with the player within 0x8000 either side and 0x2000 up or
// down it calls over frames 2 to 4; otherwise a calling frame 4 goes back to
// 2.
void CallAtPlayer(NPCHAR *npc)
{
	if (NpcPlayerWithin(npc, 0x8000, 0x2000))
	{
		CallStep(npc);
		if (npc->anim_frame > 4)
			npc->anim_frame = 2;
	}
	else if (npc->anim_frame == 4)
	{
		npc->anim_frame = 2;
	}
}

// Type 134 shut in its shell: shots bounce off it.
void ShutShell(NPCHAR *npc)
{
	npc->attr_bits &= ~NPC_ATTR_SHOOTABLE;
	npc->attr_bits |= NPC_ATTR_BLOCK_SHOTS;
}

// Type 134 out of its shell: it can be shot.
void OpenShell(NPCHAR *npc)
{
	npc->attr_bits &= ~NPC_ATTR_BLOCK_SHOTS;
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
}

// Type 135's range: the player within 0x2C000 left and right, 0x14000 above
// and 0x8000 below, every bound included.
bool ThrowerInRange(const NPCHAR *npc)
{
	return NpcPlayerWithinInclusive(npc, 0x2C000, 0x2C000, 0x14000, 0x8000);
}

// The height of a picture in pixels.
int RectHeight(const RECT &rect)
{
	return static_cast<int>(rect.bottom - rect.top);
}

} // namespace

// Type 120: a picture by facing.
void ActNpc120(NPCHAR *npc)
{
	static const RECT rc_left = {64, 0, 80, 16};
	static const RECT rc_right = {64, 16, 80, 32};
	npc->rect = npc->direction == FACING_LEFT ? rc_left : rc_right;
}

// Type 121: a character that blinks (direction 0) or sleeps (any other
// direction), breathing out every 101 frames.
void ActNpc121(NPCHAR *npc)
{
	static const RECT rc_awake[3] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {112, 0, 128, 16}};
	static const RECT rc_asleep = {112, 0, 128, 16};

	if (npc->direction != FACING_LEFT)
	{
		npc->rect = rc_asleep;
		Doze(npc);
		return;
	}

	IdleStates(npc, 0, 1);
	npc->rect = NpcFrame(rc_awake, npc->anim_frame);
}

// Type 122: a character that stands and blinks until the script makes it
// fight (state 10): it waits, runs at the player, hops; any hit knocks it down
// for 300 to 400 frames, after which it gets up with full life and goes on.
void ActNpc122(NPCHAR *npc)
{
	// Whether the frame ends with the usual gravity and speed limit.
	bool usual_tail = true;

	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
		if (IdleStates(npc, 0, 1) && NpcPlayerWithin(npc, 0x4000, 0x4000, 0x4000, 0x2000))
			NpcFacePlayer(npc);
		break;

	case 10: // fight
		npc->life = 1000;
		npc->action_no = 11;
		npc->anim_frame = 0;
		npc->contact_damage = 0;
		npc->action_wait = Random(0, 50);
		// fall through
	case 11: // a pause
		if (WaitRanOut(npc))
			npc->action_no = 13;
		break;

	case 13:
		npc->action_no = 14;
		npc->action_wait = Random(0, 50);
		NpcFacePlayer(npc);
		// fall through
	case 14: // running at the player
		NpcAnimate(npc, 2, 2, 5);
		NpcAccelerateTowardFacing(npc, 0x40);
		if (WaitRanOut(npc))
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 15;
			npc->anim_frame = 2;
			npc->vy = -0x200;
			npc->contact_damage = 2;
		}
		break;

	case 15: // the hop
		if (NpcOnFloor(npc))
		{
			npc->vx = 0;
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->action_no = 10;
			npc->contact_damage = 0;
			npc->vy += 0x20;
			usual_tail = false;
		}
		break;

	case 20: // knocked down
		if (NpcOnFloor(npc))
		{
			npc->vx = 0;
			npc->action_no = 21;
			npc->contact_damage = 0;
			npc->anim_frame = npc->anim_frame == 6 ? 8 : 9;
			npc->action_wait = Random(300, 400);
		}
		break;
	case 21: // lying
		if (WaitRanOut(npc))
		{
			npc->attr_bits |= NPC_ATTR_SHOOTABLE;
			npc->life = 1000;
			npc->action_no = 11;
			npc->anim_frame = 0;
			npc->action_wait = Random(0, 50);
		}
		break;

	default:
		break;
	}

	KnockDownWhenHit(npc);

	// The landing of the hop has had its gravity and keeps vx 0 unclamped.
	if (usual_tail)
	{
		npc->vy += 0x20;
		NpcClampVx(npc, 0x1FF);
	}
	NpcCapFall(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[10] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {0, 0, 16, 16},
		{48, 0, 64, 16}, {0, 0, 16, 16}, {80, 0, 96, 16}, {96, 0, 112, 16}, {112, 0, 128, 16}, {128, 0, 144, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 123: the gunner's shot. Its direction (left, up, right, down) is its
// flight and its picture; it flies at 0x1000 with a little random drift
// across and ends at the first wall ahead.
void ActNpc123(NPCHAR *npc)
{
	static const RECT rc[4] = {{192, 0, 208, 16}, {208, 0, 224, 16}, {224, 0, 240, 16}, {240, 0, 256, 16}};
	static const unsigned int kWallAhead[4] = {HIT_WALL_LEFT, HIT_CEILING, HIT_WALL_RIGHT, HIT_FLOOR};

	int dx = 0;
	int dy = 0;
	const bool flies = DirectionStep(npc->direction, &dx, &dy);

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		NpcCaret(npc, 3);
		PlaySoundObject(32, SOUND_PLAY_ONCE);
		if (flies)
		{
			const int across = Random(-0x80, 0x80);
			npc->vx = dx != 0 ? dx * 0x1000 : across;
			npc->vy = dy != 0 ? dy * 0x1000 : across;
		}
		break;
	case 1:
		NpcMove(npc);
		if (flies && (npc->hit_flags & kWallAhead[npc->direction]))
		{
			SetCaret(npc->x, npc->y, CARET_PROJECTILE_END, 2);
			PlaySoundObject(28, SOUND_PLAY_ONCE);
			NpcRemove(npc);
			return;
		}
		break;
	default:
		break;
	}

	npc->rect = NpcFrame(rc, npc->direction);
}

// Type 124: a gate block. Set a tile down and right of its place, it slides
// 0x80 a frame in its direction once the script says so (state 10), with a
// grinding sound every 8 frames and the screen quaking, until the script
// stops it.
void ActNpc124(NPCHAR *npc)
{
	static const RECT rc[2] = {{160, 0, 192, 32}, {192, 0, 224, 32}};

	switch (npc->action_no)
	{
	case 0:
		npc->x += 0x1000;
		npc->y += 0x1000;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		npc->anim_frame = 0;
		break;

	case 10: // slide
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		npc->anim_frame = 1;
		NpcToState(npc, 11);
		// fall through
	case 11:
		// Another direction than the four does not move.
		NpcSlideAlongDirection(npc, 0x80);
		if (++npc->action_wait % 8 == 0)
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		SetQuake(20);
		break;

	default:
		break;
	}

	npc->rect = NpcFrame(rc, npc->anim_frame);
}

// Type 125: a hidden item. Shot below 990 life it bursts into a pickup that
// never expires: life for direction 0, missiles for any other.
void ActNpc125(NPCHAR *npc)
{
	if (npc->life < 990)
	{
		SetDestroyNpChar(npc->x, npc->y, npc->view_box.back, 8);
		PlaySoundObject(70, SOUND_PLAY_ONCE);
		const int pickup = npc->direction == FACING_LEFT ? NPC_TYPE_LIFE : NPC_TYPE_MISSILES;
		SetNpChar(pickup, npc->x, npc->y, 0, 0, FACING_RIGHT, nullptr, 0);
		NpcRemove(npc);
		return;
	}

	static const RECT rc_left = {0, 96, 16, 112};
	static const RECT rc_right = {16, 96, 32, 112};
	npc->rect = npc->direction == FACING_LEFT ? rc_left : rc_right;
}

// Type 126: a small creature that blinks, turns to a player close by and runs
// from one who comes nearer, bouncing off walls. It can be inspected only on
// the frame the Down key is newly pressed.
void ActNpc126(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
		if (IdleStates(npc, 0, 1))
			WatchPlayer(npc);
		break;

	case 10:
		npc->anim_frame = 4;
		npc->action_no = 11;
		if (NpcOnFloor(npc))
			npc->anim_wait = 1;
		else
			NpcSetFrame(npc, 5);
		RunFromPlayer(npc);
		break;
	case 11: // running
		if (NpcOnFloor(npc))
			NpcAnimate(npc, 2, 4, 5);
		else
			NpcSetFrame(npc, 5);
		RunFromPlayer(npc);
		break;

	default:
		break;
	}

	if (gKeyTrg & gKeyDown)
		npc->attr_bits |= NPC_ATTR_CHECKABLE;
	else
		npc->attr_bits &= ~NPC_ATTR_CHECKABLE;

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc_left[6] = {{48, 144, 64, 160}, {64, 144, 80, 160}, {48, 144, 64, 160}, {80, 144, 96, 160},
		{96, 144, 112, 160}, {112, 144, 128, 160}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 127: a short effect; it shows its frames 1 and 2, then is gone.
void ActNpc127(NPCHAR *npc)
{
	static const RECT rc_left[3] = {{64, 80, 80, 96}, {80, 80, 96, 96}, {96, 80, 112, 96}};
	static const RECT rc_right[3] = {{112, 48, 128, 64}, {112, 64, 128, 80}, {112, 80, 128, 96}};

	if (++npc->anim_frame > 2)
	{
		NpcRemove(npc);
		return;
	}
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 128: a short effect in one of four directions; it shows its frames 1
// to 4, then is gone. Its view box is narrow along the flash.
void ActNpc128(NPCHAR *npc)
{
	static const RECT rc[4][5] = {
		{{0, 0, 0, 0}, {176, 16, 184, 32}, {184, 16, 192, 32}, {192, 16, 200, 32}, {200, 16, 208, 32}},
		{{0, 0, 0, 0}, {176, 32, 192, 40}, {176, 40, 192, 48}, {192, 32, 208, 40}, {192, 40, 208, 48}},
		{{0, 0, 0, 0}, {232, 16, 240, 32}, {224, 16, 232, 32}, {216, 16, 224, 32}, {208, 16, 216, 32}},
		{{0, 0, 0, 0}, {208, 32, 224, 40}, {208, 40, 224, 48}, {224, 32, 232, 40}, {224, 40, 232, 48}}};

	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		const bool sideways = npc->direction == FACING_LEFT || npc->direction == FACING_RIGHT;
		npc->view_box.front = sideways ? 0x800 : 0x1000;
		npc->view_box.top = sideways ? 0x1000 : 0x800;
	}

	if (++npc->anim_frame > 4)
	{
		NpcRemove(npc);
		return;
	}
	// Any other direction keeps the picture it has.
	if (npc->direction >= 0 && npc->direction < 4)
		npc->rect = NpcFrame(rc[npc->direction], npc->anim_frame);
}

// Type 129: a spark of one of six colours (its direction), drifting by its
// vertical speed; it steps through its three frames every two frames (the
// first shown one frame) and is gone on its sixth.
void ActNpc129(NPCHAR *npc)
{
	static const RECT rc[18] = {{128, 48, 144, 64}, {144, 48, 160, 64}, {160, 48, 176, 64}, {128, 64, 144, 80},
		{144, 64, 160, 80}, {160, 64, 176, 80}, {128, 80, 144, 96}, {144, 80, 160, 96}, {160, 80, 176, 96},
		{176, 48, 192, 64}, {192, 48, 208, 64}, {208, 48, 224, 64}, {176, 64, 192, 80}, {192, 64, 208, 80},
		{208, 64, 224, 80}, {176, 80, 192, 96}, {192, 80, 208, 96}, {208, 80, 224, 96}};

	if (++npc->anim_wait > 1)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > 2)
	{
		NpcRemove(npc);
		return;
	}

	npc->y += npc->vy;

	// A colour outside the six draws nothing.
	const bool known = npc->direction >= 0 && npc->direction < 6;
	npc->rect = known ? NpcFrame(rc, npc->anim_frame + 3 * npc->direction) : NPC_RECT_NONE;
}

// Type 130: a friendly creature that can be inspected; it blinks, wags at a
// player close by and turns to one a little farther off.
void ActNpc130(NPCHAR *npc)
{
	if (npc->action_no == 0)
		npc->attr_bits |= NPC_ATTR_CHECKABLE;
	if (IdleStates(npc, 0, 1))
	{
		if (NpcPlayerWithin(npc, 0x8000, 0x8000, 0x4000, 0x2000))
			NpcAnimate(npc, 3, 2, 3);
		if (NpcPlayerWithin(npc, 0xC000, 0xC000, 0x4000, 0x2000))
			NpcFacePlayer(npc);
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc_left[4] = {{48, 144, 64, 160}, {64, 144, 80, 160}, {48, 144, 64, 160}, {80, 144, 96, 160}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 131: a sleeping creature, breathing out every 101 frames.
void ActNpc131(NPCHAR *npc)
{
	Doze(npc);

	static const RECT rc_left = {144, 144, 160, 160};
	static const RECT rc_right = {144, 160, 160, 176};
	npc->rect = npc->direction == FACING_LEFT ? rc_left : rc_right;
}

// Type 132: a creature that calls out. It faces the player (below state
// 100), blinks and calls while he is close by; the script quiets it (state
// 10), makes it call in bursts of four (state 100) or sit still (state 120).
void ActNpc132(NPCHAR *npc)
{
	if (npc->action_no < 100)
		NpcFacePlayer(npc);

	switch (npc->action_no)
	{
	case 0:
	case 1:
	case 2:
		if (IdleStates(npc, 0, 1))
			CallAtPlayer(npc);
		break;

	case 10: // quiet
	case 11:
	case 12:
		IdleStates(npc, 10, 11);
		break;

	case 100: // call
		npc->action_no = 101;
		npc->counter1 = 0;
		// fall through
	case 101:
		CallStep(npc);
		if (npc->anim_frame > 4)
		{
			if (npc->counter1 > 2)
			{
				npc->anim_frame = 0;
				npc->counter1 = 0;
			}
			else
			{
				npc->anim_frame = 2;
				++npc->counter1;
			}
		}
		break;

	case 120:
		npc->anim_frame = 0;
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x40, 0x5FF);

	static const RECT rc_left[5] = {{48, 144, 64, 160}, {64, 144, 80, 160}, {96, 144, 112, 160}, {96, 144, 112, 160},
		{128, 144, 144, 160}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 133: a character that blinks.
void ActNpc133(NPCHAR *npc)
{
	IdleStates(npc, 0, 1);

	static const RECT rc_left[2] = {{176, 32, 192, 48}, {192, 32, 208, 48}};
	static const RECT rc_right[2] = {{176, 48, 192, 64}, {192, 48, 208, 64}};
	NpcSetRect(npc, rc_left, rc_right);
}

// Type 134: a shelled crawler. Shut, it waits for the player to come near,
// then walks, turning at walls; while a missile explosion is alive it shuts
// for 100 frames, its shell turning shots away.
void ActNpc134(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->anim_frame = 2;
		npc->action_no = 1;
		ShutShell(npc);
		// fall through
	case 1:
		if (NpcPlayerWithin(npc, 0x28000, 0x28000, 0x14000, 0x8000))
		{
			npc->action_no = 10;
			OpenShell(npc);
		}
		break;

	case 10: // walking
		NpcAnimate(npc, 4, 0, 1);
		if (npc->direction == FACING_LEFT && (npc->hit_flags & HIT_WALL_LEFT))
			npc->direction = FACING_RIGHT;
		if (npc->direction == FACING_RIGHT && (npc->hit_flags & HIT_WALL_RIGHT))
			npc->direction = FACING_LEFT;
		npc->x += NpcTowardFacing(npc, 0x100);
		if (CountArmsBullet(6) != 0)
		{
			npc->anim_frame = 2;
			NpcToState(npc, 20);
			ShutShell(npc);
		}
		break;

	case 20: // shut
		if (++npc->action_wait > 100)
		{
			NpcSetFrame(npc, 0);
			npc->action_no = 10;
			OpenShell(npc);
		}
		break;

	default:
		break;
	}

	NpcFall(npc, 0x40, 0x5FF);
	npc->y += npc->vy;

	static const RECT rc_left[3] = {{224, 0, 256, 16}, {256, 0, 288, 16}, {288, 0, 320, 16}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
}

// Type 135: a hopping thrower. Woken by a player in range it hops at him
// (away while hurt), throwing a rock at him at the top of each hop; a player
// out of range stops it at once.
void ActNpc135(NPCHAR *npc)
{
	if (!ThrowerInRange(npc))
	{
		npc->action_no = 1;
		npc->vx = 0;
	}

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->vx = 0;
		// fall through
	case 1: // idle
		if (NpcPlayerWithin(npc, 0x28000, 0x28000, 0x14000, 0x8000))
		{
			npc->action_no = 10;
			NpcFacePlayer(npc);
		}
		if (NpcOnFloor(npc))
			npc->anim_frame = 0;
		break;

	case 10:
		npc->vx = 0;
		npc->anim_frame = 0;
		NpcToState(npc, 11);
		// fall through
	case 11:
		if (++npc->action_wait > 4 && NpcOnFloor(npc))
		{
			npc->action_no = 20;
			npc->anim_frame = 1;
			npc->counter1 = 0;
			npc->vy = -Random(1, 3) * 0x200;
			const int toward = gMC.x < npc->x ? -0x100 : 0x100;
			npc->vx += npc->hurt_timer != 0 ? -toward : toward;
		}
		NpcFacePlayer(npc);
		break;

	case 20: // the hop
		if (npc->vy > 0 && npc->counter1 == 0)
		{
			npc->counter1 = 1;
			int vx = 0;
			int vy = 0;
			NpcAimAtPlayer(npc, 0, 0x800, 0, 2, &vx, &vy);
			NpcSpawn(npc, 50, 0, 0, vx, vy, 0, nullptr, 0x180);
			PlaySoundObject(39, SOUND_PLAY_ONCE);
		}
		if (NpcOnFloor(npc))
		{
			npc->action_no = 10;
			npc->anim_frame = 0;
		}
		NpcFacePlayer(npc);
		break;

	default:
		if (npc->action_no >= 10)
			NpcFacePlayer(npc);
		break;
	}

	NpcFall(npc, 0x33, 0x5FF);
	NpcClampVx(npc, 0x5FF);
	NpcMove(npc);

	static const RECT rc_left[2] = {{256, 32, 288, 64}, {288, 32, 320, 64}};
	NpcSetRectShifted(npc, rc_left, 0, 32);
}

// Type 136: a character riding on the player's back. It blinks, sits a
// little above and behind him, faces as he does and bobs with his walk.
void ActNpc136(NPCHAR *npc)
{
	if (npc->action_no == 0)
		npc->attr_bits &= ~NPC_ATTR_CHECKABLE;
	IdleStates(npc, 0, 1);

	npc->y = gMC.y - 0x1400;
	if (gMC.direction != FACING_LEFT)
	{
		npc->direction = FACING_RIGHT;
		npc->x = gMC.x - 0x800;
	}
	else
	{
		npc->direction = FACING_LEFT;
		npc->x = gMC.x + 0x800;
	}

	static const RECT rc_left[2] = {{48, 144, 64, 160}, {64, 144, 80, 160}};
	NpcSetRectShifted(npc, rc_left, 0, 16);
	if (gMC.anim_frame % 2 != 0)
		++npc->rect.top;
}

// Type 137: a picture.
void ActNpc137(NPCHAR *npc)
{
	static const RECT rc = {96, 136, 128, 188};
	npc->rect = rc;
}

// Type 138: a door half a tile in from where it is placed. Opened by the
// script (state 10), it slides a pixel every 8 frames with a sound, the right
// door to the right, the left one cut from its left edge, and is gone after
// 104 frames, 13 pixels open.
void ActNpc138(NPCHAR *npc)
{
	static const RECT rc_left = {96, 112, 112, 136};
	static const RECT rc_right = {112, 112, 128, 136};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		if (npc->direction != FACING_LEFT)
		{
			npc->x -= 0x1000;
			npc->rect = rc_right;
		}
		else
		{
			npc->x += 0x1000;
			npc->rect = rc_left;
		}
		npc->target_x = npc->x;
		break;

	case 10: // open
		npc->attr_bits |= NPC_ATTR_NO_MAP;
		NpcToState(npc, 11);
		// fall through
	case 11:
	{
		if (++npc->action_wait % 8 == 0)
			PlaySoundObject(26, SOUND_PLAY_ONCE);
		const int opened = npc->action_wait / 8;
		if (npc->direction != FACING_LEFT)
		{
			npc->x = npc->target_x + opened * 0x200;
			npc->rect = {rc_right.left, rc_right.top, rc_right.right - opened, rc_right.bottom};
		}
		else
		{
			npc->rect = {rc_left.left + opened, rc_left.top, rc_left.right, rc_left.bottom};
		}
		if (npc->action_wait == 104)
			NpcRemove(npc);
		break;
	}

	default:
		break;
	}
}

// Type 139: a character that stands, gestures (state 10), rises and hovers
// (state 20), and teleports out (state 30) or in (state 40), its picture
// drawn in growing or shrinking slices, shivering a pixel.
void ActNpc139(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->vy = 0;
		npc->y -= 0x1000;
		npc->action_no = 1;
		// fall through
	case 1:
		npc->vy += 0x40;
		npc->anim_frame = NpcOnFloor(npc) ? 0 : 2;
		break;

	case 10: // gesture
		NpcStartLoop(npc, 11, 1);
		npc->counter1 = 0;
		break;
	case 11:
		if (++npc->anim_wait > 6)
		{
			npc->anim_wait = 0;
			++npc->anim_frame;
		}
		if (npc->anim_frame > 1)
		{
			npc->anim_frame = 0;
			++npc->counter1;
		}
		if (npc->counter1 > 8)
		{
			npc->anim_frame = 0;
			npc->action_no = 1;
		}
		break;

	case 20: // rise
		NpcToState(npc, 21);
		npc->anim_frame = 2;
		npc->target_y = npc->y - 0x4000;
		// fall through
	case 21: // hover
		npc->vy += NpcStepToward(npc->y, npc->target_y, 0x20);
		NpcClampVy(npc, 0x200);
		break;

	case 30: // teleport out
		npc->action_no = 31;
		npc->vx = 0;
		npc->vy = 0;
		npc->action_wait = 2 * RectHeight(npc->rect);
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 31:
		npc->anim_frame = 0;
		// Gone after the frame its wait was 1 on; a picture of no height
		// (a wait of 0 or less to start with) is gone at once.
		if (npc->action_wait-- <= 1)
		{
			NpcRemove(npc);
			return;
		}
		break;

	case 40: // teleport in
		NpcToState(npc, 41);
		npc->vx = 0;
		npc->vy = 0;
		PlaySoundObject(29, SOUND_PLAY_ONCE);
		// fall through
	case 41:
		npc->anim_frame = 2;
		if (++npc->action_wait > 63)
			npc->action_no = 20;
		break;

	default:
		break;
	}

	NpcMove(npc);

	static const RECT rc_left[3] = {{0, 128, 24, 160}, {24, 128, 48, 160}, {48, 128, 72, 160}};
	NpcSetRectShifted(npc, rc_left, 0, 32);

	if (npc->action_no == 31 || npc->action_no == 41)
	{
		const int slice = npc->action_wait / 2;
		npc->rect.bottom = npc->rect.top + slice;
		if (slice % 2 != 0)
			++npc->rect.left;
	}
}
