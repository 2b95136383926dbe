// The moves that the NPC and boss behaviours are written with: states,
// movement, speed limits, walls, facing, animation, frames, endings, smoke,
// shots and aiming. They work on any NPCHAR record, an NPC of gNPC or a part
// of gBoss alike (the player's position is read from gMC where a move says
// so).
//
// Each move does exactly what its comment says, in the order it says. A move
// that draws random numbers says which, in the order drawn; the others draw
// none. A behaviour that moves a little differently writes its own lines
// instead of bending a move.
//
// This header also brings what a behaviour calls besides the moves: sounds,
// carets, quakes and flashes, the random generator and the angle tables,
// spawning and the NPC endings, the map and its collision bits, the flags,
// the player's record and damage, bullets and the background.
#pragma once

#include <cstddef>

#include "Back.h"
#include "Bullet.h"
#include "Caret.h"
#include "Collision.h"
#include "Common.h"
#include "Flags.h"
#include "Flash.h"
#include "Frame.h"
#include "Map.h"
#include "MyChar.h"
#include "MycParam.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "Sound.h"
#include "Triangle.h"

// The caret a projectile leaves where it ends.
enum
{
	CARET_PROJECTILE_END = 2
};

// ---------------------------------------------------------------------------
// States

// "to state n": a new state with its frame count restarted.
inline void NpcToState(NPCHAR *npc, int state)
{
	npc->action_no = state;
	npc->action_wait = 0;
}

// ---------------------------------------------------------------------------
// Movement

// x += vx, then y += vy.
inline void NpcMove(NPCHAR *npc)
{
	npc->x += npc->vx;
	npc->y += npc->vy;
}

// The move at half speed while hurt_timer is non-zero (each half rounded
// toward zero), at full speed otherwise.
inline void NpcMoveHalfWhenHurt(NPCHAR *npc)
{
	const int divisor = npc->hurt_timer != 0 ? 2 : 1;
	npc->x += npc->vx / divisor;
	npc->y += npc->vy / divisor;
}

// The fall speed capped at `cap`: a vy above it becomes cap.
inline void NpcCapFall(NPCHAR *npc, int cap)
{
	if (npc->vy > cap)
		npc->vy = cap;
}

// Gravity: vy += gravity, then the fall speed capped at `cap`. No move.
inline void NpcFall(NPCHAR *npc, int gravity, int cap)
{
	npc->vy += gravity;
	NpcCapFall(npc, cap);
}

// `speed` clamped to -limit .. limit (limit not negative).
inline int NpcClamp(int speed, int limit)
{
	return speed > limit ? limit : (speed < -limit ? -limit : speed);
}

// vx clamped to -limit .. limit.
inline void NpcClampVx(NPCHAR *npc, int limit)
{
	npc->vx = NpcClamp(npc->vx, limit);
}

// vy clamped to -limit .. limit.
inline void NpcClampVy(NPCHAR *npc, int limit)
{
	npc->vy = NpcClamp(npc->vy, limit);
}

// The physics tail: gravity, the fall speed capped at `cap`, then the move.
inline void NpcPhysicsTail(NPCHAR *npc, int gravity, int cap)
{
	NpcFall(npc, gravity, cap);
	NpcMove(npc);
}

// The physics tail whose vertical speed is clamped to -cap .. cap.
inline void NpcPhysicsTailClamped(NPCHAR *npc, int gravity, int cap)
{
	npc->vy += gravity;
	NpcClampVy(npc, cap);
	NpcMove(npc);
}

// A slide of `speed` along the direction: FACING_LEFT moves left,
// FACING_UP up, FACING_RIGHT right, FACING_DOWN down; any other direction
// does not move.
inline void NpcSlideAlongDirection(NPCHAR *npc, int speed)
{
	switch (npc->direction)
	{
	case FACING_LEFT:
		npc->x -= speed;
		break;
	case FACING_UP:
		npc->y -= speed;
		break;
	case FACING_RIGHT:
		npc->x += speed;
		break;
	case FACING_DOWN:
		npc->y += speed;
		break;
	default:
		break;
	}
}

