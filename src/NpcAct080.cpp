// NPC behaviours 080 to 099.
#include "NpcAct.h"

namespace
{

// A pickup's two pictures for each of the two amounts it is drawn for.
struct PICKUP_PICTURES
{
	int small_exp;
	RECT small[2];
	int large_exp;
	RECT large[2];
};

constexpr PICKUP_PICTURES kMissilePictures = {1, {{0, 80, 16, 96}, {16, 80, 32, 96}},
	3, {{0, 112, 16, 128}, {16, 112, 32, 128}}};
constexpr PICKUP_PICTURES kLifePictures = {2, {{32, 80, 48, 96}, {48, 80, 64, 96}},
	6, {{64, 80, 80, 96}, {80, 80, 96, 96}}};

// A dropped pickup (direction 0) lasts this many frames, blinks through its
// last ones and shows the puff it goes in for the final three.
constexpr int kBlinkAge = 500;
constexpr int kPuffAge = 547;
constexpr int kLastAge = 550;
constexpr RECT kPuffPicture = {16, 0, 32, 16};

// On the wind backgrounds pickups drift left and are lost left of this x.
constexpr int kWindEdgeX = 0xA000;
constexpr int kWindLeftmostX = -0x600;

bool WindBlows()
{
	return gBack.type == 5 || gBack.type == 6;
}

// The drift on a wind background: a random start speed, then a steady pull
// to the left; what it meets sends it back a little.
void PickupDrift(NPCHAR *npc)
{
	if (npc->action_no == 0)
	{
		npc->action_no = 1;
		npc->vy = Random(-0x20, 0x20);
		npc->vx = Random(127, 256);
	}

	npc->vx -= 8;
	if (npc->x < kWindEdgeX)
		NpcRemove(npc);
	if (npc->x < kWindLeftmostX)
		npc->x = kWindLeftmostX;

	NpcWindRebound(npc);
	NpcMove(npc);
}

// Types 86 and 87. Placed ones (any direction but 0) stand still off the
// wind, never age and keep their first picture; drops (direction 0) flash
// between their two pictures and expire. An amount without pictures keeps
// whatever picture the record has.
void ActPickup(NPCHAR *npc, const PICKUP_PICTURES &pictures)
{
	if (npc->direction == FACING_LEFT)
		NpcAnimate(npc, 2, 0, 1);

	if (WindBlows())
		PickupDrift(npc);

	if (npc->exp == pictures.small_exp)
		npc->rect = NpcFrame(pictures.small, npc->anim_frame);
	else if (npc->exp == pictures.large_exp)
		npc->rect = NpcFrame(pictures.large, npc->anim_frame);

	if (npc->direction != FACING_LEFT)
		return;

	++npc->counter1;
	if (npc->counter1 > kBlinkAge && (npc->counter1 & 2))
		npc->rect.right = 0;
	if (npc->counter1 > kPuffAge)
		npc->rect = kPuffPicture;
	if (npc->counter1 > kLastAge)
		NpcRemove(npc);
}

} // namespace

// Type 80: not built yet; it stays where it is and draws nothing.
void ActNpc080(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 81: not built yet; it stays where it is and draws nothing.
void ActNpc081(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 82: not built yet; it stays where it is and draws nothing.
void ActNpc082(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 83: not built yet; it stays where it is and draws nothing.
void ActNpc083(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 84: not built yet; it stays where it is and draws nothing.
void ActNpc084(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 85: not built yet; it stays where it is and draws nothing.
void ActNpc085(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 86: the missile pickup. The player's contact code takes it and adds
// its exp to the missiles.
void ActNpc086(NPCHAR *npc)
{
	ActPickup(npc, kMissilePictures);
}

// Type 87: the life pickup, taken the same way for its exp in life.
void ActNpc087(NPCHAR *npc)
{
	ActPickup(npc, kLifePictures);
}

// Type 88: not built yet; it stays where it is and draws nothing.
void ActNpc088(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 89: not built yet; it stays where it is and draws nothing.
void ActNpc089(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 90: not built yet; it stays where it is and draws nothing.
void ActNpc090(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 91: not built yet; it stays where it is and draws nothing.
void ActNpc091(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 92: not built yet; it stays where it is and draws nothing.
void ActNpc092(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 93: not built yet; it stays where it is and draws nothing.
void ActNpc093(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 94: not built yet; it stays where it is and draws nothing.
void ActNpc094(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 95: not built yet; it stays where it is and draws nothing.
void ActNpc095(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 96: not built yet; it stays where it is and draws nothing.
void ActNpc096(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 97: not built yet; it stays where it is and draws nothing.
void ActNpc097(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 98: not built yet; it stays where it is and draws nothing.
void ActNpc098(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}

// Type 99: not built yet; it stays where it is and draws nothing.
void ActNpc099(NPCHAR *npc)
{
	npc->rect = NPC_RECT_NONE;
}
