// The roller's helpers among NPC types 140 to 159: the spark shot (156), the
// homing shot (158) and the falling wreck (159).
#include <gtest/gtest.h>

#include <vector>

#include "MyRandom.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

using NpcAct140BossTest = NpcBehaviourTest;

int CaretsWithDirection(int kind, int direction)
{
	int count = 0;
	for (const CARET &caret : gCrt)
		if (caret.state != 0 && caret.caret_code == kind && caret.direction == direction)
			++count;
	return count;
}

// --- 156: the spark shot -------------------------------------------------------

// It flies straight along its speed, one picture a frame of three, the
// same pictures whatever its direction.
TEST_F(NpcAct140BossTest, Type156FliesStraightCyclingItsPictures)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT, FACING_DOWN})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *shot = Make(156, direction);
		shot->vx = 0x300;
		shot->vy = -0x180;
		const RECT expected[] = {{112, 112, 128, 128}, {128, 112, 144, 128}, {96, 112, 112, 128}, {112, 112, 128, 128}};
		for (int frame = 1; frame <= 4; ++frame)
		{
			Run(shot);
			EXPECT_EQ(shot->x, X0 + frame * 0x300);
			EXPECT_EQ(shot->y, Y0 - frame * 0x180);
			EXPECT_TRUE(RectIs(shot->rect, expected[frame - 1])) << frame;
		}
		EXPECT_NE(shot->state & STATE_ALIVE, 0);
		EXPECT_TRUE(spawns->empty());
	}
}