// An amount toward the NPC's facing: -amount for FACING_LEFT, +amount for
// every other direction.
inline int NpcTowardFacing(const NPCHAR *npc, int amount)
{
	return npc->direction == FACING_LEFT ? -amount : amount;
}

// +amount for FACING_RIGHT, -amount for every other direction (the other
// reading of "by facing": FACING_UP goes left here, right above).
inline int NpcPlusWhenRight(const NPCHAR *npc, int amount)
{
	return npc->direction == FACING_RIGHT ? amount : -amount;
}

// Acceleration in the facing direction: vx += step toward its facing.
inline void NpcAccelerateTowardFacing(NPCHAR *npc, int step)
{
	npc->vx += NpcTowardFacing(npc, step);
}

// The step of a speed that seeks a point: +step while `position` is below
// `target`, else -step (level with it too).
inline int NpcStepToward(int position, int target, int step)
{
	return position < target ? step : -step;
}

// The same step that rests level with the point: +step while `position` is
// below `target`, -step while above it, 0 when level.
inline int NpcStepTowardOrRest(int position, int target, int step)
{
	return position < target ? step : (position > target ? -step : 0);
}

// The bob about a home height: vy steps by `step` toward `home_y` (down
// while above it, up while below, unchanged when level), then is clamped to
// -limit .. limit. No move.
inline void NpcBobAbout(NPCHAR *npc, int home_y, int step, int limit)
{
	npc->vy += NpcStepTowardOrRest(npc->y, home_y, step);
	NpcClampVy(npc, limit);
}

// ---------------------------------------------------------------------------
// Walls and floors (the bits the last map pass left in hit_flags)

inline bool NpcOnFloor(const NPCHAR *npc)
{
	return (npc->hit_flags & HIT_FLOOR) != 0;
}

// A wall on either side.
inline bool NpcTouchingWall(const NPCHAR *npc)
{
	return (npc->hit_flags & HIT_SIDE_WALLS) != 0;
}

// The turn at walls: a wall on the left gives FACING_RIGHT, then a wall on
// the right FACING_LEFT (between two walls it ends facing left).
inline void NpcTurnAtWalls(NPCHAR *npc)
{
	if (npc->hit_flags & HIT_WALL_LEFT)
		npc->direction = FACING_RIGHT;
	if (npc->hit_flags & HIT_WALL_RIGHT)
		npc->direction = FACING_LEFT;
}

// The bounce at walls: moving left against a wall on the left, vx = -vx;
// then moving right against a wall on the right, vx = -vx (between two walls
// a leftward speed is turned twice and kept).
inline void NpcBounceAtWalls(NPCHAR *npc)
{
	if ((npc->hit_flags & HIT_WALL_LEFT) && npc->vx < 0)
		npc->vx = -npc->vx;
	if ((npc->hit_flags & HIT_WALL_RIGHT) && npc->vx > 0)
		npc->vx = -npc->vx;
}

// What a drift on the wind backgrounds meets: a wall on the left sends it
// right at 0x100, a ceiling down at 0x40, then a floor up at 0x40 (between
// ceiling and floor it goes up).
inline void NpcWindRebound(NPCHAR *npc)
{
	if (npc->hit_flags & HIT_WALL_LEFT)
		npc->vx = 0x100;
	if (npc->hit_flags & HIT_CEILING)
		npc->vy = 0x40;
	if (npc->hit_flags & HIT_FLOOR)
		npc->vy = -0x40;
}

// ---------------------------------------------------------------------------
// The player

// Faces the player; level with him it faces right.
inline void NpcFacePlayer(NPCHAR *npc)
{
	npc->direction = gMC.x < npc->x ? FACING_LEFT : FACING_RIGHT;
}

// Faces the player; level with him it faces left.
inline void NpcFacePlayerTiesLeft(NPCHAR *npc)
{
	npc->direction = gMC.x > npc->x ? FACING_RIGHT : FACING_LEFT;
}

// FACING_TOWARD_PLAYER (from the script) becomes facing the player, ties
// right; every other direction is kept.
inline void NpcFaceIfTowardPlayer(NPCHAR *npc)
{
	if (npc->direction == FACING_TOWARD_PLAYER)
		NpcFacePlayer(npc);
}

