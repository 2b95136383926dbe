/*
 * Finds what the player's box touches, pushes it out of solid things, trims its speed and gathers
 * contact bits in gMC.hit_flags, which the movement code reads on its next step. The map pass
 * judges the four tiles around the player; the NPC and boss passes then go through their records,
 * answering contact with pushes, pickups, damage and scripts. Each judge works on the position and
 * speed the one before it left, so order matters. The bits are only added up here until
 * ResetMyCharFlag clears them, and the NPC judges rely on the floor bit already found by the map
 * pass.
 */
#include "MycHit.h"

#include <cmath>

#include "Back.h"
#include "Boss.h"
#include "Caret.h"
#include "Game.h"
#include "KeyControl.h"
#include "Map.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "SlopeLine.h"
#include "Sound.h"
#include "TextScr.h"

namespace
{

// Positions are in 1/512 pixel, so a tile is 16 pixels wide. Tile x has its centre at x * kTile
// and reaches kHalfTile to either side.
constexpr int kTile = 0x2000;
constexpr int kHalfTile = 0x1000;
// Top speed left to a player who keeps pushing into a wall. Push-out leaves the box exactly on the
// edge, where the strict tests no longer match, so some speed must remain to renew the contact
// next frame.
constexpr int kWallSpeed = 0x180;

// Both sides use hit_box.back, so the box does not change with the facing. These read gMC afresh,
// so after a push they give the new edges.
int Left() { return gMC.x - gMC.hit_box.back; }
int Right() { return gMC.x + gMC.hit_box.back; }
int Top() { return gMC.y - gMC.hit_box.top; }
int Bottom() { return gMC.y + gMC.hit_box.bottom; }

// Whether the player's box overlaps the square of half size `half` around
// the centre of tile (x, y), strictly on every side.
bool BoxWithin(int x, int y, int half)
{
	const int bx = x * kTile;
	const int by = y * kTile;
	return Left() < bx + half && Right() > bx - half && Top() < by + half && Bottom() > by - half;
}

void BumpHead()
{
	// The speed is tested before it is zeroed below; bumps at one pixel a frame or slower stay
	// silent.
	if (!(gMC.state & MY_STATE_HIDDEN) && gMC.vy < -0x200)
	{
		PlaySoundObject(3, SOUND_PLAY_ONCE);
		SetCaret(gMC.x, Top(), 13, 0);
		SetCaret(gMC.x, Top(), 13, 0);
	}
	if (gMC.vy < 0)
		gMC.vy = 0;
}

void Land()
{
	// SlopeSnap presses the player down at exactly 0x400, so walking over those slope joints makes
	// no landing sound.
	if (gMC.vy > 0x400)
		PlaySoundObject(23, SOUND_PLAY_ONCE);
	if (gMC.vy > 0)
		gMC.vy = 0;
}

int SlopeLine(int x, int y, int rise, int offset)
{
	return SlopeLineY(gMC.x, x, y, rise, offset);
}

bool CentreOverTile(int x)
{
	// Slopes go by the player's centre alone. Both tests are strict, so a centre exactly on the
	// seam between two tiles is over neither.
	const int bx = x * kTile;
	return gMC.x > bx - kHalfTile && gMC.x < bx + kHalfTile;
}

unsigned int CeilingSlope(int x, int y, int rise, int offset)
{
	if (!CentreOverTile(x))
		return 0;
	const int line = SlopeLine(x, y, rise, offset);
	// The second test keeps a player who is wholly above the tile from being pulled down through
	// it.
	if (Top() < line && Bottom() > y * kTile - kHalfTile)
	{
		gMC.y = line + gMC.hit_box.top;
		BumpHead();
		return HIT_CEILING;
	}
	return 0;
}

// Answers kind_bit even without contact, so that the movement code knows
// which slope kinds lie under the player.
unsigned int FloorSlope(int x, int y, int rise, int offset, unsigned int slope_bit, unsigned int kind_bit)
{
	// Without contact the kind bit still goes out: SlopeSnap pairs it with HIT_FLOOR to press a
	// player down as it walks from flat ground onto a falling slope.
	if (!CentreOverTile(x))
		return kind_bit;
	const int line = SlopeLine(x, y, rise, offset);
	// The second test keeps a player who is wholly below the tile from being lifted through it.
	if (Bottom() > line && Top() < y * kTile + kHalfTile)
	{
		gMC.y = line - gMC.hit_box.bottom;
		Land();
		return HIT_FLOOR | slope_bit | kind_bit;
	}
	return kind_bit;
}

bool CentreNearTile(int x, int y)
{
	// Spikes test the player's centre, not its box: within 8 pixels sideways and 7 up or down, so
	// brushing them with an edge does no harm.
	const int ax = gMC.x - x * kTile;
	const int ay = gMC.y - y * kTile;
	return ax > -0x1000 && ax < 0x1000 && ay > -0xE00 && ay < 0xE00;
}

unsigned int Vect(int x, int y, unsigned int bit)
{
	return BoxWithin(x, y, 0xC00) ? bit : 0;
}

} // namespace

