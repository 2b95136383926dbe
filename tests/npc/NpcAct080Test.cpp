// NPC behaviours 080 to 099: the missile and life pickups (types 86 and 87),
// their pictures by amount and direction, the drift on the wind backgrounds,
// the expiry of a drop with its blink, the player taking them through the
// contact code, their rows of the built NPC table, and their rows of the
// sweep of every built type; then the other types of the range, from the
// striker to the fans.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Back.h"
#include "Caret.h"
#include "Headless.h"
#include "Triangle.h"
#include "MycHit.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{


// A picture no pickup has: a record that keeps it was not given a new one.
constexpr RECT kKept = {1, 2, 3, 4};
constexpr RECT kNone = {0, 0, 0, 0};
constexpr RECT kPuff = {16, 0, 32, 16};

class NpcAct080Test : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		gBack.type = 0;
	}
	void TearDown() override
	{
		gBack.type = 0;
		NpcTest::TearDown();
	}

	NPCHAR *Make(int type, int exp, int direction, int x = X0, int y = Y0)
	{
		NPCHAR *npc = Place(170, type, x, y);
		npc->exp = exp;
		npc->direction = direction;
		npc->rect = kKept;
		return npc;
	}

	static void Run(NPCHAR *npc)
	{
		gpNpcFuncTbl[npc->npc_code](npc);
	}

	// The frame (from 1) on which the NPC, meeting `flags` every frame, is
	// removed; 0 when it is still there after `limit` frames.
	static int FramesUntilGone(NPCHAR *npc, unsigned int flags, int limit)
	{
		for (int frame = 1; frame <= limit; ++frame)
		{
			npc->hit_flags = flags;
			Run(npc);
			if (npc->state == 0)
				return frame;
		}
		return 0;
	}
};

// Test names from the cases' own names.
template <typename Case>
std::string ByName(const testing::TestParamInfo<Case> &info)
{
	std::string name;
	for (const char *p = info.param.name; *p != '\0'; ++p)
		name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
	return name;
}

// --- the picture by amount and direction ---------------------------------------

struct PictureCase
{
	const char *name;
	int type, exp, direction;
	int frames;
	int anim_frame; // before the first frame
	RECT expected;
};

std::ostream &operator<<(std::ostream &out, const PictureCase &c)
{
	return out << c.name;
}

// Facing left (a drop) a pickup changes picture every 3 frames between its
// two; any other direction keeps the first. Missiles are drawn for the
// amounts 1 and 3, life for 2 and 6; any other amount keeps the picture the
// record had. A frame outside the two draws nothing.
const PictureCase kPictureCases[] = {
	{"86 worth 1 first picture", 86, 1, FACING_LEFT, 1, 0, {0, 80, 16, 96}},
	{"86 worth 1 lit on its 3rd frame", 86, 1, FACING_LEFT, 3, 0, {16, 80, 32, 96}},
	{"86 worth 1 still lit on its 5th frame", 86, 1, FACING_LEFT, 5, 0, {16, 80, 32, 96}},
	{"86 worth 1 back on its 6th frame", 86, 1, FACING_LEFT, 6, 0, {0, 80, 16, 96}},
	{"86 worth 3 first picture", 86, 3, FACING_LEFT, 2, 0, {0, 112, 16, 128}},
	{"86 worth 3 lit", 86, 3, FACING_LEFT, 3, 0, {16, 112, 32, 128}},
	{"86 worth 3 facing right stays on its first", 86, 3, FACING_RIGHT, 6, 0, {0, 112, 16, 128}},
	{"86 worth 1 facing up stays on its first", 86, 1, FACING_UP, 6, 0, {0, 80, 16, 96}},
	{"86 worth 1 facing down stays on its first", 86, 1, FACING_DOWN, 3, 0, {0, 80, 16, 96}},
	{"86 worth 2 keeps its picture", 86, 2, FACING_LEFT, 3, 0, kKept},
	{"86 worth 6 keeps its picture", 86, 6, FACING_RIGHT, 3, 0, kKept},
	{"86 worth 0 keeps its picture", 86, 0, FACING_LEFT, 1, 0, kKept},
	{"87 worth 2 first picture", 87, 2, FACING_LEFT, 1, 0, {32, 80, 48, 96}},
	{"87 worth 2 lit", 87, 2, FACING_LEFT, 3, 0, {48, 80, 64, 96}},
	{"87 worth 6 first picture", 87, 6, FACING_LEFT, 2, 0, {64, 80, 80, 96}},
	{"87 worth 6 lit", 87, 6, FACING_LEFT, 4, 0, {80, 80, 96, 96}},
	{"87 worth 6 facing right stays on its first", 87, 6, FACING_RIGHT, 6, 0, {64, 80, 80, 96}},
	{"87 worth 6 with the script direction 4", 87, 6, 4, 6, 0, {64, 80, 80, 96}},
	{"87 worth 1 keeps its picture", 87, 1, FACING_LEFT, 3, 0, kKept},
	{"87 worth 3 keeps its picture", 87, 3, FACING_RIGHT, 3, 0, kKept},
	{"86 facing left wraps a frame past its two", 86, 1, FACING_LEFT, 1, 7, {0, 80, 16, 96}},
	{"86 facing right with a frame past its two draws nothing", 86, 1, FACING_RIGHT, 1, 7, kNone},
	{"87 with a frame below its two draws nothing", 87, 2, FACING_DOWN, 1, -1, kNone},
};

class PickupPicture : public NpcAct080Test, public testing::WithParamInterface<PictureCase>
{
};