// The player strictly inside the window from x - left to x + right and from
// y - above to y + below around the NPC.
inline bool NpcPlayerWithin(const NPCHAR *npc, int left, int right, int above, int below)
{
	return npc->x - left < gMC.x && gMC.x < npc->x + right && npc->y - above < gMC.y && gMC.y < npc->y + below;
}

// The symmetric window: within +-h horizontally and +-v vertically, strictly.
inline bool NpcPlayerWithin(const NPCHAR *npc, int h, int v)
{
	return NpcPlayerWithin(npc, h, h, v, v);
}

// The player inside the window from x - left to x + right and from y - above
// to y + below around the NPC, its bounds included.
inline bool NpcPlayerWithinInclusive(const NPCHAR *npc, int left, int right, int above, int below)
{
	return npc->x - left <= gMC.x && gMC.x <= npc->x + right && npc->y - above <= gMC.y && gMC.y <= npc->y + below;
}

// The symmetric inclusive window: within +-h horizontally and +-v
// vertically, bounds included.
inline bool NpcPlayerWithinInclusive(const NPCHAR *npc, int h, int v)
{
	return NpcPlayerWithinInclusive(npc, h, h, v, v);
}

// The player strictly within -h .. h of the NPC horizontally, at any height.
inline bool NpcPlayerWithinX(const NPCHAR *npc, int h)
{
	return npc->x - h < gMC.x && gMC.x < npc->x + h;
}

// Sound `no` once from its start, unless the player is hidden
// (MY_STATE_HIDDEN): a sound he hears only while he is in sight.
inline void NpcSoundUnlessHidden(int no)
{
	if (!(gMC.state & MY_STATE_HIDDEN))
		PlaySoundObject(no, SOUND_PLAY_ONCE);
}

// The weight of a falling block: while its y is less than the player's (it
// is above him) it crushes him, contact_damage 127 with NPC_ATTR_PUSH_HARD
// cleared; level with him or below it is a harmless solid block,
// contact_damage 0 with NPC_ATTR_PUSH_HARD set.
inline void NpcCrushWhileAbovePlayer(NPCHAR *npc)
{
	if (npc->y < gMC.y)
	{
		npc->contact_damage = 127;
		npc->attr_bits &= ~NPC_ATTR_PUSH_HARD;
	}
	else
	{
		npc->contact_damage = 0;
		npc->attr_bits |= NPC_ATTR_PUSH_HARD;
	}
}

// ---------------------------------------------------------------------------
// Animation

// The animation step: anim_wait counts up, and once it is above `wait` it
// restarts and the frame advances (a new frame every wait + 1 frames); then,
// advanced or not, a frame above `last` wraps back to `first`.
inline void NpcAnimate(NPCHAR *npc, int wait, int first, int last)
{
	if (++npc->anim_wait > wait)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > last)
		npc->anim_frame = first;
}

// The animation step that stops on its last frame instead of wrapping.
inline void NpcAnimateHold(NPCHAR *npc, int wait, int last)
{
	if (++npc->anim_wait > wait)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > last)
		npc->anim_frame = last;
}

// The next frame every frame, without the animation timer: anim_frame + 1,
// and back to `first` once above `last` (anim_wait is left alone).
inline void NpcNextFrame(NPCHAR *npc, int first, int last)
{
	if (++npc->anim_frame > last)
		npc->anim_frame = first;
}

// "frame f, animation reset": anim_frame = f and anim_wait = 0.
inline void NpcSetFrame(NPCHAR *npc, int frame)
{
	npc->anim_frame = frame;
	npc->anim_wait = 0;
}

// The start of a walk or run that the script asks for: state `state` (its
// wait kept) with frame `frame`, the animation already one frame along
// (anim_wait 1).
inline void NpcStartLoop(NPCHAR *npc, int state, int frame)
{
	npc->action_no = state;
	npc->anim_frame = frame;
	npc->anim_wait = 1;
}