void ResetMyCharFlag()
{
	// The passes only add bits, so this must run before a new round of them, but not between the
	// last round and the movement step that reads its results.
	gMC.hit_flags = 0;
}

unsigned int JudgeHitMyCharBlock(int x, int y)
{
	const int bx = x * kTile;
	const int by = y * kTile;
	unsigned int hit = 0;

	// Walls count only when the box reaches the tile's middle 8 pixels. A fall, capped at 0x5FF a
	// frame, sinks less than 0x800 into a floor from its surface, so that floor tile is not taken
	// for a wall.
	if (Top() < by + 0x800 && Bottom() > by - 0x800)
	{
		if (Left() > bx && Left() < bx + kHalfTile)
		{
			// For tile 3 the right edge is 0x6000 + 0x1000 = 0x7000; with a half width of 0xA00
			// the player's centre goes to 0x7A00.
			gMC.x = bx + kHalfTile + gMC.hit_box.back;
			if (gMC.vx < -kWallSpeed)
				gMC.vx = -kWallSpeed;
			// Without the key held toward the wall the remaining speed goes too; speed away from
			// the wall is left alone.
			if (!(gKey & gKeyLeft) && gMC.vx < 0)
				gMC.vx = 0;
			hit |= HIT_WALL_LEFT;
		}
		if (Right() > bx - kHalfTile && Right() < bx)
		{
			gMC.x = bx - kHalfTile - gMC.hit_box.back;
			if (gMC.vx > kWallSpeed)
				gMC.vx = kWallSpeed;
			if (!(gKey & gKeyRight) && gMC.vx > 0)
				gMC.vx = 0;
			hit |= HIT_WALL_RIGHT;
		}
	}

	// The edges are read again after any wall push. A pushed box lies 0x1000 from the centre,
	// outside this 0xA00 band, so one tile never acts as both wall and floor.
	if (Left() < bx + 0xA00 && Right() > bx - 0xA00)
	{
		if (Top() > by && Top() < by + kHalfTile)
		{
			gMC.y = by + kHalfTile + gMC.hit_box.top;
			BumpHead();
			hit |= HIT_CEILING;
		}
		if (Bottom() > by - kHalfTile && Bottom() < by)
		{
			gMC.y = by - kHalfTile - gMC.hit_box.bottom;
			Land();
			hit |= HIT_FLOOR;
		}
	}
	return hit;
}

unsigned int JudgeHitMyCharTriangleA(int x, int y) { return CeilingSlope(x, y, -1, 0x800); }
unsigned int JudgeHitMyCharTriangleB(int x, int y) { return CeilingSlope(x, y, -1, -0x800); }
unsigned int JudgeHitMyCharTriangleC(int x, int y) { return CeilingSlope(x, y, 1, -0x800); }
unsigned int JudgeHitMyCharTriangleD(int x, int y) { return CeilingSlope(x, y, 1, 0x800); }

// E and F go down to the right, G and H to the left: SlopeSnap turns rightward speed into equal
// downward speed for HIT_SLOPE_FALL, and leftward speed for HIT_SLOPE_RISE.
unsigned int JudgeHitMyCharTriangleE(int x, int y)
{
	return FloorSlope(x, y, 1, -0x800, HIT_SLOPE_FALL, HIT_TRIANGLE_E);
}

unsigned int JudgeHitMyCharTriangleF(int x, int y)
{
	return FloorSlope(x, y, 1, 0x800, HIT_SLOPE_FALL, HIT_TRIANGLE_F);
}

unsigned int JudgeHitMyCharTriangleG(int x, int y)
{
	return FloorSlope(x, y, -1, 0x800, HIT_SLOPE_RISE, HIT_TRIANGLE_G);
}

