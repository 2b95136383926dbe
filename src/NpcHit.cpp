#include "NpcHit.h"

void HitNpCharMap() {}
void JadgeHitNpCharBlock(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleA(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleB(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleC(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleD(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleE(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleF(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleG(NPCHAR *, int, int) {}
void JudgeHitNpCharTriangleH(NPCHAR *, int, int) {}
void JudgeHitNpCharWater(NPCHAR *, int, int) {}

// Bullets against NPCs.

#include "Bullet.h"
#include "Caret.h"
#include "MyChar.h"
#include "Sound.h"
#include "TextScr.h"

namespace
{

bool BulletHitsBox(const NPCHAR &npc, const BULLET &bul, int half_w, int half_h)
{
	return npc.x - npc.hit_box.back < bul.x + half_w && npc.x + npc.hit_box.back > bul.x - half_w &&
	       npc.y - npc.hit_box.top < bul.y + half_h && npc.y + npc.hit_box.bottom > bul.y - half_h;
}

bool IsMissile(const BULLET &bul)
{
	return (bul.bullet_code >= 13 && bul.bullet_code <= 15) || (bul.bullet_code >= 28 && bul.bullet_code <= 30);
}

int Midpoint(int a, int b)
{
	return static_cast<int>((static_cast<long long>(a) + b) / 2);
}

// The bullet takes `bul.damage` off the NPC: a death (event or killed bit)
// or a burst of sparks at most once per three frames.
void HurtNpChar(NPCHAR &npc, BULLET &bul)
{
	npc.life -= bul.damage;
	if (npc.life < 1)
	{
		npc.life = 0;
		if (npc.attr_bits & NPC_ATTR_DAMAGE_NUMBERS)
			npc.damage_shown -= bul.damage;
		if ((gMC.state & STATE_ALIVE) && (npc.attr_bits & NPC_ATTR_DEATH_EVENT))
			StartTextScript(npc.event_no);
		else
			npc.state |= NPC_STATE_KILLED;
	}
	else
	{
		if (npc.hurt_timer < 14)
		{
			const int x = Midpoint(npc.x, bul.x);
			const int y = Midpoint(npc.y, bul.y);
			SetCaret(x, y, 11, 0);
			SetCaret(x, y, 11, 0);
			SetCaret(x, y, 11, 0);
			PlaySoundObject(npc.hurt_sound, SOUND_PLAY_ONCE);
			npc.hurt_timer = 16;
		}
		if (npc.attr_bits & NPC_ATTR_DAMAGE_NUMBERS)
			npc.damage_shown -= bul.damage;
	}
	--bul.hits_left;
}

} // namespace

void HitNpCharBullet()
{
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;
		// Something to talk to is never shot, even when it could be.
		if ((npc.attr_bits & NPC_ATTR_SHOOTABLE) && (npc.attr_bits & NPC_ATTR_CHECKABLE))
			continue;

		const bool shootable = (npc.attr_bits & NPC_ATTR_SHOOTABLE) != 0;
		const bool blocks = (npc.attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0;
		for (BULLET &bul : gBul)
		{
			if (!(bul.state & STATE_ALIVE) || bul.damage == -1)
				continue;

			const bool in_block_box = BulletHitsBox(npc, bul, bul.block_w, bul.block_h);
			if ((shootable && BulletHitsBox(npc, bul, bul.enemy_w, bul.enemy_h)) || (shootable && blocks && in_block_box))
			{
				HurtNpChar(npc, bul);
			}
			else if (blocks && !shootable && in_block_box)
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

		if (npc.state & NPC_STATE_KILLED)
			LoseNpChar(&npc, true);
	}
}