// Off the wind a pickup never moves and draws no random number.
TEST_P(PickupPicture, ChosenByAmountAndDirection)
{
	const PictureCase &c = GetParam();
	NPCHAR *npc = Make(c.type, c.exp, c.direction);
	npc->anim_frame = c.anim_frame;
	msvc_srand(5);
	for (int frame = 0; frame < c.frames; ++frame)
		Run(npc);
	EXPECT_TRUE(SameRect(npc->rect, c.expected)) << RectText(npc->rect);
	EXPECT_EQ(npc->x, X0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	const int next = Random(0, 1000000);
	msvc_srand(5);
	EXPECT_EQ(next, Random(0, 1000000)) << "no draw";
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupPicture, testing::ValuesIn(kPictureCases), ByName<PictureCase>);

// --- the wind --------------------------------------------------------------

// Only the backgrounds of kinds 5 and 6 blow: there the first frame draws
// vy, then vx, and the pull of 8 a frame to the left starts at once, in
// every direction; on every other kind a pickup stays where it is.
TEST_F(NpcAct080Test, OnlyTheWindBackgroundsMoveAPickup)
{
	for (int type : {86, 87})
	{
		for (int background = 0; background <= 7; ++background)
		{
			for (int direction : {FACING_LEFT, FACING_RIGHT})
			{
				SCOPED_TRACE(testing::Message()
					<< "type " << type << " background " << background << " direction " << direction);
				const bool wind = background == 5 || background == 6;
				gBack.type = background;
				msvc_srand(44);
				const int vy = Random(-0x20, 0x20);
				const int vx = Random(127, 256);
				msvc_srand(44);
				NPCHAR *npc = Make(type, type == 86 ? 1 : 2, direction);
				Run(npc);
				EXPECT_EQ(npc->action_no, wind ? 1 : 0);
				EXPECT_EQ(npc->vx, wind ? vx - 8 : 0);
				EXPECT_EQ(npc->vy, wind ? vy : 0);
				EXPECT_EQ(npc->x, wind ? X0 + vx - 8 : X0);
				EXPECT_EQ(npc->y, wind ? Y0 + vy : Y0);
				Run(npc);
				EXPECT_EQ(npc->vx, wind ? vx - 16 : 0) << "the second frame draws nothing new";
				EXPECT_EQ(npc->y, wind ? Y0 + 2 * vy : Y0) << "no gravity";
			}
		}
	}
}

// In the wind a wall on the left sends it right at 0x100, a ceiling down at
// 0x40 and a floor up at 0x40; a wall on the right changes nothing.
TEST_F(NpcAct080Test, WindPickupIsSentBackByWhatItMeets)
{
	struct Speed
	{
		int vx, vy;
	};
	const struct
	{
		const char *name;
		unsigned int flags;
		Speed before, after; // after the pull of 8 to the left
	} cases[] = {
		{"nothing", 0, {0x80, 0x10}, {0x78, 0x10}},
		{"wall on the left", HIT_WALL_LEFT, {-0x80, 0x10}, {0x100, 0x10}},
		{"wall on the right", HIT_WALL_RIGHT, {0x80, 0x10}, {0x78, 0x10}},
		{"ceiling", HIT_CEILING, {0x80, -0x20}, {0x78, 0x40}},
		{"floor", HIT_FLOOR, {0x80, 0x20}, {0x78, -0x40}},
		{"ceiling and floor", HIT_CEILING | HIT_FLOOR, {0x80, 0x20}, {0x78, -0x40}},
		{"water", HIT_WATER, {0x80, 0x10}, {0x78, 0x10}}};
	gBack.type = 6;
	for (const auto &c : cases)
	{
		for (int type : {86, 87})
		{
			SCOPED_TRACE(testing::Message() << c.name << ", type " << type);
			NPCHAR *npc = Make(type, type == 86 ? 3 : 6, FACING_LEFT);
			npc->action_no = 1;
			npc->vx = c.before.vx;
			npc->vy = c.before.vy;
			npc->hit_flags = c.flags;
			Run(npc);
			EXPECT_EQ(npc->vx, c.after.vx);
			EXPECT_EQ(npc->vy, c.after.vy);
			EXPECT_EQ(npc->x, X0 + c.after.vx);
			EXPECT_EQ(npc->y, Y0 + c.after.vy);
		}
	}
}

// In the wind a pickup goes on the first frame that starts left of 0xA000,
// inside walls or not, whatever its direction; off the wind there is no edge.
TEST_F(NpcAct080Test, WindPickupIsLostAtTheStagesLeftEdge)
{
	struct Case
	{
		int background;
		int direction;
		int x, vx;
		unsigned int flags;
		int removed_on_frame; // 0: still there after 20 frames
	};
	const Case cases[] = {
		{5, FACING_LEFT, 0xA000 - 1, 0, 0, 1},
		{6, FACING_RIGHT, 0xA000 - 1, 0, 0xFFFF, 1}, // inside walls
		{5, FACING_RIGHT, 0xA000, 0, 0, 2},
		{5, FACING_LEFT, 0xA000, 0x10, 0, 5}, // +8, 0, -8 bring it back to 0xA000, then -0x10 past it
		{0, FACING_RIGHT, 0xA000 - 1, 0, 0, 0},
		{4, FACING_RIGHT, 0, -0x100, 0, 0},
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "background " << c.background << " x " << c.x << " vx " << c.vx);
		gBack.type = c.background;
		NPCHAR *npc = Make(87, 2, c.direction, c.x);
		npc->action_no = 1;
		npc->vx = c.vx;
		EXPECT_EQ(FramesUntilGone(npc, c.flags, 20), c.removed_on_frame);
	}

	// Far past the edge it is held at -0x600 before its last move.
	gBack.type = 5;
	NPCHAR *npc = Make(86, 1, FACING_RIGHT, -0x3000);
	npc->action_no = 1;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(npc->x, -0x600 - 8);
}

// --- the expiry --------------------------------------------------------------

enum class Seen
{
	Shown,  // its own picture
	Hidden, // its own picture with the right edge at 0
	Puff,   // the puff it goes in
	Gone    // removed
};

// A drop counts its age from 1 on its first frame. Above 500 it is hidden on
// the ages whose bit of value 2 is set, from 548 it shows the puff, and at
// 551 it is gone.
TEST_F(NpcAct080Test, ADropBlinksAndExpires)
{
	struct Age
	{
		int age;
		Seen seen;
	};
	const Age ages[] = {
		{1, Seen::Shown}, {2, Seen::Shown}, {3, Seen::Shown}, {499, Seen::Shown}, {500, Seen::Shown},
		{501, Seen::Shown}, {502, Seen::Hidden}, {503, Seen::Hidden}, {504, Seen::Shown}, {505, Seen::Shown},
		{506, Seen::Hidden}, {545, Seen::Shown}, {546, Seen::Hidden}, {547, Seen::Hidden}, {548, Seen::Puff},
		{549, Seen::Puff}, {550, Seen::Puff}, {551, Seen::Gone}};
	const struct
	{
		int type, exp;
		RECT first, lit;
	} pickups[] = {
		{86, 1, {0, 80, 16, 96}, {16, 80, 32, 96}},
		{86, 3, {0, 112, 16, 128}, {16, 112, 32, 128}},
		{87, 2, {32, 80, 48, 96}, {48, 80, 64, 96}},
		{87, 6, {64, 80, 80, 96}, {80, 80, 96, 96}},
	};
	for (const auto &p : pickups)
	{
		SCOPED_TRACE(testing::Message() << "type " << p.type << " worth " << p.exp);
		NPCHAR *npc = Make(p.type, p.exp, FACING_LEFT);
		int age = 0;
		for (const Age &a : ages)
		{
			while (age < a.age)
			{
				Run(npc);
				++age;
			}
			SCOPED_TRACE(testing::Message() << "age " << a.age << " rect " << RectText(npc->rect));
			// Ages 1 and 2 show the first picture, 3 to 5 the lit one, and so on.
			const RECT own = ((a.age / 3) % 2 == 0) ? p.first : p.lit;
			RECT hidden = own;
			hidden.right = 0;
			switch (a.seen)
			{
			case Seen::Shown:
				EXPECT_TRUE(npc->state & STATE_ALIVE);
				EXPECT_TRUE(SameRect(npc->rect, own));
				break;
			case Seen::Hidden:
				EXPECT_TRUE(npc->state & STATE_ALIVE);
				EXPECT_TRUE(SameRect(npc->rect, hidden));
				break;
			case Seen::Puff:
				EXPECT_TRUE(npc->state & STATE_ALIVE);
				EXPECT_TRUE(SameRect(npc->rect, kPuff));
				break;
			case Seen::Gone:
				EXPECT_EQ(npc->state, 0);
				break;
			}
			EXPECT_EQ(npc->counter1, a.age);
		}
	}
}

// An amount without pictures still blinks out and goes at the same age.
TEST_F(NpcAct080Test, ADropOfAnotherAmountStillExpires)
{
	NPCHAR *npc = Make(87, 4, FACING_LEFT);
	npc->counter1 = 501;
	Run(npc);
	EXPECT_TRUE(SameRect(npc->rect, RECT{1, 2, 0, 4})) << RectText(npc->rect);
	npc->counter1 = 547;
	Run(npc);
	EXPECT_TRUE(SameRect(npc->rect, kPuff));
	npc->counter1 = 550;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
}