// Any of the eight low collision bits ends it where it is (caret 2), after
// it has still moved once; other bits do not.
TEST_F(NpcAct140BossTest, Type156EndsOnAnyContactOfTheLowBits)
{
	const struct
	{
		unsigned int bits;
		bool ends;
	} cases[] = {{HIT_WALL_LEFT, true}, {HIT_CEILING, true}, {HIT_WALL_RIGHT, true}, {HIT_FLOOR, true}, {0x10, true},
		{0x20, true}, {0x40, true}, {0x80, true}, {0x100, false}, {0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits 0x" << std::hex << c.bits);
		NPCHAR *shot = Make(156);
		InitCaret();
		shot->vx = 0x200;
		shot->hit_flags = c.bits;
		Run(shot);
		EXPECT_EQ((shot->state & STATE_ALIVE) == 0, c.ends);
		EXPECT_EQ(Carets(2), c.ends ? 1 : 0);
		EXPECT_EQ(shot->x, X0 + 0x200);
	}
}

// It lives 300 frames and ends on the 301st with caret 2 at its new place.
TEST_F(NpcAct140BossTest, Type156EndsAfterThreeHundredFrames)
{
	NPCHAR *shot = Make(156);
	shot->vy = 0x10;
	Run(shot, 300);
	EXPECT_NE(shot->state & STATE_ALIVE, 0);
	EXPECT_EQ(Carets(2), 0);
	Run(shot);
	EXPECT_EQ(shot->state, 0);
	ASSERT_EQ(Carets(2), 1);
	for (const CARET &caret : gCrt)
		if (caret.state != 0)
		{
			EXPECT_EQ(caret.y, Y0 + 301 * 0x10);
		}
}

// --- 158: the homing shot ------------------------------------------------------

// Its first heading comes from the direction it is spawned with (any other
// direction leaves the heading of the fresh record, 0); it flies 2 pixels a
// frame along it, then turns one step toward the player (here far to the
// right, at angle 0) the shorter way round.
TEST_F(NpcAct140BossTest, Type158StartsOnItsHeadingAndTurnsTowardThePlayer)
{
	const struct
	{
		int direction;
		int heading;      // the first heading
		int heading_next; // after the first frame's turn
	} cases[] = {{0, 160, 161}, {1, 224, 225}, {2, 32, 31}, {3, 96, 95}, {4, 0, 1}, {-1, 0, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *shot = Make(158, c.direction);
		gMC.x = X0 + 0x400000;
		gMC.y = Y0;
		Run(shot);
		const unsigned char heading = static_cast<unsigned char>(c.heading);
		EXPECT_EQ(shot->action_no, 1);
		EXPECT_EQ(shot->vx, GetCos(heading) * 2);
		EXPECT_EQ(shot->vy, GetSin(heading) * 2);
		EXPECT_EQ(shot->x, X0 + GetCos(heading) * 2);
		EXPECT_EQ(shot->y, Y0 + GetSin(heading) * 2);
		EXPECT_EQ(shot->counter1, c.heading_next);
	}
}

// The turn by the angle toward the player: the shorter way, through 0 and
// 255 by wrapping, and one step even when it already heads at him.
TEST_F(NpcAct140BossTest, Type158TurnsTheShorterWayAndStepsWhenAligned)
{
	const struct
	{
		int heading;
		int dx, dy; // the player from the shot, far off
		int expected;
	} cases[] = {
		{0, 0x400000, 0, 1},      // aligned: still one step up
		{255, 0x400000, 0, 0},    // 255 to 0 the short way, by wrapping
		{2, 0, 0x400000, 3},      // toward 64 (below): up
		{100, 0, 0x400000, 99},   // down toward 64
		{200, 0, 0x400000, 201},  // 200 to 64 the long way is shorter upward
		{60, -0x400000, 0, 61},   // toward 128 (left)
		{250, -0x400000, 0, 249}, // 250 down to 128
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "heading " << c.heading);
		NPCHAR *shot = Make(158, FACING_LEFT, 1);
		shot->counter1 = c.heading;
		const unsigned char heading = static_cast<unsigned char>(c.heading);
		gMC.x = X0 + GetCos(heading) * 2 + c.dx;
		gMC.y = Y0 + GetSin(heading) * 2 + c.dy;
		Run(shot);
		EXPECT_EQ(shot->counter1, c.expected);
	}
}

// A trail of caret 7 with direction 4 every third frame; the picture is the
// nearest of eight headings, from the row at (0, 224).
TEST_F(NpcAct140BossTest, Type158LeavesATrailAndShowsItsHeading)
{
	NPCHAR *shot = Make(158, FACING_LEFT, 1);
	std::vector<int> trail;
	for (int frame = 1; frame <= 9; ++frame)
	{
		InitCaret();
		Run(shot);
		trail.push_back(CaretsWithDirection(7, 4));
	}
	EXPECT_EQ(trail, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1}));

	// In a state that does not fly, the heading stays and only the picture
	// follows it.
	const struct
	{
		int heading, frame;
	} frames[] = {{0, 0}, {15, 0}, {16, 1}, {47, 1}, {48, 2}, {112, 4}, {239, 7}, {240, 0}, {255, 0}};
	for (const auto &f : frames)
	{
		SCOPED_TRACE(testing::Message() << "heading " << f.heading);
		NPCHAR *still = Make(158, FACING_LEFT, 2);
		still->counter1 = f.heading;
		Run(still);
		EXPECT_EQ(still->counter1, f.heading);
		EXPECT_EQ(still->x, X0);
		EXPECT_EQ(still->anim_frame, f.frame);
		EXPECT_TRUE(RectIs(still->rect, {16 * f.frame, 224, 16 * f.frame + 16, 240}));
	}
}

// --- 159: the falling wreck ----------------------------------------------------

