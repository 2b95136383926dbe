#include "NpcHit.h"

#include "Back.h"
#include "Collision.h"
#include "Map.h"
#include "SlopeLine.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr int kTile = 0x2000;
constexpr int kHalfTile = 0x1000;

// The NPC's box uses its back extent on both sides.
int Left(const NPCHAR *npc) { return npc->x - npc->hit_box.back; }
int Right(const NPCHAR *npc) { return npc->x + npc->hit_box.back; }
int Top(const NPCHAR *npc) { return npc->y - npc->hit_box.top; }
int Bottom(const NPCHAR *npc) { return npc->y + npc->hit_box.bottom; }

// Whether the NPC's centre lies over tile column tx; `low_edge` also accepts
// the tile's left edge itself.
bool CentreOverTile(const NPCHAR *npc, int tx, bool low_edge)
{
	const int bx = tx * kTile;
	const bool above_left = low_edge ? npc->x >= bx - kHalfTile : npc->x > bx - kHalfTile;
	return above_left && npc->x < bx + kHalfTile;
}

void JudgeSlope(NPCHAR *npc, int tx, int ty, int slope)
{
	const SLOPE_SHAPE &shape = kSlopeShapes[slope];
	if (shape.floor)
		npc->hit_flags |= shape.kind_bit; // touched or not

	// Slope F (5) also takes an NPC standing exactly on its left edge.
	if (!CentreOverTile(npc, tx, slope == 5))
		return;

	const int line = SlopeLineY(npc->x, tx, ty, shape.rise, shape.offset);
	const int by = ty * kTile;
	if (!shape.floor)
	{
		if (Top(npc) < line && Bottom(npc) > by - kHalfTile)
		{
			npc->y = line + npc->hit_box.top;
			if (npc->vy < 0)
				npc->vy = 0;
			npc->hit_flags |= HIT_CEILING;
		}
		return;
	}

	if (Bottom(npc) > line && Top(npc) < by + kHalfTile)
	{
		npc->y = line - npc->hit_box.bottom;
		if (npc->vy > 0)
			npc->vy = 0;
		npc->hit_flags |= HIT_FLOOR | shape.slope_bit;
	}
}

constexpr unsigned int kCurrentBits[4] = {HIT_VECT_LEFT, HIT_VECT_UP, HIT_VECT_RIGHT, HIT_VECT_DOWN};

// The judges of one tile's attribute, in order; combined tiles test water on
// the position the solid or slope judge left.
void JudgeTile(NPCHAR *npc, unsigned int attribute, int tx, int ty)
{
	switch (attribute)
	{
	case ATTR_WATER_BACK:
	case ATTR_WATER:
	case ATTR_WATER_SPIKES:
		JudgeHitNpCharWater(npc, tx, ty);
		return;
	case ATTR_NPC_BLOCK_BACK:
	case ATTR_ACTOR_BLOCK_BACK:
	case ATTR_WALL:
	case ATTR_BREAKABLE:
		JadgeHitNpCharBlock(npc, tx, ty);
		return;
	case ATTR_NPC_WATER_BLOCK_BACK:
	case ATTR_WATER_WALL:
	case ATTR_WATER_NPC_WALL:
		JadgeHitNpCharBlock(npc, tx, ty);
		JudgeHitNpCharWater(npc, tx, ty);
		return;
	case ATTR_NPC_WALL:
		if (!(npc->attr_bits & NPC_ATTR_PASS_44))
			JadgeHitNpCharBlock(npc, tx, ty);
		return;
	default:
		break;
	}

	if (attribute >= ATTR_SLOPE_FIRST && attribute <= ATTR_SLOPE_LAST)
	{
		JudgeSlope(npc, tx, ty, static_cast<int>(attribute - ATTR_SLOPE_FIRST));
	}
	else if (attribute >= ATTR_WATER_SLOPE_FIRST && attribute <= ATTR_WATER_SLOPE_LAST)
	{
		JudgeSlope(npc, tx, ty, static_cast<int>(attribute - ATTR_WATER_SLOPE_FIRST));
		JudgeHitNpCharWater(npc, tx, ty);
	}
	else if (attribute >= ATTR_CURRENT_FIRST && attribute <= ATTR_CURRENT_LAST)
	{
		// Currents take every NPC near enough to be tested at all.
		npc->hit_flags |= kCurrentBits[attribute - ATTR_CURRENT_FIRST];
	}
	else if (attribute >= ATTR_WATER_CURRENT_FIRST && attribute <= ATTR_WATER_CURRENT_LAST)
	{
		npc->hit_flags |= kCurrentBits[attribute - ATTR_WATER_CURRENT_FIRST] | HIT_WATER;
	}
}

} // namespace