// The blink, in the idle state: Random(0, range) == value starts the blink
// state `blink_state` with frame 1. One draw every frame it runs.
inline void NpcBlinkStart(NPCHAR *npc, int range, int value, int blink_state)
{
	if (Random(0, range) == value)
	{
		NpcToState(npc, blink_state);
		npc->anim_frame = 1;
	}
}

// The blink state: frame 1 is held for `held` more frames, then back to the
// idle state `idle_state` with frame 0 (its wait is not restarted).
inline void NpcBlinkHold(NPCHAR *npc, int held, int idle_state)
{
	if (++npc->action_wait > held)
	{
		npc->action_no = idle_state;
		npc->anim_frame = 0;
	}
}

// The blinking idle of a character: state 0 sets up state 1 with frame 0,
// animation reset, and falls into it; in state 1, Random(0, range) == value
// starts the blink (state 2, frame 1), which holds its frame `held` more
// frames before state 1 and frame 0 return. Other states do nothing.
inline void NpcIdleAndBlink(NPCHAR *npc, int range, int value, int held)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		NpcSetFrame(npc, 0);
		// fall through
	case 1:
		NpcBlinkStart(npc, range, value, 2);
		break;
	case 2:
		NpcBlinkHold(npc, held, 1);
		break;
	default:
		break;
	}
}

// The set-up of a character that stands: state 1 (its wait kept), frame 0,
// animation reset, standing still (vx 0).
inline void NpcSetUpStanding(NPCHAR *npc)
{
	npc->action_no = 1;
	NpcSetFrame(npc, 0);
	npc->vx = 0;
}

// What tells one wandering character from another.
struct NPC_WANDERER
{
	int draw;       // N of the two idle draws Random(0, N) == 1
	int speed;      // walk speed
	int walk_wait;  // the walk animation's W (a new frame every W + 1 frames)
	int walk_first; // the walk animation runs over frames walk_first ..
	int walk_last;  // .. walk_last
	int walk_end;   // the walk ends once action_wait passes this
};

// The wandering character: it stands, blinks now and then, and now and then
// walks a short way in a random direction, turning at walls; it falls.
//   0: state 1 (its wait kept), frame 0, animation reset, vx 0; falls
//      through.
//   1: two draws a frame, in this order: Random(0, draw) == 1 starts the
//      blink (to state 2, frame 1); then Random(0, draw) == 1 starts the walk
//      (to state 10, frame 1), over a blink drawn in the same frame.
//   2: the blink, held 8 more frames, then state 1 (its wait kept), frame 0.
//  10: state 11 (its wait kept), action_wait = Random(0, 16), frame
//      walk_first, animation reset; then Random(0, 9) odd faces it left, even
//      right; falls through.
//  11: facing left vx = -speed, turned right (vx = +speed) by a wall on the
//      left; facing right vx = +speed, turned left (vx = -speed) by a wall on
//      the right; any other direction vx = +speed. The walk animation; after
//      walk_end frames, state 0 (its wait kept).
// Other states do nothing of their own. Every frame ends with the physics
// tail, gravity 0x20, cap 0x5FF.
inline void NpcWander(NPCHAR *npc, const NPC_WANDERER &kind)
{
	switch (npc->action_no)
	{
	case 0:
		NpcSetUpStanding(npc);
		// fall through
	case 1:
		NpcBlinkStart(npc, kind.draw, 1, 2);
		// The walk wins over a blink drawn in the same frame.
		if (Random(0, kind.draw) == 1)
		{
			NpcToState(npc, 10);
			npc->anim_frame = 1;
		}
		break;
	case 2:
		NpcBlinkHold(npc, 8, 1);
		break;

	case 10:
		npc->action_no = 11;
		npc->action_wait = Random(0, 16);
		NpcSetFrame(npc, kind.walk_first);
		npc->direction = Random(0, 9) % 2 != 0 ? FACING_LEFT : FACING_RIGHT;
		// fall through
	case 11:
		if (npc->direction == FACING_LEFT)
		{
			npc->vx = -kind.speed;
			if (npc->hit_flags & HIT_WALL_LEFT)
			{
				npc->direction = FACING_RIGHT;
				npc->vx = kind.speed;
			}
		}
		else if (npc->direction == FACING_RIGHT)
		{
			npc->vx = kind.speed;
			if (npc->hit_flags & HIT_WALL_RIGHT)
			{
				npc->direction = FACING_LEFT;
				npc->vx = -kind.speed;
			}
		}
		else
		{
			npc->vx = kind.speed;
		}
		NpcAnimate(npc, kind.walk_wait, kind.walk_first, kind.walk_last);
		if (++npc->action_wait > kind.walk_end)
			npc->action_no = 0;
		break;

	default:
		break;
	}

	NpcPhysicsTail(npc, 0x20, 0x5FF);
}

