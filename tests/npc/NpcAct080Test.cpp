// NPC behaviours 080 to 099: the missile and life pickups (types 86 and 87),
// their pictures by amount and direction, the drift on the wind backgrounds,
// the expiry of a drop with its blink, the player taking them through the
// contact code, their rows of the built NPC table, and their rows of the
// sweep of every built type.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "ArmsItem.h"
#include "Back.h"
#include "Headless.h"
#include "MycHit.h"
#include "NpcAct.h"
#include "NpcEngineSupport.h"
#include "NpcSweep.h"

namespace npctest
{
namespace
{

constexpr int X0 = 0x40000;
constexpr int Y0 = 0x30000;

// A picture no pickup has: a record that keeps it was not given a new one.
constexpr RECT kKept = {1, 2, 3, 4};
constexpr RECT kNone = {0, 0, 0, 0};
constexpr RECT kPuff = {16, 0, 32, 16};

bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string RectText(const RECT &r)
{
	return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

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

} // namespace
} // namespace npctest