// Any direction but 0 (a placed pickup, or one left by a hidden item) never
// counts its age, never blinks and never goes, on the wind too.
TEST_F(NpcAct080Test, APlacedPickupNeverExpires)
{
	const int kPlacedDirections[] = {FACING_UP, FACING_RIGHT, FACING_DOWN, 4, 5, 9, -1};
	for (int background : {0, 5})
	{
		for (int direction : kPlacedDirections)
		{
			SCOPED_TRACE(testing::Message() << "background " << background << " direction " << direction);
			gBack.type = background;
			NPCHAR *npc = Make(86, 3, direction, 0x4000000);
			for (int frame = 1; frame <= 700; ++frame)
			{
				Run(npc);
				ASSERT_TRUE(npc->state & STATE_ALIVE) << "frame " << frame;
				ASSERT_TRUE(SameRect(npc->rect, RECT{0, 112, 16, 128})) << "frame " << frame;
			}
			EXPECT_EQ(npc->counter1, 0);
		}
	}
}

// --- taken by the player -------------------------------------------------------

struct TakeCase
{
	const char *name;
	int type, amount;
	int frames; // the pickup's behaviour runs this long before the touch
	int before; // the missiles (type 86) or the life (type 87) before it
	int after;
	bool taken;
};

std::ostream &operator<<(std::ostream &out, const TakeCase &c)
{
	return out << c.name;
}

// The player has 10 at most of each: the missile weapon holds up to 10.
const TakeCase kTakeCases[] = {
	{"missiles worth 1 fresh", 86, 1, 1, 2, 3, true},
	{"missiles worth 3 while hidden by the blink", 86, 3, 502, 2, 5, true},
	{"missiles worth 3 fill up to the weapons most", 86, 3, 10, 9, 10, true},
	{"missiles worth 3 at their last puff", 86, 3, 550, 2, 5, true},
	{"missiles gone after 550 frames", 86, 3, 551, 2, 2, false},
	{"life worth 2 fresh", 87, 2, 1, 3, 5, true},
	{"life worth 6 while hidden by the blink", 87, 6, 503, 3, 9, true},
	{"life worth 6 up to the most life", 87, 6, 10, 8, 10, true},
	{"life gone after 550 frames", 87, 6, 551, 3, 3, false},
};

class PickupTaken : public NpcAct080Test, public testing::WithParamInterface<TakeCase>
{
protected:
	void SetUp() override
	{
		NpcAct080Test::SetUp();
		// The pickups with the values of the built table, boxes and all.
		ReleaseNpcTable();
		ASSERT_TRUE(LoadNpcTable((headless::DataDirectory() + "/npc.tbl").c_str()));
	}
};

// A drop spawned by the engine's own drop code, left to its behaviour, then
// touched by the player through the contact code: it gives its amount and is
// gone, until it has expired.
TEST_P(PickupTaken, GivesItsAmountThroughTheContactCode)
{
	const TakeCase &c = GetParam();
	gArmsData[0] = {5, 1, 0, 10, c.type == 86 ? c.before : 0};
	gMC.state = STATE_ALIVE;
	gMC.life = c.type == 87 ? c.before : 1;
	gMC.max_life = 10;

	ASSERT_TRUE(c.type == 86 ? SetBulletObject(X0, Y0, c.amount) : SetLifeObject(X0, Y0, c.amount));
	NPCHAR *npc = &gNPC[NPC_DEBRIS_FIRST_SLOT];
	ASSERT_EQ(npc->npc_code, c.type);
	ASSERT_EQ(npc->exp, c.amount);
	ASSERT_EQ(npc->direction, FACING_LEFT);
	for (int frame = 0; frame < c.frames; ++frame)
		Run(npc);

	gMC.x = X0 + 0x800;
	gMC.y = Y0 - 0x800;
	HitMyCharNpChar();
	EXPECT_EQ(c.type == 86 ? gArmsData[0].ammo : gMC.life, c.after);
	EXPECT_EQ(npc->state, 0) << "taken or expired, it is gone";
	EXPECT_EQ(c.type == 86 ? gMC.life : gArmsData[0].ammo, c.type == 86 ? 1 : 0) << "the other stays";
	if (!c.taken)
	{
		EXPECT_EQ(c.before, c.after);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupTaken, testing::ValuesIn(kTakeCases), ByName<TakeCase>);

// The built table's rows: the amounts that have pictures (a pickup a hidden
// item leaves takes the table's amount), the shared sheet, not shootable,
// and meeting the map, which the drift on the wind needs.
TEST_F(NpcAct080Test, TheBuiltTableRowsFitThePickups)
{
	ReleaseNpcTable();
	ASSERT_TRUE(LoadNpcTable((headless::DataDirectory() + "/npc.tbl").c_str()));
	const struct
	{
		int type;
		long long small_exp, large_exp;
	} rows[] = {{86, 1, 3}, {87, 2, 6}};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "type " << r.type);
		const NPC_TABLE_ENTRY &e = gNpcTable[r.type];
		EXPECT_TRUE(e.exp == r.small_exp || e.exp == r.large_exp) << e.exp;
		EXPECT_EQ(e.surface, SURF_NPC_SHARED);
		EXPECT_EQ(e.attr_bits & (NPC_ATTR_SHOOTABLE | NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS), 0);
		EXPECT_EQ(e.contact_damage, 0);
		for (int side = 0; side < 4; ++side)
		{
			EXPECT_GT(e.hit_box[side], 0);
			EXPECT_LE(e.hit_box[side], e.view_box[side]);
			EXPECT_EQ(e.view_box[side], 8) << "a 16 x 16 picture about its position";
		}
	}
}

// --- types 80 to 85 and 88 to 99 -------------------------------------------------

using NpcAct080Moves = NpcBehaviourTest;

// Type 80 wakes for a player within 0x10000 either side, 0x6000 above and
// 0x4000 below (bounds excluded), and faces him every frame while it waits,
// near or not.
TEST_F(NpcAct080Moves, Type80WakesInsideItsWindowAndAlwaysFacesThePlayer)
{
	const struct
	{
		int dx, dy;
		bool wakes;
		int facing;
	} cases[] = {{0xFFFF, 0, true, FACING_RIGHT}, {0x10000, 0, false, FACING_RIGHT}, {-0xFFFF, 0, true, FACING_LEFT},
		{-0x10000, 0, false, FACING_LEFT}, {0, -0x5FFF, true, FACING_RIGHT}, {0, -0x6000, false, FACING_RIGHT},
		{0, 0x3FFF, true, FACING_RIGHT}, {0, 0x4000, false, FACING_RIGHT}, {-0x40000, 0, false, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
		NPCHAR *npc = Make(80, c.facing == FACING_LEFT ? FACING_RIGHT : FACING_LEFT);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 2 : 1);
		EXPECT_EQ(npc->direction, c.facing);
		EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
		EXPECT_EQ(npc->hit_box.front, 0x800);
		EXPECT_EQ(npc->contact_damage, 0);
	}
}

// Creeping at 0x100 toward the player, it rises once he is within 0x2000
// either side (shootable, wider box, sound 34), strikes on the 41st frame
// after (sound 106, damage 10), and settles back to waiting.
TEST_F(NpcAct080Moves, Type80CreepsRisesAndStrikes)
{
	NPCHAR *npc = Make(80);
	gMC.x = X0 - 0x8000;
	gMC.y = Y0;
	Run(npc, 2);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vx, -0x100);
	EXPECT_EQ(npc->x, X0 - 0x100);

	gMC.x = npc->x - 0x1FFF;
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(npc->hit_box.front, 0x2400);
	EXPECT_EQ(SoundsOf(34), 1);

	Run(npc, 40);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_TRUE(RectIs(npc->rect, {72, 64, 96, 88}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(SoundsOf(106), 1);
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 10);
	EXPECT_TRUE(RectIs(npc->rect, {96, 64, 120, 88}));
	Run(npc, 2);
	EXPECT_EQ(npc->action_no, 5);
	Run(npc, 61);
	EXPECT_TRUE(RectIs(npc->rect, {120, 64, 144, 88}));
	EXPECT_EQ(npc->action_no, 0);
	gMC.y = npc->y;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2); // the player is still beside it
	EXPECT_EQ(npc->contact_damage, 0);
}

