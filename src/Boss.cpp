#include "Boss.h"

#include <cstring>

#include "Bullet.h"
#include "Caret.h"
#include "Collision.h"
#include "Map.h"
#include "MyChar.h"
#include "NpcHit.h"
#include "Sound.h"
#include "TextScr.h"
#include "ValueView.h"

NPCHAR gBoss[BOSS_MAX];

namespace
{

// No boss on this stage.
void ActBossChar_0()
{
}

} // namespace

const BOSSFUNCTION gpBossFuncTbl[BOSS_KIND_COUNT] = {
	ActBossChar_0,
	ActBossChar_Burrower,
	ActBossChar_Frog,
	ActBossChar_Roller,
	ActBossChar_Reactor,
	ActBossChar_Swimmer,
	ActBossChar_Twin,
	ActBossChar_Husk,
	ActBossChar_Press,
	ActBossChar_Warden,
};

void InitBossChar(int boss)
{
	memset(gBoss, 0, sizeof(gBoss));
	gBoss[0].state = STATE_ALIVE;
	gBoss[0].npc_code = boss;
}

void SetBossCharActNo(int n)
{
	gBoss[0].action_no = n;
}

void ActBossChar()
{
	if (!(gBoss[0].state & STATE_ALIVE))
		return;

	const int boss = gBoss[0].npc_code;
	if (boss >= 0 && boss < BOSS_KIND_COUNT)
		gpBossFuncTbl[boss]();

	for (NPCHAR &part : gBoss)
		if (part.hurt_timer != 0)
			--part.hurt_timer;
}

void PutBossChar(int fx, int fy)
{
	for (int i = BOSS_MAX - 1; i >= 0; --i)
	{
		NPCHAR &part = gBoss[i];
		if (!(part.state & STATE_ALIVE))
			continue;

		// A hurt part jitters a pixel sideways; its damage shows once it stops.
		int shake = 0;
		if (part.hurt_timer != 0)
		{
			shake = (part.hurt_timer & 0x02) ? 1 : -1;
		}
		else if ((part.attr_bits & NPC_ATTR_DAMAGE_NUMBERS) && part.damage_shown != 0)
		{
			SetValueView(&part.x, &part.y, part.damage_shown);
			part.damage_shown = 0;
		}

		const int side = part.direction == FACING_LEFT ? part.view_box.front : part.view_box.back;
		PutBitmap3(&grcGame, (part.x - side) / 0x200 - fx / 0x200 + shake, (part.y - part.view_box.top) / 0x200 - fy / 0x200,
			&part.rect, SURF_NPC_STAGE_2);
	}
}