// Its first frame: eight puffs around it, and the puff of its first wait;
// then it shakes two pixels to either side, one puff every eighth frame.
TEST_F(NpcAct140BossTest, Type159SmokesAndShakesBeforeItFalls)
{
	NPCHAR *wreck = Make(159);
	Run(wreck);
	EXPECT_EQ(SpawnsOf(4), 9);
	for (const Spawn &s : *spawns)
	{
		EXPECT_GE(s.x, X0 - 0x200 - 16 * 0x200);
		EXPECT_LE(s.x, X0 + 16 * 0x200);
		EXPECT_GE(s.vx, -341);
		EXPECT_LE(s.vx, 341);
		EXPECT_GE(s.vy, -341);
		EXPECT_LE(s.vy, 341);
		EXPECT_EQ(s.start, 0x100);
	}
	EXPECT_TRUE(RectIs(wreck->rect, {144, 128, 192, 200}));

	// x after frames 1 to 8 (frame 1 already run), in 0x200 steps from X0.
	const int shake[] = {-1, 0, 1, 0, -1, 0, 1, 0};
	EXPECT_EQ(wreck->x, X0 + shake[0] * 0x200);
	for (int frame = 2; frame <= 8; ++frame)
	{
		Run(wreck);
		EXPECT_EQ(wreck->x, X0 + shake[frame - 1] * 0x200) << frame;
	}
	spawns->clear();
	Run(wreck, 42); // frames 9 to 50
	EXPECT_EQ(wreck->action_no, 1);
	EXPECT_EQ(SpawnsOf(4), 6); // frames 9, 17, 25, 33, 41 and 49
	EXPECT_EQ(wreck->x, X0);
	EXPECT_EQ(wreck->y, Y0);

	// Frame 51: it starts to drift left and fall.
	Run(wreck);
	EXPECT_EQ(wreck->action_no, 2);
	EXPECT_EQ(wreck->vx, -0x100);
	EXPECT_EQ(wreck->x, X0 + 0x200 - 0x100);
	EXPECT_EQ(wreck->y, Y0);
	for (int step = 1; step <= 3; ++step)
	{
		Run(wreck);
		EXPECT_EQ(wreck->vy, step * 0x40);
	}
	EXPECT_EQ(wreck->y, Y0 + (1 + 2 + 3) * 0x40);
}

// Each puff draws its vertical speed, its horizontal speed, its y offset and
// its x offset, in that order, each speed within +-341 and each offset within
// +-16 pixels: eight around the wreck as it begins, then the puff of wait 1
// where it stands after its first shake.
TEST_F(NpcAct140BossTest, Type159PuffsDrawTheirSpeedsBeforeTheirPlaces)
{
	msvc_srand(2024);
	struct Puff
	{
		int x, y, vx, vy;
	};
	std::vector<Puff> expected;
	for (int i = 0; i < 9; ++i)
	{
		const int vy = Random(-341, 341);
		const int vx = Random(-341, 341);
		const int dy = Random(-16, 16);
		const int dx = Random(-16, 16);
		const int x = i < 8 ? X0 : X0 - 0x200;
		expected.push_back({x + dx * 0x200, Y0 + dy * 0x200, vx, vy});
	}
	msvc_srand(2024);
	NPCHAR *wreck = Make(159);
	Run(wreck);
	ASSERT_EQ(spawns->size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		SCOPED_TRACE(testing::Message() << "puff " << i);
		const Spawn &s = (*spawns)[i];
		EXPECT_EQ(s.type, 4);
		EXPECT_EQ(s.x, expected[i].x);
		EXPECT_EQ(s.y, expected[i].y);
		EXPECT_EQ(s.vx, expected[i].vx);
		EXPECT_EQ(s.vy, expected[i].vy);
		EXPECT_EQ(s.direction, 0);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
	}
}

// It falls without a cap and is removed on the first frame that starts
// below y 0x50000; the frame's move and its puff of wait 1 still come.
TEST_F(NpcAct140BossTest, Type159IsRemovedOnceFarBelow)
{
	const struct
	{
		int y;
		bool removed;
	} cases[] = {{0x50000, false}, {0x50001, true}, {0x60000, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "y 0x" << std::hex << c.y);
		NPCHAR *wreck = Make(159, FACING_LEFT, 2);
		wreck->y = c.y;
		wreck->vy = 0x5FF;
		spawns->clear();
		Run(wreck);
		EXPECT_EQ((wreck->state & STATE_ALIVE) == 0, c.removed);
		EXPECT_EQ(wreck->vy, 0x63F); // no cap
		EXPECT_EQ(wreck->y, c.y + 0x63F);
		EXPECT_EQ(SpawnsOf(4), 1); // wait 1
	}
}

} // namespace
} // namespace npctest
