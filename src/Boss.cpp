#include "Boss.h"

#include <cstring>

#include "Bullet.h"
#include "Caret.h"
#include "Collision.h"
#include "Map.h"
#include "NpcHit.h"
#include "Sound.h"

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
		if (gBoss[i].state & STATE_ALIVE)
			PutNpCharRecord(&gBoss[i], fx, fy, SURF_NPC_STAGE_2);
}

namespace
{

constexpr int kTile = 0x2000;

// A boss part sees water tiles as walls, and the passable tiles and the
// currents do nothing to it; every other tile judges it as it does an NPC.
void JudgeBossTile(NPCHAR *part, unsigned int attribute, int tx, int ty)
{
	switch (attribute)
	{
	case ATTR_WATER_BACK:
	case ATTR_WATER:
		// The wall first; the NPC judges below add the water.
		JadgeHitNpCharBlock(part, tx, ty);
		break;
	case ATTR_NPC_BLOCK_BACK:
	case ATTR_NPC_WATER_BLOCK_BACK:
	case ATTR_WATER_SPIKES:
		return;
	default:
		break;
	}

	// The currents do nothing to it either.
	if (attribute < ATTR_CURRENT_FIRST)
		JudgeHitNpCharTile(part, attribute, tx, ty);
}

// The bullet takes its damage off `target` (part 0 for a part that passes its
// damage on); the sparks and the jitter belong to the part that was hit.
void HurtBossPart(NPCHAR &hit, NPCHAR &target, BULLET &bul)
{
	const NPC_HURT hurt = TakeNpCharDamage(target, bul.damage);
	if (hurt == NPC_HURT_DEAD)
	{
		// No drops and no flag, unlike LoseNpChar.
		PlaySoundObject(target.death_sound, SOUND_PLAY_ONCE);
		SetDestroyNpCharBySize(target, NPC_SMOKE_ON_REMOVAL);
		target.state = 0;
	}
	else if (hurt == NPC_HURT_ALIVE)
	{
		if (hit.hurt_timer < 14)
			SetHitSparks(bul.x, bul.y, target.hurt_sound);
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

		const int count = part.size_class >= 3 ? BOSS_MAP_TILES_LARGE : NPC_MAP_TILES_SMALL;

		const int tx = part.x / kTile;
		const int ty = part.y / kTile;
		part.hit_flags = 0;
		for (int i = 0; i < count; ++i)
		{
			const int x = tx + NPC_MAP_TILES[i].x;
			const int y = ty + NPC_MAP_TILES[i].y;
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

			if (BulletHurts(part, bul))
			{
				HurtBossPart(part, target, bul);
			}
			else if (BulletMeetsShield(part, bul))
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