unsigned int JudgeHitMyCharTriangleH(int x, int y)
{
	return FloorSlope(x, y, -1, -0x800, HIT_SLOPE_RISE, HIT_TRIANGLE_H);
}

unsigned int JudgeHitMyCharWater(int x, int y)
{
	const int bx = x * kTile;
	const int by = y * kTile;
	// The bottom must pass the tile's centre line, not its top.
	if (Left() < bx + 0xA00 && Right() > bx - 0xA00 && Top() < by + 0xA00 && Bottom() > by)
		return HIT_WATER;
	return 0;
}

unsigned int JudgeHitMyCharDamage(int x, int y)
{
	if (!CentreNearTile(x, y))
		return 0;
	return HIT_DAMAGE;
}

unsigned int JudgeHitMyCharDamageW(int x, int y)
{
	if (!CentreNearTile(x, y))
		return 0;
	// HIT_DAMAGE does the hurting, while HIT_DAMAGE_W picks the other kind of drop in Splash.
	// Water here follows the narrow centre test, not the box test of plain water.
	return HIT_DAMAGE_W | HIT_DAMAGE | HIT_WATER;
}

unsigned int JudgeHitMyCharVectLeft(int x, int y) { return Vect(x, y, HIT_VECT_LEFT); }
unsigned int JudgeHitMyCharVectUp(int x, int y) { return Vect(x, y, HIT_VECT_UP); }
unsigned int JudgeHitMyCharVectRight(int x, int y) { return Vect(x, y, HIT_VECT_RIGHT); }
unsigned int JudgeHitMyCharVectDown(int x, int y) { return Vect(x, y, HIT_VECT_DOWN); }

namespace
{

using Judge = unsigned int (*)(int, int);

// Indexed by the attribute's distance from the first of its range, for dry and water slopes alike,
// so the order must follow the attribute numbers.
constexpr Judge kSlopes[8] = {
	JudgeHitMyCharTriangleA, JudgeHitMyCharTriangleB, JudgeHitMyCharTriangleC, JudgeHitMyCharTriangleD,
	JudgeHitMyCharTriangleE, JudgeHitMyCharTriangleF, JudgeHitMyCharTriangleG, JudgeHitMyCharTriangleH};

constexpr Judge kVects[4] = {
	JudgeHitMyCharVectLeft, JudgeHitMyCharVectUp, JudgeHitMyCharVectRight, JudgeHitMyCharVectDown};

// Combined tiles run their solid or slope judge first, then the water test on
// the position that judge left.
unsigned int JudgeTile(unsigned int attribute, int x, int y)
{
	switch (attribute)
	{
	case ATTR_WATER_BACK:
	case ATTR_WATER:
		return JudgeHitMyCharWater(x, y);
	case ATTR_ACTOR_BLOCK_BACK:
	case ATTR_WALL:
	case ATTR_BREAKABLE:
	case ATTR_PLAYER_BLOCK:
		return JudgeHitMyCharBlock(x, y);
	case ATTR_SPIKES:
		return JudgeHitMyCharDamage(x, y);
	case ATTR_WATER_WALL:
	{
		// The two calls stay separate statements because the operands of | have no fixed order of
		// evaluation, and the water test needs the pushed position.
		const unsigned int hit = JudgeHitMyCharBlock(x, y);
		return hit | JudgeHitMyCharWater(x, y);
	}
	case ATTR_WATER_SPIKES:
		return JudgeHitMyCharDamageW(x, y);
	default:
		break;
	}
	if (attribute >= ATTR_SLOPE_FIRST && attribute <= ATTR_SLOPE_LAST)
		return kSlopes[attribute - ATTR_SLOPE_FIRST](x, y);
	if (attribute >= ATTR_WATER_SLOPE_FIRST && attribute <= ATTR_WATER_SLOPE_LAST)
	{
		const unsigned int hit = kSlopes[attribute - ATTR_WATER_SLOPE_FIRST](x, y);
		return hit | JudgeHitMyCharWater(x, y);
	}
	if (attribute >= ATTR_CURRENT_FIRST && attribute <= ATTR_CURRENT_LAST)
		return kVects[attribute - ATTR_CURRENT_FIRST](x, y);
	if (attribute >= ATTR_WATER_CURRENT_FIRST && attribute <= ATTR_WATER_CURRENT_LAST)
	{
		const unsigned int hit = kVects[attribute - ATTR_WATER_CURRENT_FIRST](x, y);
		return hit | JudgeHitMyCharWater(x, y);
	}
	return 0;
}

} // namespace