void JudgeHitNpCharTile(NPCHAR *npc, unsigned int attribute, int tx, int ty)
{
	JudgeTile(npc, attribute, tx, ty);
}

void HitNpCharMap()
{
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE) || (npc.attr_bits & NPC_ATTR_NO_MAP))
			continue;

		int count = NPC_MAP_TILES_SMALL;
		int tx = npc.x / kTile;
		int ty = npc.y / kTile;
		if (npc.size_class >= 3)
		{
			count = NPC_MAP_TILES_LARGE;
			tx = (npc.x - kHalfTile) / kTile;
			ty = (npc.y - kHalfTile) / kTile;
		}

		npc.hit_flags = 0;
		for (int i = 0; i < count; ++i)
		{
			const int x = tx + NPC_MAP_TILES[i].x;
			const int y = ty + NPC_MAP_TILES[i].y;
			JudgeTile(&npc, GetAttribute(x, y), x, y);
			if (npc.y > gWaterY + 0x800)
				npc.hit_flags |= HIT_WATER;
		}
	}
}

void JadgeHitNpCharBlock(NPCHAR *npc, int tx, int ty)
{
	const int bx = tx * kTile;
	const int by = ty * kTile;

	// Sides first; the speed is left alone, the behaviour turns at the bit.
	if (Top(npc) < by + 0xA00 && Bottom(npc) > by - 0xA00)
	{
		if (Left(npc) > bx && Left(npc) < bx + kHalfTile)
		{
			npc->x = bx + kHalfTile + npc->hit_box.back;
			npc->hit_flags |= HIT_WALL_LEFT;
		}
		if (Right(npc) > bx - kHalfTile && Right(npc) < bx)
		{
			npc->x = bx - kHalfTile - npc->hit_box.back;
			npc->hit_flags |= HIT_WALL_RIGHT;
		}
	}

	if (Left(npc) < bx + 0xA00 && Right(npc) > bx - 0xA00)
	{
		if (Top(npc) > by && Top(npc) < by + kHalfTile)
		{
			npc->y = by + kHalfTile + npc->hit_box.top;
			npc->vy = 0;
			npc->hit_flags |= HIT_CEILING;
		}
		if (Bottom(npc) > by - kHalfTile && Bottom(npc) < by)
		{
			npc->y = by - kHalfTile - npc->hit_box.bottom;
			npc->vy = 0;
			npc->hit_flags |= HIT_FLOOR;
		}
	}
}

void JudgeHitNpCharTriangleA(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 0); }
void JudgeHitNpCharTriangleB(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 1); }
void JudgeHitNpCharTriangleC(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 2); }
void JudgeHitNpCharTriangleD(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 3); }
void JudgeHitNpCharTriangleE(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 4); }
void JudgeHitNpCharTriangleF(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 5); }
void JudgeHitNpCharTriangleG(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 6); }
void JudgeHitNpCharTriangleH(NPCHAR *npc, int tx, int ty) { JudgeSlope(npc, tx, ty, 7); }

void JudgeHitNpCharWater(NPCHAR *npc, int tx, int ty)
{
	const int bx = tx * kTile;
	const int by = ty * kTile;
	if (Left(npc) < bx + 0xC00 && Right(npc) > bx - 0xC00 && Top(npc) < by + 0xC00 && Bottom(npc) > by - 0xC00)
		npc->hit_flags |= HIT_WATER;
}

// Bullets against NPCs.

#include "Bullet.h"
#include "Caret.h"
#include "MyChar.h"
#include "Sound.h"
#include "TextScr.h"

bool BulletHitsBox(const NPCHAR &npc, const BULLET &bul, int half_w, int half_h)
{
	return npc.x - npc.hit_box.back < bul.x + half_w && npc.x + npc.hit_box.back > bul.x - half_w && npc.y - npc.hit_box.top < bul.y + half_h && npc.y + npc.hit_box.bottom > bul.y - half_h;
}

bool IsMissile(const BULLET &bul)
{
	return (bul.bullet_code >= 13 && bul.bullet_code <= 15) || (bul.bullet_code >= 28 && bul.bullet_code <= 30);
}

bool BulletHurts(const NPCHAR &npc, const BULLET &bul)
{
	if (!(npc.attr_bits & NPC_ATTR_SHOOTABLE))
		return false;
	return BulletHitsBox(npc, bul, bul.enemy_w, bul.enemy_h) || ((npc.attr_bits & NPC_ATTR_BLOCK_SHOTS) && BulletHitsBox(npc, bul, bul.block_w, bul.block_h));
}