namespace
{

constexpr int kTile = 0x2000;

struct TileOffset
{
	int x;
	int y;
};

constexpr TileOffset kSmallTiles[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
constexpr TileOffset kLargeTiles[16] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2},
	{-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {0, -1}, {1, -1}, {2, -1}};

typedef void (*SLOPE_JUDGE)(NPCHAR *npc, int tx, int ty);
constexpr SLOPE_JUDGE kSlopeJudges[8] = {JudgeHitNpCharTriangleA, JudgeHitNpCharTriangleB, JudgeHitNpCharTriangleC,
	JudgeHitNpCharTriangleD, JudgeHitNpCharTriangleE, JudgeHitNpCharTriangleF, JudgeHitNpCharTriangleG,
	JudgeHitNpCharTriangleH};

// A boss part sees water tiles as walls; currents and the other passable
// attributes do nothing to it.
void JudgeBossTile(NPCHAR *part, unsigned int attribute, int tx, int ty)
{
	switch (attribute)
	{
	case ATTR_WATER_BACK:
	case ATTR_WATER:
	case ATTR_WATER_WALL:
	case ATTR_WATER_NPC_WALL:
		JadgeHitNpCharBlock(part, tx, ty);
		JudgeHitNpCharWater(part, tx, ty);
		return;
	case ATTR_ACTOR_BLOCK_BACK:
	case ATTR_WALL:
	case ATTR_BREAKABLE:
		JadgeHitNpCharBlock(part, tx, ty);
		return;
	case ATTR_NPC_WALL:
		if (!(part->attr_bits & NPC_ATTR_PASS_44))
			JadgeHitNpCharBlock(part, tx, ty);
		return;
	default:
		break;
	}

	if (attribute >= ATTR_SLOPE_FIRST && attribute <= ATTR_SLOPE_LAST)
	{
		kSlopeJudges[attribute - ATTR_SLOPE_FIRST](part, tx, ty);
	}
	else if (attribute >= ATTR_WATER_SLOPE_FIRST && attribute <= ATTR_WATER_SLOPE_LAST)
	{
		kSlopeJudges[attribute - ATTR_WATER_SLOPE_FIRST](part, tx, ty);
		JudgeHitNpCharWater(part, tx, ty);
	}
}

bool BulletHitsBox(const NPCHAR &part, const BULLET &bul, int half_w, int half_h)
{
	return part.x - part.hit_box.back < bul.x + half_w && part.x + part.hit_box.back > bul.x - half_w &&
	       part.y - part.hit_box.top < bul.y + half_h && part.y + part.hit_box.bottom > bul.y - half_h;
}

bool IsMissile(const BULLET &bul)
{
	return (bul.bullet_code >= 13 && bul.bullet_code <= 15) || (bul.bullet_code >= 28 && bul.bullet_code <= 30);
}

// The bullet takes its damage off `target` (part 0 for a part that passes its
// damage on); the sparks and the jitter belong to the part that was hit.
void HurtBossPart(NPCHAR &hit, NPCHAR &target, BULLET &bul)
{
	target.life -= bul.damage;
	if (target.life < 1)
	{
		target.life = 0;
		if ((gMC.state & STATE_ALIVE) && (target.attr_bits & NPC_ATTR_DEATH_EVENT))
		{
			StartTextScript(target.event_no);
		}
		else
		{
			PlaySoundObject(target.death_sound, SOUND_PLAY_ONCE);
			switch (target.size_class)
			{
			case 1:
				SetDestroyNpChar(target.x, target.y, target.view_box.back, 4);
				break;
			case 2:
				SetDestroyNpChar(target.x, target.y, target.view_box.back, 8);
				break;
			case 3:
				SetDestroyNpChar(target.x, target.y, target.view_box.back, 16);
				break;
			default:
				break;
			}
			target.state = 0;
		}
	}
	else
	{
		if (hit.hurt_timer < 14)
		{
			SetCaret(bul.x, bul.y, 11, 0);
			SetCaret(bul.x, bul.y, 11, 0);
			SetCaret(bul.x, bul.y, 11, 0);
			PlaySoundObject(target.hurt_sound, SOUND_PLAY_ONCE);
		}
		hit.hurt_timer = 8;
		target.damage_shown -= bul.damage;
		target.hurt_timer = 8;
	}

	if (--bul.hits_left < 1)
		bul.state = 0;
}

} // namespace

void HitBossMap()
{
	for (NPCHAR &part : gBoss)
	{
		if (!(part.state & STATE_ALIVE) || (part.attr_bits & NPC_ATTR_NO_MAP))
			continue;

		const TileOffset *tiles = kSmallTiles;
		int count = 4;
		if (part.size_class >= 3)
		{
			tiles = kLargeTiles;
			count = 16;
		}

		const int tx = part.x / kTile;
		const int ty = part.y / kTile;
		part.hit_flags = 0;
		for (int i = 0; i < count; ++i)
		{
			const int x = tx + tiles[i].x;
			const int y = ty + tiles[i].y;
			JudgeBossTile(&part, GetAttribute(x, y), x, y);
		}
	}
}

void HitBossBullet()
{
	for (NPCHAR &part : gBoss)
	{
		if (!(part.state & STATE_ALIVE))
			continue;

		NPCHAR &target = (part.state & NPC_STATE_PASS_DAMAGE) ? gBoss[0] : part;
		for (BULLET &bul : gBul)
		{
			if (!(bul.state & STATE_ALIVE) || bul.damage == -1)
				continue;

			const bool shootable = (part.attr_bits & NPC_ATTR_SHOOTABLE) != 0;
			const bool blocks = (part.attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0;
			const bool in_block_box = BulletHitsBox(part, bul, bul.block_w, bul.block_h);
			if ((shootable && BulletHitsBox(part, bul, bul.enemy_w, bul.enemy_h)) || (shootable && blocks && in_block_box))
			{
				HurtBossPart(part, target, bul);
			}
			else if (blocks && !shootable && in_block_box)
			{
				if (IsMissile(bul))
				{
					--bul.hits_left;
				}
				else if (!(bul.bullet_bits & BULLET_THROUGH_GUARD))
				{
					SetCaret(bul.x, bul.y, 2, 2);
					PlaySoundObject(31, SOUND_PLAY_ONCE);
					bul.state = 0;
				}
			}
		}
	}
}