void HitMyCharMap()
{
	// The division picks the tile centre at or before the player, and the next tile covers the
	// rest: x = 0x7000 gives 3, so tiles 3 and 4 with centres 0x6000 and 0x8000. This is enough
	// while the box reaches no more than 0x1000 from its centre.
	const int tx = gMC.x / kTile;
	const int ty = gMC.y / kTile;
	static const int kOffsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
	for (const auto &offset : kOffsets)
	{
		const int x = tx + offset[0];
		const int y = ty + offset[1];
		gMC.hit_flags |= JudgeTile(GetAttribute(x, y), x, y);
	}
	// The water level counts once the player's centre is more than 4 pixels below it, whatever the
	// tiles are.
	if (gMC.y > gWaterY + 0x800)
		gMC.hit_flags |= HIT_WATER;
}

// The player against NPCs and boss parts.

namespace
{

constexpr int kQuestionCaret = 9;

enum
{
	SOUND_LAND = 23,
	SOUND_CRYSTAL = 14,
	SOUND_MISSILES = 42,
	SOUND_LIFE = 20
};

bool EventRunning()
{
	return (g_GameFlags & GAMEFLAG_EVENT_RUNNING) != 0;
}

// Lands the player on the NPC's top, one pixel into it, so that it stays in
// contact from frame to frame.
void RideOn(const NPCHAR *npc)
{
	gMC.y = npc->y - npc->hit_box.top - gMC.hit_box.bottom + 0x200;
}

// Soft, solid or plain contact by the record's bits; only the two pushes
// feed the player's hit_flags.
unsigned int Contact(NPCHAR *npc)
{
	unsigned int c;
	// The soft push wins when both bits are set. Adding c to hit_flags at once lets later records
	// see the floor, so the player is not carried by two NPCs in one pass.
	if (npc->attr_bits & NPC_ATTR_PUSH_SOFT)
	{
		c = JudgeHitMyCharNPC(npc);
		gMC.hit_flags |= c;
	}
	else if (npc->attr_bits & NPC_ATTR_PUSH_HARD)
	{
		c = JudgeHitMyCharNPC4(npc);
		gMC.hit_flags |= c;
	}
	else
	{
		c = JudgeHitMyCharNPC3(npc);
	}
	return c;
}

// An NPC that hurts only on the side it moves toward. With `vertical` its
// rising and falling sides hurt as well.
void HurtByMoving(const NPCHAR *npc, unsigned int c, bool vertical)
{
	// The bits name the player's side: HIT_WALL_RIGHT means the NPC is to the right, so it hurts
	// when moving left. A corner contact can hurt on two sides.
	if ((c & HIT_WALL_RIGHT) && npc->vx < 0)
		DamageMyChar(npc->contact_damage);
	if ((c & HIT_WALL_LEFT) && npc->vx > 0)
		DamageMyChar(npc->contact_damage);
	if (!vertical)
		return;
	if ((c & HIT_FLOOR) && npc->vy < 0)
		DamageMyChar(npc->contact_damage);
	if ((c & HIT_CEILING) && npc->vy > 0)
		DamageMyChar(npc->contact_damage);
}

void Inspect(const NPCHAR *npc, unsigned int c)
{
	// Any contact will do, even one without a side. Clearing nothing_found keeps the question mark
	// away at the end of the pass.
	if (!EventRunning() && c != 0 && (gMC.state & MY_STATE_INSPECT) && (npc->attr_bits & NPC_ATTR_CHECKABLE))
	{
		StartTextScript(npc->event_no);
		gMC.nothing_found = 0;
		gMC.vx = 0;
	}
}

bool PlayerTouchable()
{
	return (gMC.state & STATE_ALIVE) && !(gMC.state & MY_STATE_HIDDEN);
}

} // namespace

unsigned int JudgeHitMyCharNPC3(NPCHAR *npc)
{
	const SIDE_BOX &hb = npc->hit_box;
	// Front lies on the side the NPC faces, so the two widths swap with its direction.
	const int left = npc->direction == FACING_LEFT ? hb.front : hb.back;
	const int right = npc->direction == FACING_LEFT ? hb.back : hb.front;
	// The player counts as a small square of about 2 pixels around its centre, whatever its hit
	// box, and touching edges count as contact.
	if (gMC.x + 0x3FF >= npc->x - left && npc->x + right >= gMC.x - 0x3FF && gMC.y + 0x3FF >= npc->y - hb.top && npc->y + hb.bottom >= gMC.y - 0x3FF)
		return 1;
	return 0;
}