// A hit while it wanders makes type 81 hop: frame 5, vy -0x200 before the
// gravity, and 0x100 toward the player; it lands back in its set-up state.
TEST_F(NpcAct080Moves, Type81HopsTowardThePlayerWhenHit)
{
	const struct
	{
		int player_dx, vx;
	} cases[] = {{0x100, 0x100}, {0, -0x100}, {-0x4000, -0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player dx " << c.player_dx);
		NPCHAR *npc = Make(81, FACING_LEFT, 2);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		npc->hurt_timer = 16;
		Run(npc);
		EXPECT_EQ(npc->action_no, 5);
		EXPECT_EQ(npc->vy, -0x200 + 0x40);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_TRUE(RectIs(npc->rect, {240, 64, 264, 88}));
		npc->hurt_timer = 0;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 0);
	}
}

// Type 81's walk lasts 50 frames at 0x100 toward its facing and turns at
// walls; its walking pictures sit 24 lower facing right.
TEST_F(NpcAct080Moves, Type81WalksFiftyFramesAndTurnsAtWalls)
{
	NPCHAR *npc = Make(81, FACING_RIGHT, 3);
	npc->action_wait = 50;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->vx, 0x100);
	EXPECT_TRUE(RectIs(npc->rect, {192, 88, 216, 112}));
	npc->hit_flags = HIT_WALL_RIGHT;
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_EQ(npc->vx, -0x100);
	npc->hit_flags = 0;
	Run(npc, 47);
	EXPECT_EQ(npc->action_no, 4);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
}

// Type 82's cast: on the 30th frame sound 21 and type 66 a tile above it,
// its child, searched from slot 0; on the 50th it rests in state 14.
TEST_F(NpcAct080Moves, Type82CastsItsChildAboveIt)
{
	NPCHAR *npc = Make(82, FACING_LEFT, 15);
	Run(npc, 29);
	EXPECT_EQ(SpawnsOf(66), 0);
	Run(npc);
	ASSERT_EQ(SpawnsOf(66), 1);
	const Spawn &s = spawns->back();
	EXPECT_EQ(s.x, X0);
	EXPECT_EQ(s.y, Y0 - 0x2000);
	EXPECT_EQ(s.vx, 0);
	EXPECT_EQ(s.vy, 0);
	EXPECT_EQ(s.direction, 0);
	EXPECT_EQ(s.parent, npc);
	EXPECT_EQ(s.start, 0);
	EXPECT_EQ(SoundsOf(21), 1);
	Run(npc, 19);
	EXPECT_EQ(npc->action_no, 16);
	Run(npc);
	EXPECT_EQ(npc->action_no, 14);
}

// Its shots: three of type 11 from (x + 0x1000, y - 0x1000) at 0x600 to the
// right and a random fall of up to 0x200 upward, on the 30th, 40th and 50th
// frames, each with sound 33; then its set-up state.
TEST_F(NpcAct080Moves, Type82CastsThreeShots)
{
	NPCHAR *npc = Make(82, FACING_RIGHT, 40);
	Run(npc, 51);
	ASSERT_EQ(SpawnsOf(11), 3);
	for (const Spawn &s : *spawns)
	{
		EXPECT_EQ(s.x, X0 + 0x1000);
		EXPECT_EQ(s.y, Y0 - 0x1000);
		EXPECT_EQ(s.vx, 0x600);
		EXPECT_GE(s.vy, -0x200);
		EXPECT_LE(s.vy, 0);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
	}
	EXPECT_EQ(SoundsOf(33), 3);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_TRUE(RectIs(npc->rect, {144, 16, 160, 32}));
}

// Its flash: sound 101 and the screen blink on the 30th frame, its set-up
// state on the 50th; flying away it rises ever faster and is gone once it
// starts a frame above y -0x1000.
TEST_F(NpcAct080Moves, Type82FlashesAndFliesAway)
{
	NPCHAR *npc = Make(82, FACING_LEFT, 25);
	Run(npc, 30);
	EXPECT_EQ(SoundsOf(101), 1);
	EXPECT_EQ(npc->action_no, 27);
	EXPECT_TRUE(RectIs(npc->rect, {144, 0, 160, 16}));
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 0);

	NPCHAR *flyer = Make(82, FACING_LEFT, 20, 171);
	flyer->y = -0x1000 + 0x100;
	Run(flyer);
	EXPECT_NE(flyer->attr_bits & NPC_ATTR_NO_MAP, 0);
	EXPECT_EQ(flyer->vy, -0x20);
	EXPECT_EQ(flyer->y, -0x1000 + 0x100 - 0x20);
	Run(flyer, 3);
	EXPECT_NE(flyer->state, 0);
	Run(flyer);
	EXPECT_EQ(flyer->state, 0);
}

// Type 83's swing: still on frame 6 for 10 frames, then frame 7 with sound
// 70 for 9, then its set-up state; a walk goes at 0x200 toward its facing.
TEST_F(NpcAct080Moves, Type83WalksAndSwings)
{
	NPCHAR *npc = Make(83, FACING_RIGHT, 4);
	Run(npc, 10);
	EXPECT_TRUE(RectIs(npc->rect, {160, 40, 200, 80}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 6);
	EXPECT_EQ(SoundsOf(70), 1);
	EXPECT_TRUE(RectIs(npc->rect, {200, 40, 240, 80}));
	Run(npc, 9);
	EXPECT_EQ(npc->action_no, 0);

	NPCHAR *walker = Make(83, FACING_LEFT, 2, 171);
	Run(walker, 3);
	EXPECT_EQ(walker->action_no, 3);
	EXPECT_EQ(walker->x, X0 - 3 * 0x200);
}

// Type 84 flies straight and ends with caret 2 after 300 frames of age or
// on the frame after it meets a wall.
TEST_F(NpcAct080Moves, Type84EndsAtWallsOrWithAge)
{
	NPCHAR *npc = Make(84);
	npc->vx = 0x100;
	npc->vy = -0x80;
	Run(npc, 300);
	EXPECT_NE(npc->state, 0);
	EXPECT_EQ(npc->x, X0 + 300 * 0x100);
	EXPECT_EQ(npc->y, Y0 - 300 * 0x80);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 1);

	NPCHAR *hit = Make(84, FACING_LEFT, 0, 171);
	hit->hit_flags = HIT_CEILING;
	Run(hit);
	EXPECT_EQ(hit->state, 0);
	EXPECT_EQ(Carets(CARET_PROJECTILE_END), 2);
}

// Type 85 lights up (sound 43) for a player within 0x1000 either side,
// 0x2000 above and 0x1000 below, then alternates frames 1 and 2.
TEST_F(NpcAct080Moves, Type85LightsUpForAPlayerAtIt)
{
	const struct
	{
		int dx, dy;
		bool lights;
	} cases[] = {{0xFFF, 0, true}, {0x1000, 0, false}, {-0xFFF, -0x1FFF, true}, {0, -0x2000, false},
		{0, 0xFFF, true}, {0, 0x1000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
		NPCHAR *npc = Make(85, FACING_RIGHT);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.lights ? 1 : 0);
	}
	EXPECT_EQ(SoundsOf(43), 3);
	NPCHAR *npc = Make(85, FACING_RIGHT, 1);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {288, 96, 304, 120}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {304, 96, 320, 120}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {288, 96, 304, 120}));
}