// ---------------------------------------------------------------------------
// Grabbers: NPCs that take hold of the player, hold him inside them and throw
// him out

// The grab's reach: the player within 0x1800 either side, 0x1800 above and
// 0x1000 below, bounds excluded.
inline bool NpcPlayerInGrabReach(const NPCHAR *npc)
{
	return NpcPlayerWithin(npc, 0x1800, 0x1800, 0x1800, 0x1000);
}

// The grab: state 10 (its wait kept) with frame 5, the player hidden inside
// it and hurt by `damage`.
inline void NpcGrabPlayer(NPCHAR *npc, int damage)
{
	npc->action_no = 10;
	npc->anim_frame = 5;
	gMC.state |= MY_STATE_HIDDEN;
	DamageMyChar(damage);
}

// A grabber's states 9 to 21, once a frame; other states do nothing.
//   9 (skid): vx = vx * 4 / 5, toward zero; at 0, state 0 (its wait kept).
//  10 (holding): the player at its position; vx skids the same, and at 0
//      state 11 with frame 5, animation reset.
//  11: the player at its position; the animation step every 3 frames over
//      frames 5..6; after 100 frames state 20 (its wait kept).
//  20 (throw): sound 25; the player shown again, moved 0x800 right at vx
//      0x5FF while it faces left, else 0x800 left at -0x5FF, and 0x1000 up
//      at vy -0x200; it turns round (FACING_RIGHT from FACING_LEFT, else
//      FACING_LEFT) and the player faces the same way; frame 7, to state 21,
//      which runs at once.
//  21: after 49 frames state 0 (its wait kept).
inline void NpcHoldAndThrowPlayer(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 9:
		npc->vx = npc->vx * 4 / 5;
		if (npc->vx == 0)
			npc->action_no = 0;
		break;

	case 10:
		gMC.x = npc->x;
		gMC.y = npc->y;
		npc->vx = npc->vx * 4 / 5;
		if (npc->vx == 0)
		{
			NpcToState(npc, 11);
			NpcSetFrame(npc, 5);
		}
		break;
	case 11:
		gMC.x = npc->x;
		gMC.y = npc->y;
		NpcAnimate(npc, 2, 5, 6);
		if (++npc->action_wait > 100)
			npc->action_no = 20;
		break;

	case 20:
		PlaySoundObject(25, SOUND_PLAY_ONCE);
		gMC.state &= ~MY_STATE_HIDDEN;
		if (npc->direction == FACING_LEFT)
		{
			gMC.x += 0x800;
			gMC.vx = 0x5FF;
		}
		else
		{
			gMC.x -= 0x800;
			gMC.vx = -0x5FF;
		}
		gMC.y -= 0x1000;
		gMC.vy = -0x200;
		npc->direction = npc->direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
		gMC.direction = npc->direction;
		npc->anim_frame = 7;
		NpcToState(npc, 21);
		// fall through
	case 21:
		if (++npc->action_wait > 49)
			npc->action_no = 0;
		break;

	default:
		break;
	}
}

// ---------------------------------------------------------------------------
// Hoppers: NPCs that sit watching the player, crouch (state 2) and hop at
// him (state 3)

