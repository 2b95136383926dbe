#include "NpcHit.h"

#include "Back.h"
#include "Collision.h"
#include "Map.h"
#include "SlopeLine.h"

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

} // namespace

void HitNpCharBullet()
{
	// Nothing in this pass frees a bullet, starts one or changes its damage,
	// so the bullets that can hit are gathered once, in slot order.
	BULLET *live[BULLET_MAX];
	int live_count = 0;
	for (BULLET &bul : gBul)
		if ((bul.state & STATE_ALIVE) && bul.damage != -1)
			live[live_count++] = &bul;

	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;
		// Something to talk to is never shot, even when it could be.
		if ((npc.attr_bits & NPC_ATTR_SHOOTABLE) && (npc.attr_bits & NPC_ATTR_CHECKABLE))
			continue;

		// Neither shot nor a shield: no bullet does anything to it.
		if (npc.attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_BLOCK_SHOTS))
		{
			for (int i = 0; i < live_count; ++i)
			{
				BULLET &bul = *live[i];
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
		}

		if (npc.state & NPC_STATE_KILLED)
			LoseNpChar(&npc, true);
	}
}