// Type 88's runs: the first two after a start, and any while its life is
// above 150, are attacks toward the player; a third or later one with life
// 150 or less is a retreat, away from him.
TEST_F(NpcAct080Moves, Type88ChoosesAttackOrRetreat)
{
	const struct
	{
		int runs_before, life, counter2, direction;
	} cases[] = {{0, 100, 0, FACING_RIGHT}, {1, 100, 0, FACING_RIGHT}, {2, 100, 1, FACING_LEFT},
		{2, 150, 1, FACING_LEFT}, {2, 151, 0, FACING_RIGHT}, {5, 10, 1, FACING_LEFT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "runs " << c.runs_before << " life " << c.life);
		NPCHAR *npc = Make(88, FACING_LEFT, 2);
		npc->counter1 = c.runs_before;
		npc->life = c.life;
		gMC.x = X0 + 0x20000;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->counter1, c.runs_before + 1);
		EXPECT_EQ(npc->counter2, c.counter2);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->vx, c.direction == FACING_RIGHT ? 0x200 : -0x200);
	}
}

// An attack that does not reach the player jumps on its 51st frame: 0x300
// ahead, vy -0x400 before the gravity, damage 2; the landing gives sound 26,
// a quake and four puffs of smoke.
TEST_F(NpcAct080Moves, Type88JumpsAndLands)
{
	NPCHAR *npc = Make(88, FACING_LEFT, 2);
	npc->life = 200;
	gMC.x = X0 + 0x80000;
	gMC.y = Y0;
	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 3);
	Run(npc);
	EXPECT_EQ(npc->action_no, 7);
	EXPECT_EQ(npc->vx, 0x300);
	EXPECT_EQ(npc->vy, -0x400 + 0x40);
	EXPECT_EQ(npc->contact_damage, 2);
	EXPECT_TRUE(RectIs(npc->rect, {120, 80, 160, 120}));
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 8);
	EXPECT_EQ(SoundsOf(26), 1);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(npc->contact_damage, 0);
	Run(npc, 11);
	EXPECT_EQ(npc->action_no, 0);
}

// Within 0x3000 ahead of a running attack it strikes: frame 7, sound 70,
// box front 0x3000 and top 0x1000, damage 5, 12 frames after stopping; 10
// frames later it pauses again with box front 0x1000 and top 0x2000.
TEST_F(NpcAct080Moves, Type88StrikesAPlayerAhead)
{
	NPCHAR *npc = Make(88, FACING_LEFT, 2);
	npc->life = 200;
	gMC.x = X0 + 0x2FFF;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	Run(npc, 13);
	EXPECT_EQ(npc->action_no, 6);
	EXPECT_EQ(SoundsOf(70), 1);
	EXPECT_EQ(npc->hit_box.front, 0x3000);
	EXPECT_EQ(npc->hit_box.top, 0x1000);
	EXPECT_EQ(npc->contact_damage, 5);
	EXPECT_TRUE(RectIs(npc->rect, {200, 40, 240, 80}));
	Run(npc, 11);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->hit_box.front, 0x1000);
	EXPECT_EQ(npc->hit_box.top, 0x2000);
	EXPECT_EQ(npc->contact_damage, 0);
}

// A retreat of 16 frames ends in the fan: six shots of type 11 from
// (x, y + 0x800) at 3 pixels a frame, within 24 of the facing's side (the
// angle is the draw of -16..16, less 8, less 112 facing left), each with
// sound 12, on its frames 103 to 133; then it starts over with its run
// count cleared.
TEST_F(NpcAct080Moves, Type88RetreatsAndFansSixShots)
{
	const int facings[] = {FACING_LEFT, FACING_RIGHT};
	for (int facing : facings)
	{
		SCOPED_TRACE(testing::Message() << "player on side " << facing);
		spawns->clear();
		sounds->clear();
		NPCHAR *npc = Make(88, FACING_LEFT, 2);
		npc->counter1 = 2;
		npc->life = 100;
		gMC.x = facing == FACING_RIGHT ? X0 + 0x100000 : X0 - 0x100000;
		gMC.y = Y0;
		Run(npc, 17);
		EXPECT_EQ(npc->action_no, 9);
		const int x = npc->x;
		Run(npc, 102);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(SpawnsOf(11), 0);
		EXPECT_EQ(npc->direction, facing);
		Run(npc);
		EXPECT_EQ(SpawnsOf(11), 1);
		Run(npc, 30);
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_EQ(npc->counter1, 0);
		ASSERT_EQ(SpawnsOf(11), 6);
		EXPECT_EQ(SoundsOf(12), 6);
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.x, x);
			EXPECT_EQ(s.start, 0x100);
			bool along = false;
			for (int draw = -16; draw <= 16; ++draw)
			{
				const unsigned char angle =
					static_cast<unsigned char>((draw - 8 - (facing == FACING_LEFT ? 112 : 0)) & 0xFF);
				along = along || (s.vx == GetCos(angle) * 3 && s.vy == GetSin(angle) * 3);
			}
			EXPECT_TRUE(along) << s.vx << ", " << s.vy;
			EXPECT_EQ(s.vx < 0, facing == FACING_LEFT);
		}
	}
}

// Type 89: sound 72 and eight puffs at once; it shakes for 100 frames (the
// picture one pixel wider on every other pair), shrinks to its small frame
// and sinks through frames 1 to 3, every 51 frames.
TEST_F(NpcAct080Moves, Type89ShakesShrinksAndSinks)
{
	NPCHAR *npc = Make(89, FACING_LEFT);
	gMC.x = X0 + 0x10000;
	Run(npc);
	EXPECT_EQ(SoundsOf(72), 1);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 8);
	EXPECT_TRUE(RectIs(npc->rect, {200, 80, 240, 120}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {199, 80, 240, 120}));
	Run(npc, 98);
	EXPECT_EQ(npc->action_no, 1);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	Run(npc, 150);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_TRUE(RectIs(npc->rect, {240, 104, 264, 128}));
	EXPECT_EQ(npc->view_box.front, 0x1800);
	EXPECT_EQ(npc->view_box.top, 0x1000);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	Run(npc, 51);
	EXPECT_TRUE(RectIs(npc->rect, {264, 104, 288, 128}));
	Run(npc, 51);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_TRUE(RectIs(npc->rect, {288, 104, 312, 128}));
	Run(npc, 10);
	EXPECT_TRUE(RectIs(npc->rect, {288, 104, 312, 128}));
}

// The pictures and the seated character: 91 is drawn a tile lower, once;
// 92 sits half a tile left and a tile lower.
TEST_F(NpcAct080Moves, PicturesAndSeatedCharacterTakeTheirPlaces)
{
	NPCHAR *picture = Make(90);
	Run(picture, 3);
	EXPECT_TRUE(RectIs(picture->rect, {280, 80, 296, 104}));
	NPCHAR *lowered = Make(91, FACING_LEFT, 0, 171);
	Run(lowered, 3);
	EXPECT_EQ(lowered->y, Y0 + 0x2000);
	EXPECT_TRUE(RectIs(lowered->rect, {96, 88, 128, 112}));
	NPCHAR *seated = Make(92, FACING_LEFT, 0, 172);
	Run(seated, 3);
	EXPECT_EQ(seated->x, X0 - 0x800);
	EXPECT_EQ(seated->y, Y0 + 0x2000);
	const RECT frames[] = {{272, 216, 288, 240}, {288, 216, 304, 240}, {304, 216, 320, 240}};
	bool known = false;
	for (const RECT &r : frames)
		known = known || SameRect(r, seated->rect);
	EXPECT_TRUE(known) << RectText(seated->rect);
}