// A hopper's watch, its state 1: it faces the player. While action_wait is
// below 8, frame 0 and action_wait + 1; from 8 on, frame 1 while the player
// is within +-see_h horizontally and +-see_v vertically, else frame 0. Then
// a hit (hurt_timer non-zero), or from action_wait 8 on the player within
// reach_h either side, reach_above above and reach_below below, starts the
// crouch: frame 0, to state 2. The windows exclude their bounds.
inline void NpcHopperWatch(NPCHAR *npc, int see_h, int see_v, int reach_h, int reach_above, int reach_below)
{
	NpcFacePlayer(npc);
	if (npc->action_wait < 8)
	{
		npc->anim_frame = 0;
		++npc->action_wait;
	}
	else
	{
		npc->anim_frame = NpcPlayerWithin(npc, see_h, see_v) ? 1 : 0;
	}
	if (npc->hurt_timer != 0 || (npc->action_wait >= 8 && NpcPlayerWithin(npc, reach_h, reach_h, reach_above, reach_below)))
	{
		npc->anim_frame = 0;
		NpcToState(npc, 2);
	}
}

// A hopper's landing, its state 3: on a floor (as the last map pass left
// it), vx 0, frame 0, to state 1, and sound 23.
inline void NpcHopperLand(NPCHAR *npc)
{
	if (NpcOnFloor(npc))
	{
		npc->vx = 0;
		npc->anim_frame = 0;
		NpcToState(npc, 1);
		PlaySoundObject(23, SOUND_PLAY_ONCE);
	}
}

// ---------------------------------------------------------------------------
// Frames

// A picture that draws nothing.
constexpr RECT NPC_RECT_NONE = {0, 0, 0, 0};

// Entry `index` of a frame list of `count` pictures; an index outside the
// list draws nothing.
inline RECT NpcFrame(const RECT *list, int count, int index)
{
	return index >= 0 && index < count ? list[index] : NPC_RECT_NONE;
}

template <size_t N>
inline RECT NpcFrame(const RECT (&list)[N], int index)
{
	return NpcFrame(list, static_cast<int>(N), index);
}

// Entry `index` of a frame list, or frame 0 when the index is outside it.
template <size_t N>
inline RECT NpcFrameOr0(const RECT (&list)[N], int index)
{
	return index >= 0 && index < static_cast<int>(N) ? list[index] : list[0];
}

// The frame choice at the end of a behaviour: frame anim_frame of the left
// list while the NPC faces left, of the right list for every other direction.
template <size_t N>
inline void NpcSetRect(NPCHAR *npc, const RECT (&left)[N], const RECT (&right)[N])
{
	npc->rect = NpcFrame(npc->direction == FACING_LEFT ? left : right, npc->anim_frame);
}

// One list for every direction.
template <size_t N>
inline void NpcSetRect(NPCHAR *npc, const RECT (&list)[N])
{
	npc->rect = NpcFrame(list, npc->anim_frame);
}

// Frames given by a rule: `count` cells of width x height pixels in a row
// from (left, top), each `width` right of the one before.
struct NPC_FRAME_ROW
{
	int left;
	int top;
	int width;
	int height;
	int count;
};

// Cell `index` of the row; an index outside it draws nothing.
inline RECT NpcRowFrame(const NPC_FRAME_ROW &row, int index)
{
	const long long left = row.left + static_cast<long long>(row.width) * index;
	return index >= 0 && index < row.count ? RECT{left, row.top, left + row.width, row.top + row.height}
										   : NPC_RECT_NONE;
}

