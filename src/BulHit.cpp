/*
 * Tests live bullets against the map and records what they touch in hit_flags, which the bullet
 * behaviours read to bounce, pop or explode. HitBulletMap takes one snapshot of the four tiles
 * around a bullet, sends each to the block or slope judge, then hands the whole snapshot to
 * JudgeHitBulletBlock2, which finds walls, ceiling and floor. The judges act on the bullet too:
 * they end it through EndOnMap or, with BULLET_SLIDE_WALL, push it back out.
 */
#include "BulHit.h"

#include "Bullet.h"
#include "Caret.h"
#include "Collision.h"
#include "Map.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "SlopeLine.h"
#include "Sound.h"

namespace
{

// Positions have 0x200 units to a pixel, so a tile is 0x2000 / 0x200 = 16 pixels wide.
constexpr int kTile = 0x2000;
constexpr int kHalfTile = 0x1000;
// Bullets test their centre against slopes, widened by this much.
constexpr int kSlopeReach = 0x3FF;

enum
{
	CARET_SPARK = 2,
	SOUND_BREAK = 12,
	SOUND_BULLET_WALL = 28
};

// Wider than FormsWall: the two NPC wall attributes set HIT_BLOCK but do not stop a bullet.
bool IsBlock(unsigned int attribute)
{
	return attribute == ATTR_WALL || attribute == ATTR_BREAKABLE || attribute == ATTR_NPC_WALL || attribute == ATTR_WATER_WALL || attribute == ATTR_WATER_NPC_WALL;
}

// Slope letters A..H are 0..7; -1 for any other attribute.
int SlopeLetter(unsigned int attribute)
{
	if (attribute >= ATTR_SLOPE_FIRST && attribute <= ATTR_SLOPE_LAST)
		return static_cast<int>(attribute - ATTR_SLOPE_FIRST);
	if (attribute >= ATTR_WATER_SLOPE_FIRST && attribute <= ATTR_WATER_SLOPE_LAST)
		return static_cast<int>(attribute - ATTR_WATER_SLOPE_FIRST);
	return -1;
}

// Whether a tile stops or deflects the bullet; a piercing bullet flies
// through breakable tiles.
bool FormsWall(unsigned int attribute, const BULLET *bul)
{
	if (attribute == ATTR_BREAKABLE)
		return !(bul->bullet_bits & BULLET_BREAK_PIERCE);
	return attribute == ATTR_WALL || attribute == ATTR_WATER_WALL;
}

bool IsChargeShot(const BULLET *bul)
{
	return bul->bullet_code >= 37 && bul->bullet_code <= 39;
}

// Frees the bullet's slot and leaves a spark where it was. A charge shot gets a second spark in
// place of the sound.
void EndOnMap(BULLET *bul)
{
	if (IsChargeShot(bul))
		SetCaret(bul->x, bul->y, CARET_SPARK, 1);
	else
		PlaySoundObject(SOUND_BULLET_WALL, SOUND_PLAY_ONCE);
	bul->state = 0;
	SetCaret(bul->x, bul->y, CARET_SPARK, 2);
}

// How a slope tile meets a bullet: ceilings above the line, floors below; the
// "near" kinds (A, D, E, H) touch within a band around their line and push to
// 0xC00 beyond it, the others touch past the line and push onto it.
struct SlopeRule
{
	int rise;
	int offset;
	bool ceiling;
	bool near;
	int left_margin; // how far right of the tile's left edge the centre must be
	unsigned int bits;
};

const SlopeRule kSlopes[8] = {
	{-1, 0, true, true, 0, HIT_CEILING | HIT_CEIL_RISE},       // A
	{-1, -0x400, true, false, 0, HIT_CEILING | HIT_CEIL_RISE}, // B
	{1, -0x400, true, false, 0, HIT_CEILING | HIT_CEIL_FALL},  // C
	{1, 0, true, true, 0, HIT_CEILING | HIT_CEIL_FALL},        // D
	{1, 0, false, true, 0x200, HIT_FLOOR | HIT_SLOPE_FALL},    // E
	{1, 0x400, false, false, 0, HIT_FLOOR | HIT_SLOPE_FALL},   // F
	{-1, 0x400, false, false, 0, HIT_FLOOR | HIT_SLOPE_RISE},  // G
	{-1, 0, false, true, 0, HIT_FLOOR | HIT_SLOPE_RISE},       // H
};

// Serves all eight slope kinds from one rule: checks the centre's column, compares the centre with
// the line's height there, then slides or ends the bullet. The bits are returned in both cases, so
// an ended bullet still reports its slope.
unsigned int JudgeSlope(const SlopeRule &rule, int tx, int ty, BULLET *bul)
{
	const int bx = tx * kTile;
	const int by = ty * kTile;
	if (!(bx - kHalfTile < bul->x - rule.left_margin && bul->x < bx + kHalfTile))
		return 0;

	const int line = SlopeLineY(bul->x, tx, ty, rule.rise, rule.offset);
	bool touching;
	int pushed;
	if (rule.ceiling)
	{
		// Without this bound a bullet well above the tile would also count as past the line.
		const bool reaches = bul->y + kSlopeReach >= by - kHalfTile;
		if (rule.near)
		{
			// Touching means y is at most line + 0xBFF, as 0x800 + 0x3FF = 0xBFF. The push to line
			// + 0xC00 is therefore one unit clear, and a sliding bullet does not touch again until
			// it moves.
			touching = bul->y - kSlopeReach <= line + 0x800 && reaches;
			pushed = line + 0xC00;
		}
		else
		{
			touching = bul->y < line && reaches;
			pushed = line;
		}
	}
	else
	{
		const bool reaches = bul->y - kSlopeReach <= by + kHalfTile;
		if (rule.near)
		{
			touching = bul->y + kSlopeReach >= line - 0x800 && reaches;
			pushed = line - 0xC00;
		}
		else
		{
			touching = bul->y > line && reaches;
			pushed = line;
		}
	}
	if (!touching)
		return 0;

	if (bul->bullet_bits & BULLET_SLIDE_WALL)
		bul->y = pushed;
	else
		EndOnMap(bul);
	return rule.bits;
}

// Indexed by SlopeLetter, so the order must stay A to H.
unsigned int (*const kSlopeJudges[8])(int, int, BULLET *) = {
	JudgeHitBulletTriangleA, JudgeHitBulletTriangleB, JudgeHitBulletTriangleC, JudgeHitBulletTriangleD,
	JudgeHitBulletTriangleE, JudgeHitBulletTriangleF, JudgeHitBulletTriangleG, JudgeHitBulletTriangleH};

} // namespace