// Type 93 asleep shows caret 5 every 201 frames; walking it goes 0x200 a
// frame toward its facing; awake it turns to a player within 0x4000 either
// side, 0x4000 above and 0x2000 below.
TEST_F(NpcAct080Moves, Type93SleepsWalksAndLooks)
{
	NPCHAR *npc = Make(93, FACING_LEFT, 10);
	Run(npc, 200);
	EXPECT_EQ(Carets(5), 0);
	Run(npc);
	EXPECT_EQ(Carets(5), 1);
	EXPECT_TRUE(RectIs(npc->rect, {32, 32, 48, 48}));

	NPCHAR *walker = Make(93, FACING_RIGHT, 3, 171);
	Run(walker, 4);
	EXPECT_EQ(walker->x, X0 + 4 * 0x200);

	const struct
	{
		int dx, dy, facing;
	} cases[] = {{-0x3FFF, 0, FACING_LEFT}, {-0x4000, 0, FACING_RIGHT}, {-0x100, -0x3FFF, FACING_LEFT},
		{-0x100, 0x2000, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
		NPCHAR *looker = Make(93, FACING_RIGHT, 1, 172);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(looker);
		EXPECT_EQ(looker->direction, c.facing);
	}
}

// Type 94 sleeps until hit; a hit of 16 hurt frames wakes it, and on the
// 13th consecutive hurt frame it sinks shot-proof; the first frame without
// hurt makes it shootable again, and it pulses 11 frames later.
TEST_F(NpcAct080Moves, Type94WakesSinksUnderFireAndRecovers)
{
	NPCHAR *npc = Make(94);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	Run(npc, 5);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_TRUE(RectIs(npc->rect, {272, 96, 320, 120}));
	npc->hurt_timer = 16;
	RunHurt(npc, 12);
	EXPECT_EQ(npc->action_no, 10);
	RunHurt(npc, 1);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS, 0);
	RunHurt(npc, 3);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(npc->hurt_timer, 0);
	RunHurt(npc, 1);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->action_wait, 30);
	RunHurt(npc, 1);
	EXPECT_NE(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_BLOCK_SHOTS, 0);
	RunHurt(npc, 9);
	EXPECT_EQ(npc->action_no, 10);
	RunHurt(npc, 1);
	EXPECT_EQ(npc->action_no, 11);
}

// Its pulse sets vy -0x155 (plus the steering's 0x10); its speeds stay
// within 0x100 across and 0x300 up and down; a floor throws it up at the
// limit.
TEST_F(NpcAct080Moves, Type94PulsesWithinItsLimits)
{
	NPCHAR *npc = Make(94, FACING_LEFT, 12);
	npc->counter1 = 10;
	npc->vx = -0xF0;
	Run(npc);
	EXPECT_EQ(npc->vy, -0x155 + 0x10);
	EXPECT_EQ(npc->vx, -0x100);
	EXPECT_EQ(npc->y, Y0 - 0x155 + 0x10);
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->vy, -0x300);
	npc->hit_flags = HIT_WALL_LEFT;
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->counter1, 49);
	EXPECT_EQ(npc->vx, -0x100 + 0x80);
}

// Type 95 on a floor bounces at its vertical limit, 0x200, and moves at half
// speed while hurt; it always faces its home x.
TEST_F(NpcAct080Moves, Type95BouncesAtItsLimitAndFacesHome)
{
	NPCHAR *npc = Make(95, FACING_LEFT, 12);
	npc->target_x = X0 - 0x100;
	npc->target_y = Y0 + 0x10000;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->vy, -0x200);
	EXPECT_EQ(npc->y, Y0 - 0x200);
	EXPECT_EQ(npc->direction, FACING_LEFT);
	EXPECT_TRUE(RectIs(npc->rect, {208, 64, 224, 80}));
	npc->hurt_timer = 5;
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x200 - 0x100);
	npc->target_x = npc->x;
	Run(npc);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
}

// Its start: a set-up speed of 0x200 against its direction (clamped to
// 0x100), the home point kept, then a stroke of 0x100 and 0x200 upward.
TEST_F(NpcAct080Moves, Type95StrokesFromItsHome)
{
	NPCHAR *npc = Make(95, FACING_RIGHT, 0);
	Run(npc);
	EXPECT_EQ(npc->target_x, X0);
	EXPECT_EQ(npc->target_y, Y0);
	EXPECT_EQ(npc->vx, -0x100);
	NPCHAR *stroke = Make(95, FACING_RIGHT, 11, 171);
	stroke->target_x = X0 + 0x10000;
	stroke->anim_frame = 1;
	stroke->anim_wait = 5;
	Run(stroke);
	EXPECT_EQ(stroke->anim_frame, 2);
	EXPECT_EQ(stroke->vx, 0x100);
	EXPECT_EQ(stroke->vy, -0x200 + 0x20);
}