unsigned int JudgeHitMyCharNPC(NPCHAR *npc)
{
	const int nx = npc->x;
	const int ny = npc->y;
	const SIDE_BOX &hb = npc->hit_box;
	unsigned int hit = 0;

	// Three pixels are cut off the top and bottom so that standing on the NPC is not also a side
	// push.
	if (Top() < ny + hb.bottom - 0x600 && Bottom() > ny - hb.top + 0x600)
	{
		if (Left() > nx && Left() < nx + hb.back)
		{
			// A soft push changes speed, not position: from -0x100 the player goes to 0x100, then
			// 0x300, and gets no more.
			if (gMC.vx < 0x200)
				gMC.vx += 0x200;
			hit |= HIT_WALL_LEFT;
		}
		if (Right() - 0x200 > nx - hb.back && Right() - 0x200 < nx)
		{
			if (gMC.vx > -0x200)
				gMC.vx -= 0x200;
			hit |= HIT_WALL_RIGHT;
		}
	}

	if (Left() < nx + hb.back - 0x600 && Right() > nx - hb.back + 0x600)
	{
		if (Top() > ny && Top() < ny + hb.bottom)
		{
			if (gMC.vy < 0)
				gMC.vy = 0;
			hit |= HIT_CEILING;
		}
		// The range runs past the NPC's centre, so a fast fall that overshoots a thin top still
		// lands.
		if (Bottom() > ny - hb.top && Bottom() <= ny + 0x5FF)
		{
			if (npc->attr_bits & NPC_ATTR_SPRING)
			{
				gMC.vy = npc->vy - 0x200;
				hit |= HIT_FLOOR;
			}
			else if (!(gMC.hit_flags & HIT_FLOOR) && gMC.vy > npc->vy)
			{
				// Riding needs a fall relative to the NPC and no floor yet, so solid ground wins.
				// Matching its speed ends that fall until gravity adds to vy again.
				gMC.x += npc->vx;
				RideOn(npc);
				gMC.vy = npc->vy;
				hit |= HIT_FLOOR;
			}
		}
	}
	return hit;
}

unsigned int JudgeHitMyCharNPC4(NPCHAR *npc)
{
	const int nx = npc->x;
	const int ny = npc->y;
	const SIDE_BOX &hb = npc->hit_box;
	unsigned int hit = 0;

	// The side of contact follows the slope of the centre distance against
	// the slope of the NPC's box corner.
	const double dx = std::fabs(static_cast<double>(gMC.x) - nx);
	const double dy = std::fabs(static_cast<double>(gMC.y) - ny);
	// With a box 0x1000 wide and 0x800 high from its centre, s is 0.5: distances 0x1400 across and
	// 0x600 down give 0.3, a side contact, while the reverse gives 3.3, top or bottom. Straight
	// above, dx is 0 and dy itself stands in to avoid dividing by zero.
	const double r = dx != 0.0 ? dy / dx : dy;
	const double s = hb.back != 0 ? static_cast<double>(hb.top) / hb.back : static_cast<double>(hb.top);

	if (r <= s)
	{
		if (Top() < ny + hb.bottom && Bottom() > ny - hb.top)
		{
			if (Left() > nx && Left() < nx + hb.back)
			{
				// The player keeps at least the NPC's speed, so a moving block pushes it along
				// instead of running into it again.
				if (gMC.vx < npc->vx)
					gMC.vx = npc->vx;
				gMC.x = nx + hb.back + gMC.hit_box.back;
				hit |= HIT_WALL_LEFT;
			}
			if (Right() > nx - hb.back && Right() < nx)
			{
				if (gMC.vx > npc->vx)
					gMC.vx = npc->vx;
				gMC.x = nx - hb.back - gMC.hit_box.back;
				hit |= HIT_WALL_RIGHT;
			}
		}
	}
	else if (Left() < nx + hb.back && Right() > nx - hb.back)
	{
		if (Top() > ny && Top() < ny + hb.bottom)
		{
			// Only an NPC coming down faster than the player moves it, to one pixel clear below;
			// otherwise just the upward speed is lost.
			if (gMC.vy < npc->vy)
			{
				gMC.y = ny + hb.bottom + gMC.hit_box.top + 0x200;
				gMC.vy = npc->vy;
			}
			else if (gMC.vy < 0)
			{
				gMC.vy = 0;
			}
			hit |= HIT_CEILING;
		}
		if (Bottom() > ny - hb.top && Bottom() <= ny + 0x5FF)
		{
			// Measured against the NPC's own speed, and before the branches below change vy.
			if (gMC.vy - npc->vy > 0x400)
				PlaySoundObject(SOUND_LAND, SOUND_PLAY_ONCE);
			// The stream unit is set on top whatever its speed or floor bit, and keeps its vy.
			if (gMC.unit == 1)
			{
				RideOn(npc);
				hit |= HIT_FLOOR;
			}
			else if (npc->attr_bits & NPC_ATTR_SPRING)
			{
				gMC.vy = npc->vy - 0x200;
				hit |= HIT_FLOOR;
			}
			else if (!(gMC.hit_flags & HIT_FLOOR) && gMC.vy > npc->vy)
			{
				RideOn(npc);
				gMC.x += npc->vx;
				gMC.vy = npc->vy;
				hit |= HIT_FLOOR;
			}
		}
	}
	return hit;
}

