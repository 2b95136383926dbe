// NPC behaviours 100 to 119.
#include "NpcAct.h"

// Type 100: not built yet; it stays where it is and draws nothing.
void ActNpc100(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 101: not built yet; it stays where it is and draws nothing.
void ActNpc101(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 102: not built yet; it stays where it is and draws nothing.
void ActNpc102(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 103: not built yet; it stays where it is and draws nothing.
void ActNpc103(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

namespace
{

// What the jumping enemies 104 and 110 do differently: their jump, its
// sound, and their pictures (the right row is the left one moved down).
struct JUMPER
{
	int jump_vy;
	int jump_vx;
	int jump_sound;
	bool silent_while_hidden; // no jump sound while the player is hidden
	NPC_FRAME_ROW left;
	int right_dy;
};

// The jumpers' near window: within 0x14000 each way horizontally and 0x8000
// vertically, bounds included.
bool JumperNearPlayer(const NPCHAR *npc)
{
	return npc->x - 0x14000 <= gMC.x && gMC.x <= npc->x + 0x14000 && npc->y - 0x8000 <= gMC.y && gMC.y <= npc->y + 0x8000;
}

void JumperJump(NPCHAR *npc, const JUMPER &kind)
{
	NpcFacePlayerTiesLeft(npc);
	npc->action_no = 10;
	npc->anim_frame = 2;
	npc->vy = kind.jump_vy;
	npc->vx = NpcTowardFacing(npc, kind.jump_vx);
	if (!kind.silent_while_hidden || !(gMC.state & MY_STATE_HIDDEN))
		PlaySoundObject(kind.jump_sound, SOUND_PLAY_ONCE);
}

// A jumper that rests, croaks and jumps at a player close by (or at once
// when hurt); spawned with FACING_TOWARD_PLAYER it drops in from above,
// through the map for its first 40 frames.
void ActJumper(NPCHAR *npc, const JUMPER &kind)
{
	bool jump_test = true;
	switch (npc->action_no)
	{
	case 0:
		npc->vx = 0;
		npc->vy = 0;
		NpcToState(npc, 1);
		if (npc->direction == FACING_TOWARD_PLAYER)
		{
			npc->direction = Random(0, 1) != 0 ? FACING_LEFT : FACING_RIGHT;
			npc->anim_frame = 2;
			npc->action_no = 3;
			npc->attr_bits |= NPC_ATTR_NO_MAP;
			jump_test = false;
			break;
		}
		npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		// fall through
	case 1: // resting
		++npc->action_wait;
		if (Random(0, 50) == 1)
		{
			NpcToState(npc, 2);
			NpcSetFrame(npc, 0);
			jump_test = false;
		}
		break;

	case 2: // croaking
		++npc->action_wait;
		NpcAnimate(npc, 2, 0, 1);
		if (npc->action_wait > 18)
			npc->action_no = 1;
		break;

	case 3: // dropped in
		if (++npc->action_wait > 40)
			npc->attr_bits &= ~NPC_ATTR_NO_MAP;
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 0);
		}
		break;

	case 10:
		npc->action_no = 11;
		// fall through
	case 11: // in the air
		if (npc->vx < 0 && (npc->hit_flags & HIT_WALL_LEFT))
		{
			npc->direction = FACING_RIGHT;
			npc->vx = -npc->vx;
		}
		if (npc->vx > 0 && (npc->hit_flags & HIT_WALL_RIGHT))
		{
			npc->direction = FACING_LEFT;
			npc->vx = -npc->vx;
		}
		if (NpcOnFloor(npc))
		{
			npc->anim_frame = 0;
			NpcToState(npc, 0);
		}
		break;
	}

	if (jump_test && npc->action_no < 10 && npc->action_no != 3 && npc->action_wait > 10)
	{
		bool jump = false;
		if (JumperNearPlayer(npc))
			jump = Random(0, 50) == 2;
		if (npc->hurt_timer != 0 || jump)
			JumperJump(npc, kind);
	}

	NpcFall(npc, 0x80, 0x5FF);
	NpcMove(npc);
	NpcSetRectRows(npc, kind.left, 0, kind.right_dy);
}

} // namespace

// Type 104: a jumping enemy.
void ActNpc104(NPCHAR *npc)
{
	static const JUMPER kJumper = {-0x5FF, 0x200, 30, true, {0, 112, 32, 32, 3}, 32};
	ActJumper(npc, kJumper);
}

// Type 105: not built yet; it stays where it is and draws nothing.
void ActNpc105(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 106: not built yet; it stays where it is and draws nothing.
void ActNpc106(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 107: not built yet; it stays where it is and draws nothing.
void ActNpc107(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 108: a shot that flies straight on until it meets a tile or ages.
void ActNpc108(NPCHAR *npc)
{
	static const NPC_FRAME_ROW kFrames = {96, 48, 16, 16, 3};
	NpcProjectileHit(npc);
	NpcMove(npc);
	NpcAnimate(npc, 1, 0, 2);
	NpcProjectileAge(npc, 300);
	npc->rect = NpcRowFrame(kFrames, npc->anim_frame);
}

// Type 109: not built yet; it stays where it is and draws nothing.
void ActNpc109(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 110: the small jumping enemy, a lighter and always audible 104.
void ActNpc110(NPCHAR *npc)
{
	static const JUMPER kJumper = {-0x2FF, 0x100, 6, false, {96, 128, 16, 16, 3}, 16};
	ActJumper(npc, kJumper);
}

// Type 111: not built yet; it stays where it is and draws nothing.
void ActNpc111(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 112: not built yet; it stays where it is and draws nothing.
void ActNpc112(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 113: not built yet; it stays where it is and draws nothing.
void ActNpc113(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 114: not built yet; it stays where it is and draws nothing.
void ActNpc114(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 115: not built yet; it stays where it is and draws nothing.
void ActNpc115(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 116: not built yet; it stays where it is and draws nothing.
void ActNpc116(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 117: not built yet; it stays where it is and draws nothing.
void ActNpc117(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 118: not built yet; it stays where it is and draws nothing.
void ActNpc118(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 119: not built yet; it stays where it is and draws nothing.
void ActNpc119(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