// A floater or the fighter's defeat put in its climbing state with a frame
// past its last climbs no further: it is held on frame 3 and leaves the
// state at once, drawing that frame.
TEST_F(NpcAct080Moves, ClimbingFramesPastTheirListAreHeldOnTheLast)
{
	const struct
	{
		int type, state, next;
		RECT rect;
	} cases[] = {{94, 11, 12, {272, 72, 320, 96}}, {95, 11, 12, {256, 80, 272, 96}}, {89, 3, 4, {288, 104, 312, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type, FACING_RIGHT, c.state);
		npc->target_x = X0 + 0x1000;
		npc->target_y = Y0;
		npc->anim_frame = 7;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		EXPECT_EQ(npc->anim_frame, 3);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}
}

// The fans' push zones (every bound included) and pushes: 0x88 along the
// wind; the sideways fans also mark the player pushed.
TEST_F(NpcAct080Moves, FansPushThePlayerInTheirZones)
{
	const struct
	{
		int type, dx, dy, dvx, dvy;
		bool pushed;
	} cases[] = {
		{96, -1, 0, -0x88, 0, true}, {96, -0xBFFF, 0xFFF, -0x88, 0, true}, {96, -0xC000, 0, 0, 0, false},
		{96, 0, 0, 0, 0, false}, {96, -0x100, 0x1000, 0, 0, false}, {96, -0x100, -0xFFF, -0x88, 0, true},
		{97, 0, -1, 0, -0x88, false}, {97, 0xFFF, -0xBFFF, 0, -0x88, false}, {97, 0, -0xC000, 0, 0, false},
		{97, 0x1000, -0x100, 0, 0, false}, {97, 0, 1, 0, 0, false}, {98, 1, 0, 0x88, 0, true},
		{98, 0xBFFF, -0xFFF, 0x88, 0, true}, {98, 0xC000, 0, 0, 0, false}, {98, -1, 0, 0, 0, false},
		{99, 0, 1, 0, 0x88, false}, {99, -0xFFF, 0xBFFF, 0, 0x88, false}, {99, 0, 0xC000, 0, 0, false},
		{99, -0x1000, 0x100, 0, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " dx " << c.dx << " dy " << c.dy);
		NPCHAR *fan = Make(c.type, FACING_RIGHT, 2);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		gMC.vx = 0;
		gMC.vy = 0;
		gMC.state = 0;
		Run(fan);
		EXPECT_EQ(gMC.vx, c.dvx);
		EXPECT_EQ(gMC.vy, c.dvy);
		EXPECT_EQ((gMC.state & MY_STATE_PUSHED) != 0, c.pushed);
	}
}

// A fan set facing right starts on; any other starts off and neither blows
// nor pushes; two fans over the player both push; its frames turn 0, 1, 2.
TEST_F(NpcAct080Moves, FansStartByDirectionAndAddUp)
{
	NPCHAR *off = Make(96, FACING_LEFT, 0);
	gMC.x = X0 - 0x800;
	gMC.y = Y0;
	Run(off, 10);
	EXPECT_EQ(off->action_no, 0);
	EXPECT_EQ(gMC.vx, 0);
	EXPECT_TRUE(RectIs(off->rect, {272, 120, 288, 136}));

	NPCHAR *on = Make(96, FACING_RIGHT, 0, 171);
	Run(on);
	EXPECT_EQ(on->action_no, 2);
	NPCHAR *second = Make(96, FACING_RIGHT, 2, 172);
	second->x = X0 - 0x400;
	gMC.x = X0 - 0x800;
	gMC.vx = 0;
	Run(on);
	Run(second);
	EXPECT_EQ(gMC.vx, -2 * 0x88);
	EXPECT_TRUE(RectIs(on->rect, {288, 120, 304, 136}));
	Run(on);
	EXPECT_TRUE(RectIs(on->rect, {304, 120, 320, 136}));
	Run(on);
	EXPECT_TRUE(RectIs(on->rect, {272, 120, 288, 136}));
}

// Its wind particles: type 199 in the fan's direction, at the fan offset
// across the wind by at most 8 pixels, only while the player is within
// 0x28000 either side and 0x1E000 above or below.
TEST_F(NpcAct080Moves, FansBlowWindParticlesNearThePlayer)
{
	const struct
	{
		int type, particle_direction;
		bool sideways;
	} fans[] = {{96, 0, true}, {97, 1, false}, {98, 2, true}, {99, 3, false}};
	for (const auto &f : fans)
	{
		SCOPED_TRACE(testing::Message() << "type " << f.type);
		spawns->clear();
		NPCHAR *fan = Make(f.type, FACING_RIGHT, 2);
		gMC.x = X0 + 0x27FFF;
		gMC.y = Y0 - 0x1DFFF;
		Run(fan, 200);
		ASSERT_GT(SpawnsOf(199), 0);
		for (const Spawn &s : *spawns)
		{
			EXPECT_EQ(s.direction, f.particle_direction);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.start, 0x100);
			const int along = f.sideways ? s.x - X0 : s.y - Y0;
			const int across = f.sideways ? s.y - Y0 : s.x - X0;
			EXPECT_EQ(along, 0);
			EXPECT_EQ(across % 0x200, 0);
			EXPECT_LE(std::abs(across), 8 * 0x200);
		}
		spawns->clear();
		gMC.x = X0 + 0x28000;
		Run(fan, 200);
		EXPECT_EQ(SpawnsOf(199), 0);
	}
}

// The draws a run made: the generator is reseeded with `seed` and drawn
// from until it answers what the run's next draw answered.
int DrawsMadeSince(unsigned int seed)
{
	const int next = Random(0, 1000000);
	msvc_srand(seed);
	for (int draws = 0; draws < 64; ++draws)
		if (Random(0, 1000000) == next)
			return draws;
	return -1;
}

// Waiting, a hit rouses type 80 unshootable on frame 1 with its animation
// restarted; its speed stops only against a wall on the side it moves to.
TEST_F(NpcAct080Moves, Type80RousedByAHitAndStoppedByWallsAhead)
{
	NPCHAR *npc = Make(80, FACING_LEFT, 1);
	npc->attr_bits = NPC_ATTR_SHOOTABLE;
	npc->anim_wait = 5;
	npc->hurt_timer = 3;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_SHOOTABLE, 0);
	EXPECT_EQ(npc->anim_wait, 0);
	EXPECT_EQ(npc->direction, FACING_RIGHT); // the player is far to the right
	EXPECT_TRUE(RectIs(npc->rect, {24, 88, 48, 112}));

	const struct
	{
		int direction;
		unsigned int flags;
		int dx;
	} cases[] = {{FACING_RIGHT, HIT_WALL_RIGHT, 0}, {FACING_RIGHT, HIT_WALL_LEFT, 0x100},
		{FACING_LEFT, HIT_WALL_LEFT, 0}, {FACING_LEFT, HIT_WALL_RIGHT, -0x100}, {FACING_RIGHT, 0, 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " flags " << c.flags);
		NPCHAR *creeper = Make(80, c.direction, 2, 171);
		gMC.x = c.direction == FACING_LEFT ? X0 - 0x8000 : X0 + 0x8000;
		gMC.y = Y0;
		creeper->hit_flags = c.flags;
		Run(creeper);
		EXPECT_EQ(creeper->vx, c.dx);
		EXPECT_EQ(creeper->x, X0 + c.dx);
		EXPECT_EQ(creeper->vy, 0x20);
	}
}

// Type 82's scripted pauses and blinks: state 30 waits 11 frames on frame 3,
// then 101 on frame 4 before its idle state; the idle blink holds frame 3
// for 9 frames; in states 11 and 14 a pending count shows the closed frame
// and draws nothing, an empty one the open frame and one draw; state 50
// shows its own picture.
TEST_F(NpcAct080Moves, Type82PausesAndBlinksAsScripted)
{
	const struct
	{
		const char *what;
		int state, anim_frame, anim_wait, frames;
		int next_state, frame, draws;
	} cases[] = {{"30 set up", 30, 0, 0, 1, 31, 3, 0}, {"31 still", 30, 0, 0, 10, 31, 3, 0},
		{"31 over", 30, 0, 0, 11, 32, 4, 0}, {"32 still", 30, 0, 0, 111, 32, 4, 0},
		{"32 over", 30, 0, 0, 112, 1, 2, 0}, {"blink held", 2, 3, 0, 8, 2, 3, 0}, {"blink over", 2, 3, 0, 9, 1, 2, 0},
		{"11 closed", 11, 0, 3, 1, 11, 1, 0}, {"11 open", 11, 1, 0, 1, 11, 0, 1}, {"14 closed", 14, 2, 3, 1, 14, 3, 0},
		{"14 open", 14, 3, 0, 1, 14, 2, 1}, {"50", 50, 0, 0, 3, 50, 8, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Make(82, FACING_RIGHT, c.state);
		npc->anim_frame = c.anim_frame;
		npc->anim_wait = c.anim_wait;
		msvc_srand(7);
		Run(npc, c.frames);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(DrawsMadeSince(7), c.draws);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
	}
	NPCHAR *npc = Make(82, FACING_LEFT, 50);
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {208, 64, 224, 80}));
	npc->direction = FACING_RIGHT;
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {208, 80, 224, 96}));
}

// Type 83 rests on frame 0 and steps to frame 1 on its 6th frame (its
// set-up frame does not step); a walk steps every 4 frames over 2 to 5;
// state 7 rests at once.
TEST_F(NpcAct080Moves, Type83StepsItsRestAndWalk)
{
	const struct
	{
		int state, frames, next_state, frame;
	} cases[] = {{0, 5, 1, 0}, {0, 6, 1, 1}, {0, 11, 1, 1}, {0, 12, 1, 0}, {2, 3, 3, 2}, {2, 4, 3, 3},
		{2, 15, 3, 5}, {2, 16, 3, 2}, {7, 1, 1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " frames " << c.frames);
		NPCHAR *npc = Make(83, FACING_LEFT, c.state);
		Run(npc, c.frames);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->anim_frame, c.frame);
	}
}