void HitMyCharNpChar()
{
	if (!PlayerTouchable())
		return;

	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;

		const unsigned int c = Contact(&npc);

		// Pickups are collected whatever the game is doing.
		if (c != 0)
		{
			switch (npc.npc_code)
			{
			case NPC_TYPE_CRYSTAL:
				PlaySoundObject(SOUND_CRYSTAL, SOUND_PLAY_ONCE);
				AddExpMyChar(npc.exp);
				// Clearing the state frees the record, but the rest of this turn still reads its
				// fields. For missiles and life, exp holds the amount.
				npc.state = 0;
				break;
			case NPC_TYPE_MISSILES:
				PlaySoundObject(SOUND_MISSILES, SOUND_PLAY_ONCE);
				AddBulletMyChar(npc.event_no, npc.exp);
				npc.state = 0;
				break;
			case NPC_TYPE_LIFE:
				PlaySoundObject(SOUND_LIFE, SOUND_PLAY_ONCE);
				AddLifeMyChar(npc.exp);
				npc.state = 0;
				break;
			default:
				break;
			}
		}

		if (!EventRunning() && c != 0 && (npc.attr_bits & NPC_ATTR_TOUCH_EVENT))
			StartTextScript(npc.event_no);

		// In a cut-scene NPCs do no harm; checkable ones never do.
		if ((g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(npc.attr_bits & NPC_ATTR_CHECKABLE))
		{
			// Harm by movement asks only for player control, while plain contact damage also waits
			// for events to end.
			if (npc.attr_bits & NPC_ATTR_HURT_MOVING)
				HurtByMoving(&npc, c, true);
			else if (c != 0 && npc.contact_damage != 0 && !EventRunning())
				DamageMyChar(npc.contact_damage);
		}

		Inspect(&npc, c);
	}

	// GroundControl sets nothing_found when an inspect begins and the next normal step clears it,
	// so it is still set here only if no NPC answered.
	if (gMC.nothing_found)
		SetCaret(gMC.x, gMC.y, kQuestionCaret, 0);
}

void HitMyCharBoss()
{
	if (!PlayerTouchable())
		return;

	for (NPCHAR &part : gBoss)
	{
		if (!(part.state & STATE_ALIVE))
			continue;

		// Unlike NPCs, parts have no pickups, ignore the player-control flag and can hurt even
		// when checkable.
		const unsigned int c = Contact(&part);

		if (!EventRunning() && c != 0)
		{
			if (part.attr_bits & NPC_ATTR_TOUCH_EVENT)
			{
				StartTextScript(part.event_no);
				gMC.nothing_found = 0;
			}
			if (part.attr_bits & NPC_ATTR_HURT_MOVING)
				HurtByMoving(&part, c, false);
			else if (part.contact_damage != 0 && !EventRunning())
				DamageMyChar(part.contact_damage);
		}
		else if (part.attr_bits & NPC_ATTR_HURT_MOVING)
		{
			// A part that hurts by moving does so during events as well.
			HurtByMoving(&part, c, false);
		}

		// By now a touch script may have been started for this same part, so the flag is checked
		// once more.
		if (c != 0 && !EventRunning())
			Inspect(&part, c);
	}

	if (gMC.nothing_found)
		SetCaret(gMC.x, gMC.y, kQuestionCaret, 0);
}
