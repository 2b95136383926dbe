// NPC behaviours 140 to 159.
#include "NpcAct.h"

// Type 140: not built yet; it stays where it is and draws nothing.
void ActNpc140(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 141: not built yet; it stays where it is and draws nothing.
void ActNpc141(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 142: not built yet; it stays where it is and draws nothing.
void ActNpc142(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 143: not built yet; it stays where it is and draws nothing.
void ActNpc143(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 144: not built yet; it stays where it is and draws nothing.
void ActNpc144(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 145: not built yet; it stays where it is and draws nothing.
void ActNpc145(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 146: not built yet; it stays where it is and draws nothing.
void ActNpc146(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 147: not built yet; it stays where it is and draws nothing.
void ActNpc147(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 148: not built yet; it stays where it is and draws nothing.
void ActNpc148(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 149: not built yet; it stays where it is and draws nothing.
void ActNpc149(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 150: not built yet; it stays where it is and draws nothing.
void ActNpc150(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 151: not built yet; it stays where it is and draws nothing.
void ActNpc151(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 152: not built yet; it stays where it is and draws nothing.
void ActNpc152(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 153: not built yet; it stays where it is and draws nothing.
void ActNpc153(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 154: not built yet; it stays where it is and draws nothing.
void ActNpc154(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 155: not built yet; it stays where it is and draws nothing.
void ActNpc155(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 156: a spark shot, straight along its speed until it meets a wall or
// has flown 300 frames, its three pictures one a frame.
void ActNpc156(NPCHAR *npc)
{
	static const RECT frames[] = {{96, 112, 112, 128}, {112, 112, 128, 128}, {128, 112, 144, 128}};

	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcProjectileAge(npc, 300);
	NpcAnimate(npc, 0, 0, 2);
	NpcSetRect(npc, frames);
}

// Type 157: not built yet; it stays where it is and draws nothing.
void ActNpc157(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

namespace
{

// The first heading of a homing shot by the direction it is spawned with
// (0 down-left .. 3 up-left, a quarter turn apart); another direction keeps
// heading 0.
int HomingStartHeading(int direction)
{
	static const int headings[] = {160, 224, 32, 96};
	return direction >= 0 && direction < 4 ? headings[direction] : 0;
}

// One step of a heading (0..255) toward the angle `toward`, the shorter way
// round; it steps even when already there.
int TurnHeadingToward(int heading, int toward)
{
	int step;
	if (toward < heading)
		step = heading - toward < 128 ? -1 : 1;
	else
		step = toward - heading < 128 ? 1 : -1;
	return (heading + step) & 0xFF;
}

} // namespace

// Type 158: a homing shot. It flies at 2 pixels a frame along its heading
// (counter1), which turns one step a frame toward the player, and leaves a
// trail of caret 7 every third frame; its picture shows the nearest of
// eight headings.
void ActNpc158(NPCHAR *npc)
{
	static const NPC_FRAME_ROW frames = {0, 224, 16, 16, 8};

	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		npc->counter1 = HomingStartHeading(npc->direction);
		// fall through
	case 1:
	{
		const unsigned char heading = static_cast<unsigned char>(npc->counter1);
		npc->vx = GetCos(heading) * 2;
		npc->x += npc->vx;
		npc->vy = GetSin(heading) * 2;
		npc->y += npc->vy;
		const int toward = GetArktan(npc->x - gMC.x, npc->y - gMC.y);
		npc->counter1 = TurnHeadingToward(npc->counter1, toward);
		break;
	}
	}

	if (++npc->anim_wait > 2)
	{
		npc->anim_wait = 0;
		SetCaret(npc->x, npc->y, 7, 4);
	}

	npc->anim_frame = ((npc->counter1 + 16) / 32) % 8;
	npc->rect = NpcRowFrame(frames, npc->anim_frame);
}

namespace
{

// One puff of the falling wreck: up to 16 pixels each way around it, at up
// to 341 units a frame each way.
void WreckPuff(const NPCHAR *npc)
{
	NpcSmokePuff(npc->x, npc->y, 16, -341, 341, -341, 341);
}

} // namespace

// Type 159: the wreck a beaten machine leaves. It smokes, shakes for 50
// frames, then drifts left and falls faster and faster until it is far below
// (y past 0x50000), where it is removed; a puff every eighth frame.
void ActNpc159(NPCHAR *npc)
{
	switch (npc->action_no)
	{
	case 0:
		npc->action_no = 1;
		for (int i = 0; i < 8; ++i)
			WreckPuff(npc);
		// fall through
	case 1:
		if (++npc->action_wait > 50)
		{
			npc->action_no = 2;
			npc->vx = -0x100;
		}
		npc->x += (npc->action_wait / 2) % 2 != 0 ? 0x200 : -0x200;
		break;

	case 2:
		++npc->action_wait;
		npc->vy += 0x40;
		if (npc->y > 0x50000)
			NpcRemove(npc);
		break;
	}

	NpcMove(npc);
	if (npc->action_wait % 8 == 1)
		WreckPuff(npc);
	npc->rect = RECT{144, 128, 192, 200};
}