unsigned int JudgeHitBulletBlock(int tx, int ty, BULLET *bul)
{
	const int bx = tx * kTile;
	const int by = ty * kTile;
	// Strict comparisons: a box that only meets the tile's edge does not overlap it.
	if (!(bul->x - bul->block_w < bx + kHalfTile && bul->x + bul->block_w > bx - kHalfTile && bul->y - bul->block_h < by + kHalfTile && bul->y + bul->block_h > by - kHalfTile))
		return 0;

	if ((bul->bullet_bits & (BULLET_BREAK_BLOCK | BULLET_BREAK_PIERCE)) && GetAttribute(tx, ty) == ATTR_BREAKABLE)
	{
		// A piercing bullet lives on and can break further tiles in the same pass.
		if (!(bul->bullet_bits & BULLET_BREAK_PIERCE))
			bul->state = 0;
		SetCaret(bul->x, bul->y, CARET_SPARK, 0);
		PlaySoundObject(SOUND_BREAK, SOUND_PLAY_ONCE);
		for (int i = 0; i < 4; ++i)
		{
			const int vy = Random(-0x200, 0x200);
			const int vx = Random(-0x200, 0x200);
			SetNpChar(NPC_TYPE_SMOKE, bx, by, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
		}
		ShiftMapParts(tx, ty);
	}
	return HIT_BLOCK;
}

unsigned int JudgeHitBulletBlock2(int tx, int ty, const unsigned char attributes[4], BULLET *bul)
{
	// The attributes are the caller's snapshot, so a tile broken a moment ago still forms a wall
	// here unless the bullet pierces.
	const bool s0 = FormsWall(attributes[0], bul);
	const bool s1 = FormsWall(attributes[1], bul);
	const bool s2 = FormsWall(attributes[2], bul);
	const bool s3 = FormsWall(attributes[3], bul);

	const int bx = tx * kTile;
	const int by = ty * kTile;
	// The lines between the four tiles.
	const int mx = bx + kHalfTile;
	const int my = by + kHalfTile;
	const int left = bul->x - bul->block_w;
	const int right = bul->x + bul->block_w;
	const int top = bul->y - bul->block_h;
	const int bottom = bul->y + bul->block_h;

	unsigned int hit = 0;

	// A lone tile of a pair catches only a box reaching its own half.
	if (s0 && s2)
	{
		if (left < mx)
			hit |= HIT_WALL_LEFT;
	}
	else if (s0)
	{
		// 0xA00 is 0x600, or 3 pixels, short of the line my, so a box that only clips the corner
		// of a lone tile does not meet its side. The other lone cases keep the same margin, 0x1600
		// being 0x600 past the line.
		if (left < mx && top < by + 0xA00)
			hit |= HIT_WALL_LEFT;
	}
	else if (s2)
	{
		if (left < mx && bottom > by + 0x1600)
			hit |= HIT_WALL_LEFT;
	}

	if (s1 && s3)
	{
		if (right > mx)
			hit |= HIT_WALL_RIGHT;
	}
	else if (s1)
	{
		if (right > mx && top < by + 0xA00)
			hit |= HIT_WALL_RIGHT;
	}
	else if (s3)
	{
		if (right > mx && bottom > by + 0x1600)
			hit |= HIT_WALL_RIGHT;
	}

	if (s0 && s1)
	{
		if (top < my)
			hit |= HIT_CEILING;
	}
	else if (s1)
	{
		if (top < my && right > bx + 0x1600)
			hit |= HIT_CEILING;
	}
	else if (s0)
	{
		if (top < my && left < bx + 0xA00)
			hit |= HIT_CEILING;
	}

	if (s2 && s3)
	{
		if (bottom > my)
			hit |= HIT_FLOOR;
	}
	else if (s2)
	{
		if (bottom > my && left < bx + 0xA00)
			hit |= HIT_FLOOR;
	}
	else if (s3)
	{
		if (bottom > my && right > bx + 0x1600)
			hit |= HIT_FLOOR;
	}

	// One correction is made per call, side walls ahead of ceiling and floor. The box edge lands
	// exactly on the line, which the strict tests above no longer count as a hit.
	if (bul->bullet_bits & BULLET_SLIDE_WALL)
	{
		if (hit & HIT_WALL_LEFT)
			bul->x = mx + bul->block_w;
		else if (hit & HIT_WALL_RIGHT)
			bul->x = mx - bul->block_w;
		else if (hit & HIT_CEILING)
			bul->y = my + bul->block_h;
		else if (hit & HIT_FLOOR)
			bul->y = my - bul->block_h;
	}
	else if (hit != 0)
	{
		EndOnMap(bul);
	}
	return hit;
}

unsigned int JudgeHitBulletTriangleA(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[0], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleB(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[1], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleC(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[2], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleD(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[3], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleE(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[4], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleF(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[5], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleG(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[6], tx, ty, bul); }
unsigned int JudgeHitBulletTriangleH(int tx, int ty, BULLET *bul) { return JudgeSlope(kSlopes[7], tx, ty, bul); }

void HitBulletMap()
{
	// The four tiles from the one the bullet is in, to the right and below.
	static const int kOffsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

	for (BULLET &bul : gBul)
	{
		if (!(bul.state & STATE_ALIVE))
			continue;

		// Tiles are centred on multiples of kTile, so this picks the one whose centre lies up and
		// left of the bullet: x = 0x3800 gives tx = 1, though tile 1 ends at 0x3000. Only together
		// with its right and lower neighbours does it surround the point.
		const int tx = bul.x / kTile;
		const int ty = bul.y / kTile;
		unsigned char attributes[4];
		for (int i = 0; i < 4; ++i)
			attributes[i] = static_cast<unsigned char>(GetAttribute(tx + kOffsets[i][0], ty + kOffsets[i][1]));

		// Cleared before the BULLET_NO_MAP test, so a bullet that ignores the map keeps no stale
		// flags.
		bul.hit_flags = 0;
		if (bul.bullet_bits & BULLET_NO_MAP)
			continue;

		// Stops once a tile ends the bullet, so one that breaks without piercing takes a single
		// tile.
		for (int i = 0; i < 4 && (bul.state & STATE_ALIVE); ++i)
		{
			const int x = tx + kOffsets[i][0];
			const int y = ty + kOffsets[i][1];
			if (IsBlock(attributes[i]))
			{
				bul.hit_flags |= JudgeHitBulletBlock(x, y, &bul);
			}
			else
			{
				const int letter = SlopeLetter(attributes[i]);
				if (letter >= 0)
					bul.hit_flags |= kSlopeJudges[letter](x, y, &bul);
			}
		}

		// The walls are judged even when a tile has just ended the bullet.
		bul.hit_flags |= JudgeHitBulletBlock2(tx, ty, attributes, &bul);
	}
}