// A picture moved by (dx, dy) on the sheet.
inline RECT NpcShiftRect(const RECT &rect, int dx, int dy)
{
	return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The frame choice of a type whose right-facing pictures are its left ones
// moved by (dx, dy): cell anim_frame of `left` facing left, and for every
// other direction that cell moved. Outside the list nothing is drawn.
template <size_t N>
inline void NpcSetRectShifted(NPCHAR *npc, const RECT (&left)[N], int dx, int dy)
{
	const bool inside = npc->anim_frame >= 0 && npc->anim_frame < static_cast<int>(N);
	const RECT rect = NpcFrame(left, npc->anim_frame);
	npc->rect = inside && npc->direction != FACING_LEFT ? NpcShiftRect(rect, dx, dy) : rect;
}

// The same for a row given by its rule: cell anim_frame of `left` facing
// left, of that row moved by (dx, dy) for every other direction.
inline void NpcSetRectRows(NPCHAR *npc, const NPC_FRAME_ROW &left, int dx, int dy)
{
	const NPC_FRAME_ROW right = {left.left + dx, left.top + dy, left.width, left.height, left.count};
	npc->rect = NpcRowFrame(npc->direction == FACING_LEFT ? left : right, npc->anim_frame);
}

// The picture of a teleport, cut once the frame is chosen: only its top
// action_wait / 4 lines are drawn, and on frames on which action_wait has
// the bit of value 2 its left edge is one pixel in (a flicker).
inline void NpcTeleportCut(NPCHAR *npc)
{
	npc->rect.bottom = npc->rect.top + npc->action_wait / 4;
	if (npc->action_wait & 2)
		++npc->rect.left;
}

// ---------------------------------------------------------------------------
// Endings (besides VanishNpChar and LoseNpChar)

// Silent removal: the state cleared; the slot is free at once.
inline void NpcRemove(NPCHAR *npc)
{
	npc->state = 0;
}

// Engine death: NPC_STATE_KILLED added; the bullet pass of this frame loses
// the NPC (unless it is both shootable and checkable).
inline void NpcKill(NPCHAR *npc)
{
	npc->state |= NPC_STATE_KILLED;
}

// A child's test of its parent's end: the parent has vanished (it is the
// placeholder type now). The NPC must have a parent.
inline bool NpcParentVanished(const NPCHAR *npc)
{
	return npc->parent->npc_code == NPC_TYPE_PLACEHOLDER;
}

// ---------------------------------------------------------------------------
// Spawning, carets and smoke

// A spawn relative to the NPC: type at (x + dx, y + dy) with the given speed,
// direction and parent, in the first free slot from `start`.
inline void NpcSpawn(const NPCHAR *npc, int type, int dx = 0, int dy = 0, int vx = 0, int vy = 0, int direction = 0,
	NPCHAR *parent = nullptr, int start = NPC_DEBRIS_FIRST_SLOT)
{
	SetNpChar(type, npc->x + dx, npc->y + dy, vx, vy, direction, parent, start);
}

// A caret of kind `kind` at the NPC's position, direction 0.
inline void NpcCaret(const NPCHAR *npc, int kind)
{
	SetCaret(npc->x, npc->y, kind, 0);
}

// One smoke puff (type 4, no parent, from slot 0x100) at a random offset of
// up to `range` pixels each way around (x, y). The four draws come in the
// order in which the arguments are evaluated, last first: vertical speed,
// horizontal speed, y offset, x offset. They are made even when no slot is
// free.
inline void NpcSmokePuff(int x, int y, int range, int vx_min, int vx_max, int vy_min, int vy_max)
{
	const int vy = Random(vy_min, vy_max);
	const int vx = Random(vx_min, vx_max);
	const int dy = Random(-range, range);
	const int dx = Random(-range, range);
	SetNpChar(NPC_TYPE_SMOKE, x + dx * 0x200, y + dy * 0x200, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// One standard puff of the smoke burst around (x, y).
inline void NpcSmokePuff(int x, int y)
{
	NpcSmokePuff(x, y, 12, -341, 341, -0x600, 0);
}

// The smoke burst: `count` standard puffs around the NPC.
inline void NpcSmokeBurst(const NPCHAR *npc, int count)
{
	for (int i = 0; i < count; ++i)
		NpcSmokePuff(npc->x, npc->y);
}

// `count` puffs exactly at (x, y) with random speeds: two draws a puff, the
// vertical speed first.
inline void NpcSmokeAt(int x, int y, int count, int vx_min, int vx_max, int vy_min, int vy_max)
{
	for (int i = 0; i < count; ++i)
	{
		const int vy = Random(vy_min, vy_max);
		const int vx = Random(vx_min, vx_max);
		SetNpChar(NPC_TYPE_SMOKE, x, y, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
}

// ---------------------------------------------------------------------------
// Falling debris

// The fall of a dropped block, rock or piece of debris in its states 100 and
// 110 (other states are left alone); the move, y += vy, is the caller's.
//   100: vy += 0x40, capped at 0x700; once y > 0x10000 (below the top of the
//        room) it meets the map, NPC_ATTR_NO_MAP cleared; on the floor it
//        lands: NPC_ATTR_NO_MAP set again, vy -0x200, state 110 (its wait
//        kept), sound `sound`, quake 10 and `puffs` smoke puffs 0x2000 below
//        it, each drawing its vertical speed Random(-0x600, 0), its
//        horizontal speed Random(-341, 341), then its x offset
//        Random(-12, 12) pixels.
//   110: vy += 0x40 (no cap); once y > (the map's height + 2) tiles it is
//        removed silently.
// False when it removed the NPC: the caller then does nothing more.
inline bool NpcDebrisFall(NPCHAR *npc, int sound, int puffs)
{
	switch (npc->action_no)
	{
	case 100:
		NpcFall(npc, 0x40, 0x700);
		if (npc->y > 0x10000)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (NpcOnFloor(npc))
		{
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			npc->vy = -0x200;
			npc->action_no = 110;
			PlaySoundObject(sound, SOUND_PLAY_ONCE);
			SetQuake(10);
			for (int i = 0; i < puffs; ++i)
			{
				const int vy = Random(-0x600, 0);
				const int vx = Random(-341, 341);
				const int dx = Random(-12, 12) * 0x200;
				NpcSpawn(npc, NPC_TYPE_SMOKE, dx, 0x2000, vx, vy);
			}
		}
		return true;

	case 110:
		npc->vy += 0x40;
		if (npc->y > (gMap.height + 2) * 0x2000)
		{
			NpcRemove(npc);
			return false;
		}
		return true;

	default:
		return true;
	}
}

// ---------------------------------------------------------------------------
// Projectiles and aiming

// The start of a projectile's end: a contact with any bit of `mask` left by
// the last map pass ends it (caret 2 where it is, slot freed). The caller goes
// on as if nothing happened: the projectile still moves and ages this frame.
inline void NpcProjectileHit(NPCHAR *npc, unsigned int mask = HIT_ANY_SOLID)
{
	if (npc->hit_flags & mask)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
	}
}

// The age half of a projectile's end, after it has moved: counter1 counts
// its frames, and once above `age` it ends with caret 2 at its new place.
inline void NpcProjectileAge(NPCHAR *npc, int age)
{
	if (++npc->counter1 > age)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
	}
}

// The fall of a shot that has bounced off something: vy += 0x40 and the
// move; on a floor (as the last map pass left it) counter1 counts, and once
// above 1 the shot ends with caret 2 at its new place. True when it ended.
inline bool NpcBouncedShotFalls(NPCHAR *npc)
{
	npc->vy += 0x40;
	NpcMove(npc);
	if (NpcOnFloor(npc) && ++npc->counter1 > 1)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		NpcRemove(npc);
		return true;
	}
	return false;
}

// The angle from the NPC's muzzle (x + ox, y + oy) toward (tx, ty); a
// non-zero spread adds one draw of Random(-spread, spread); modulo 256.
inline unsigned char NpcAimAngle(const NPCHAR *npc, int tx, int ty, int ox, int oy, int spread)
{
	int angle = GetArktan(npc->x + ox - tx, npc->y + oy - ty);
	if (spread != 0)
		angle += Random(-spread, spread);
	return static_cast<unsigned char>(angle & 0xFF);
}

// The speed of `speed` pixels a frame along `angle`.
inline void NpcSpeedAlong(unsigned char angle, int speed, int *vx, int *vy)
{
	*vx = GetCos(angle) * speed;
	*vy = GetSin(angle) * speed;
}

// Aimed at the player from the muzzle, with spread and speed: the speed.
inline void NpcAimAtPlayer(const NPCHAR *npc, int ox, int oy, int spread, int speed, int *vx, int *vy)
{
	NpcSpeedAlong(NpcAimAngle(npc, gMC.x, gMC.y, ox, oy, spread), speed, vx, vy);
}

// The shot report of an enemy that fires, for the ally: the shooter's
// position, and the frames the ally keeps aiming there, Random(80, 100) (one
// draw).
inline void NpcReportShot(const NPCHAR *npc)
{
	gAllyShoot_wait = Random(80, 100);
	gAllyShoot_x = npc->x;
	gAllyShoot_y = npc->y;
}