bool BulletMeetsShield(const NPCHAR &npc, const BULLET &bul)
{
	return (npc.attr_bits & NPC_ATTR_BLOCK_SHOTS) && !(npc.attr_bits & NPC_ATTR_SHOOTABLE) && BulletHitsBox(npc, bul, bul.block_w, bul.block_h);
}

NPC_HURT TakeNpCharDamage(NPCHAR &npc, int damage)
{
	const bool already_dead = npc.life < 1;
	npc.life -= damage;
	if (npc.life >= 1)
		return NPC_HURT_ALIVE;
	npc.life = 0;
	if ((gMC.state & STATE_ALIVE) && (npc.attr_bits & NPC_ATTR_DEATH_EVENT))
	{
		// The death event starts once: a record its event leaves standing
		// at life 0 (a boss playing out its death) takes further shots
		// without starting the event over from its first line.
		if (!already_dead)
			StartTextScript(npc.event_no);
		return NPC_HURT_EVENT;
	}
	return NPC_HURT_DEAD;
}

void SetHitSparks(int x, int y, int sound)
{
	SetCaret(x, y, 11, 0);
	SetCaret(x, y, 11, 0);
	SetCaret(x, y, 11, 0);
	PlaySoundObject(sound, SOUND_PLAY_ONCE);
}

// Here rather than beside SetDestroyNpChar, so that its call of
// SetDestroyNpChar goes from one unit to another like every other caller's.
void SetDestroyNpCharBySize(const NPCHAR &npc, const int (&puffs)[3])
{
	if (npc.size_class >= 1 && npc.size_class <= 3)
		SetDestroyNpChar(npc.x, npc.y, npc.view_box.back, puffs[npc.size_class - 1]);
}