// Type 88 winding up its fan: frame 10 through its first 50 frames, then 11
// on frames with the bit of value 2, shooting only from its 103rd.
TEST_F(NpcAct080Moves, Type88FlickersBeforeItsFan)
{
	const struct
	{
		int wait, frame;
		bool shot;
	} cases[] = {{3, 10, false}, {50, 10, false}, {51, 11, false}, {52, 10, false}, {99, 11, false},
		{100, 10, false}, {101, 10, false}, {102, 11, false}, {103, 11, true}, {105, 10, false}, {109, 10, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "frame " << c.wait << " of the state");
		spawns->clear();
		NPCHAR *npc = Make(88, FACING_LEFT, 10);
		npc->action_wait = c.wait - 1;
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_TRUE(RectIs(npc->rect, c.frame == 10 ? RECT{240, 0, 280, 40} : RECT{280, 0, 320, 40}));
		EXPECT_EQ(SpawnsOf(11), c.shot ? 1 : 0);
	}
}

// Type 89's smoke: 8 puffs at once, one on every fifth frame of its shaking
// and one as it starts shrinking; one on every ninth of its shrinking, and
// two as it starts sinking.
TEST_F(NpcAct080Moves, Type89SmokesWhileItShakesAndShrinks)
{
	NPCHAR *npc = Make(89, FACING_LEFT);
	Run(npc, 100);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 8 + 20);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 8 + 21);
	Run(npc, 150);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 29 + 16);
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 45 + 2);
}

// Type 92's pauses last: the nod 41 frames, then the look up 81.
TEST_F(NpcAct080Moves, Type92PausesForItsTimes)
{
	const struct
	{
		int state, frames, next_state, frame;
	} cases[] = {{2, 40, 2, 1}, {2, 41, 3, 2}, {3, 80, 3, 2}, {3, 81, 1, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " frames " << c.frames);
		NPCHAR *npc = Make(92, FACING_LEFT, c.state);
		npc->anim_frame = c.state == 2 ? 1 : 2;
		Run(npc, c.frames);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->x, X0);
	}
}

// Type 94 awake climbs a frame every 6 and pulses on reaching frame 3; once
// its push runs out it turns to the player and starts a push of 50 frames.
TEST_F(NpcAct080Moves, Type94ClimbsToItsPulseAndTurnsToThePlayer)
{
	const struct
	{
		int frames, next_state, frame;
	} cases[] = {{5, 11, 0}, {6, 11, 1}, {17, 11, 2}, {18, 12, 3}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "frames " << c.frames);
		NPCHAR *npc = Make(94, FACING_LEFT, 11);
		npc->counter1 = 1000;
		Run(npc, c.frames);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->anim_frame, c.frame);
	}

	NPCHAR *npc = Make(94, FACING_LEFT, 10, 171);
	gMC.x = X0 + 1;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->counter1, 50);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->vx, 0);
	Run(npc);
	EXPECT_EQ(npc->counter1, 49);
	EXPECT_EQ(npc->vx, 0x80);
}

// Type 95 waits out its random count (leaving on the frame that finds it at
// 1 or less), counts 10 more frames, strokes, and comes back down only once
// it is below its home.
TEST_F(NpcAct080Moves, Type95WaitsStrokesAndSinksHome)
{
	const struct
	{
		int state, wait, frames, target_dy, next_state;
	} cases[] = {{1, 3, 2, 0, 1}, {1, 3, 3, 0, 10}, {1, -5, 1, 0, 10}, {1, 3, 12, 0, 10}, {1, 3, 13, 0, 11},
		{12, 0, 10, -0x100, 12}, {12, 0, 11, -0x100, 10}, {12, 0, 20, 0x100, 12}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " frames " << c.frames);
		NPCHAR *npc = Make(95, FACING_LEFT, c.state);
		npc->action_wait = c.wait;
		npc->target_x = X0;
		npc->target_y = Y0 + c.target_dy;
		npc->hit_flags = HIT_FLOOR; // held level: every frame it bounces by the same
		for (int frame = 0; frame < c.frames; ++frame)
		{
			npc->y = Y0;
			Run(npc);
		}
		EXPECT_EQ(npc->action_no, c.next_state);
	}
}

// A fan blows only while on: switched off by the script (state 1) it shows
// frame 0 and neither pushes nor draws; on, it pushes whatever its
// direction; a player out of the particles' window costs no draw.
TEST_F(NpcAct080Moves, FansBlowOnlyWhileOn)
{
	const struct
	{
		int state, direction, player_dx;
		int dvx, draws;
	} cases[] = {{1, FACING_RIGHT, -0x800, 0, 0}, {2, FACING_LEFT, -0x800, -0x88, 1},
		{2, FACING_UP, -0x800, -0x88, 1}, {2, FACING_RIGHT, -0x28000, 0, 0}, {3, FACING_RIGHT, -0x800, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction);
		NPCHAR *fan = Make(96, c.direction, c.state);
		fan->anim_frame = 0;
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		gMC.vx = 0;
		gMC.state = 0;
		const unsigned int seed = SeedForFirstDraw(0, 5, 0); // no particle
		msvc_srand(seed);
		Run(fan);
		EXPECT_EQ(gMC.vx, c.dvx);
		EXPECT_EQ(DrawsMadeSince(seed), c.draws);
		EXPECT_EQ(fan->action_no, c.state);
	}
}

// The first seed whose draws of type 81's idle frame (the blink, then the
// turn, then the walk) come out as asked: each true means the draw hits 1.
unsigned int SeedForIdleDraws(bool blink, bool turn, bool walk)
{
	for (unsigned int seed = 1;; ++seed)
	{
		msvc_srand(seed);
		if ((Random(0, 100) == 1) != blink)
			continue;
		if (blink)
			return seed;
		if ((Random(0, 150) == 1) == turn && (Random(0, 150) == 1) == walk)
			return seed;
	}
}

// A hit makes type 81 hop from its idle, blink and walk states, but not on
// the frame on which its idle state starts a walk or its walk ends.
TEST_F(NpcAct080Moves, Type81HopsExceptAsAWalkStartsOrEnds)
{
	const struct
	{
		const char *what;
		int state, wait;
		bool blink, turn, walk;
		int next_state, direction, vy;
	} cases[] = {{"idle, nothing drawn", 1, 0, false, false, false, 5, FACING_LEFT, -0x200 + 0x40},
		{"idle, a turn", 1, 0, false, true, false, 5, FACING_RIGHT, -0x200 + 0x40},
		{"idle, a blink", 1, 0, true, false, false, 5, FACING_LEFT, -0x200 + 0x40},
		{"idle, a walk starts", 1, 0, false, false, true, 3, FACING_LEFT, 0x40},
		{"walking", 4, 10, false, false, false, 5, FACING_LEFT, -0x200 + 0x40},
		{"the walk ends", 4, 1, false, false, false, 0, FACING_LEFT, 0x40}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		NPCHAR *npc = Make(81, FACING_LEFT, c.state);
		npc->action_wait = c.wait;
		npc->hurt_timer = 16;
		gMC.x = X0 - 0x1000;
		gMC.y = Y0;
		msvc_srand(SeedForIdleDraws(c.blink, c.turn, c.walk));
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next_state);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->vy, c.vy);
		if (c.walk)
		{
			EXPECT_EQ(npc->action_wait, 50);
		}
	}
}

} // namespace
} // namespace npctest