namespace
{

int Midpoint(int a, int b)
{
	return static_cast<int>((static_cast<long long>(a) + b) / 2);
}

// The bullet takes `bul.damage` off the NPC: a death (event or killed bit)
// or a burst of sparks at most once per three frames.
void HurtNpChar(NPCHAR &npc, BULLET &bul)
{
	const NPC_HURT hurt = TakeNpCharDamage(npc, bul.damage);
	if (hurt == NPC_HURT_DEAD)
	{
		npc.state |= NPC_STATE_KILLED;
	}
	else if (hurt == NPC_HURT_ALIVE && npc.hurt_timer < 14)
	{
		SetHitSparks(Midpoint(npc.x, bul.x), Midpoint(npc.y, bul.y), npc.hurt_sound);
		npc.hurt_timer = 16;
	}
	if (npc.attr_bits & NPC_ATTR_DAMAGE_NUMBERS)
		npc.damage_shown -= bul.damage;
	--bul.hits_left;
}

// The bullets that can hit this frame, in slot order, with a broad phase:
// bit i of a mask stands for live[i]. Along each axis the extent of both of
// a bullet's boxes falls into bands of 2^shift units from `base`; starts[k]
// holds the bullets whose extent begins in band k or before, ends[k] those
// whose extent ends in band k or after. Every pair of boxes that overlaps
// shares a band, so a record's mask holds every bullet that can touch it
// (and a few that cannot).
constexpr int kBands = 64;
static_assert(BULLET_MAX <= 64, "one bit per bullet");

struct BAND_AXIS
{
	long long base;
	int shift;
	std::uint64_t starts[kBands];
	std::uint64_t ends[kBands];
};

struct BULLET_BANDS
{
	BULLET *live[BULLET_MAX];
	int count;
	BAND_AXIS x;
	BAND_AXIS y;
};

struct EXTENT
{
	long long low;
	long long high;
};

// The closed extent of one or two (low, high) pairs, whichever way round
// each lies: a strict overlap test of two pairs only passes when their
// closed extents meet.
EXTENT Extent(long long low_a, long long high_a, long long low_b, long long high_b)
{
	return {std::min(std::min(low_a, high_a), std::min(low_b, high_b)), std::max(std::max(low_a, high_a), std::max(low_b, high_b))};
}

EXTENT Extent(long long low, long long high)
{
	return {std::min(low, high), std::max(low, high)};
}

EXTENT BulletExtentX(const BULLET &bul)
{
	const long long x = bul.x;
	return Extent(x - bul.enemy_w, x + bul.enemy_w, x - bul.block_w, x + bul.block_w);
}

EXTENT BulletExtentY(const BULLET &bul)
{
	const long long y = bul.y;
	return Extent(y - bul.enemy_h, y + bul.enemy_h, y - bul.block_h, y + bul.block_h);
}

int Band(const BAND_AXIS &axis, long long c)
{
	const long long offset = c - axis.base;
	if (offset <= 0)
		return 0;
	const long long band = offset >> axis.shift;
	return band >= kBands ? kBands - 1 : static_cast<int>(band);
}

void BuildAxis(BAND_AXIS &axis, const EXTENT *extents, int count)
{
	long long low = extents[0].low;
	long long high = extents[0].high;
	for (int i = 1; i < count; ++i)
	{
		low = std::min(low, extents[i].low);
		high = std::max(high, extents[i].high);
	}
	axis.base = low;
	axis.shift = 0;
	while (((high - low) >> axis.shift) >= kBands)
		++axis.shift;

	std::uint64_t starting[kBands] = {};
	std::uint64_t ending[kBands] = {};
	for (int i = 0; i < count; ++i)
	{
		starting[Band(axis, extents[i].low)] |= std::uint64_t{1} << i;
		ending[Band(axis, extents[i].high)] |= std::uint64_t{1} << i;
	}
	std::uint64_t so_far = 0;
	for (int k = 0; k < kBands; ++k)
		axis.starts[k] = so_far |= starting[k];
	so_far = 0;
	for (int k = kBands - 1; k >= 0; --k)
		axis.ends[k] = so_far |= ending[k];
}

// Nothing in this pass frees a bullet, starts one, moves one or changes its
// damage or boxes, so the bands are made once per pass.
void BuildBands(BULLET_BANDS &bands)
{
	bands.count = 0;
	for (BULLET &bul : gBul)
		if ((bul.state & STATE_ALIVE) && bul.damage != -1)
			bands.live[bands.count++] = &bul;
	if (bands.count == 0)
		return;

	EXTENT xs[BULLET_MAX];
	EXTENT ys[BULLET_MAX];
	for (int i = 0; i < bands.count; ++i)
	{
		xs[i] = BulletExtentX(*bands.live[i]);
		ys[i] = BulletExtentY(*bands.live[i]);
	}
	BuildAxis(bands.x, xs, bands.count);
	BuildAxis(bands.y, ys, bands.count);
}

std::uint64_t Candidates(const BAND_AXIS &axis, const EXTENT &extent)
{
	return axis.starts[Band(axis, extent.high)] & axis.ends[Band(axis, extent.low)];
}

// The bullets whose boxes may touch the record's box, in slot order.
std::uint64_t BulletsNear(const BULLET_BANDS &bands, const NPCHAR &npc)
{
	if (bands.count == 0)
		return 0;
	const long long x = npc.x;
	const long long y = npc.y;
	const EXTENT xs = Extent(x - npc.hit_box.back, x + npc.hit_box.back);
	const EXTENT ys = Extent(y - npc.hit_box.top, y + npc.hit_box.bottom);
	return Candidates(bands.x, xs) & Candidates(bands.y, ys);
}

} // namespace

void HitNpCharWithBullet(NPCHAR &npc, BULLET &bul)
{
	if (BulletHurts(npc, bul))
	{
		HurtNpChar(npc, bul);
	}
	else if (BulletMeetsShield(npc, bul))
	{
		if (IsMissile(bul) || (bul.bullet_bits & BULLET_THROUGH_GUARD))
		{
			--bul.hits_left;
		}
		else
		{
			SetCaret(Midpoint(npc.x, bul.x), Midpoint(npc.y, bul.y), 2, 2);
			PlaySoundObject(31, SOUND_PLAY_ONCE);
			bul.hits_left = 0;
		}
	}
}

void HitNpCharBullet()
{
	BULLET_BANDS bands;
	BuildBands(bands);

	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;
		// Something to talk to is never shot, even when it could be.
		if ((npc.attr_bits & NPC_ATTR_SHOOTABLE) && (npc.attr_bits & NPC_ATTR_CHECKABLE))
			continue;

		// Neither shot nor a shield: no bullet does anything to it. A hit
		// changes the record's life, bits of its state and its timers,
		// never its position, box or attributes, so the bullets near it are
		// found once.
		if (npc.attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS))
			for (std::uint64_t near = BulletsNear(bands, npc); near != 0; near &= near - 1)
				HitNpCharWithBullet(npc, *bands.live[__builtin_ctzll(near)]);

		if (npc.state & NPC_STATE_KILLED)
			LoseNpChar(&npc, true);
	}
}
