// NPC behaviours 200 to 219: the beast's volley, its corpse and its shot;
// the hopping creature; the falling spike and block; the countdown bomb and
// its digits; the two fliers from the screen's edge and the gunner's shot;
// the picture by event number; the flying mount; the phantom and its shot;
// the ground jaw; the pictures; the scripted character; the drifting cloud;
// and the spawner of wind and smoke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Bullet.h"
#include "Frame.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

constexpr RECT kNone = {0, 0, 0, 0};

class NpcAct200Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		InitBullet();
		gFrame.quake = 0;
	}
	void TearDown() override
	{
		InitBullet();
		gFrame.quake = 0;
		gMC.state = 0;
		gMC.equip = 0;
		NpcBehaviourTest::TearDown();
	}

	// The beast as its table row has it: life above its threshold of 950,
	// worth 10, a 40 x 40 picture about its position.
	NPCHAR *Beast(int direction = FACING_LEFT, int action = 0)
	{
		NPCHAR *npc = Make(200, direction, action);
		npc->life = 1000;
		npc->exp = 10;
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 5;
		npc->view_box = {0x2800, 0x2800, 0x2800, 0x2800};
		return npc;
	}

	// Runs until the record is freed; the frame (from 1) on which it went, or
	// 0 when it is still there after `limit` frames.
	static int FramesUntilGone(NPCHAR *npc, int limit)
	{
		for (int frame = 1; frame <= limit; ++frame)
		{
			Run(npc);
			if (npc->state == 0)
				return frame;
		}
		return 0;
	}

	// The pictures shown on each of `frames` frames.
	static std::vector<RECT> Pictures(NPCHAR *npc, int frames)
	{
		std::vector<RECT> shown;
		for (int i = 0; i < frames; ++i)
		{
			Run(npc);
			shown.push_back(npc->rect);
		}
		return shown;
	}
};

::testing::AssertionResult SamePictures(const std::vector<RECT> &got, const std::vector<RECT> &expected)
{
	if (got.size() != expected.size())
		return ::testing::AssertionFailure() << got.size() << " pictures, expected " << expected.size();
	for (size_t i = 0; i < got.size(); ++i)
	{
		if (!SameRect(got[i], expected[i]))
			return ::testing::AssertionFailure()
				<< "frame " << i + 1 << ": " << RectText(got[i]) << " expected " << RectText(expected[i]);
	}
	return ::testing::AssertionSuccess();
}

// The speed of `speed` pixels a frame from (x, y) toward (tx, ty), turned by
// `spread`: the aim of the shooters, worked out here from the angle tables.
void AimedSpeed(int x, int y, int tx, int ty, int spread, int speed, int *vx, int *vy)
{
	const unsigned char angle = static_cast<unsigned char>((GetArktan(x - tx, y - ty) + spread) & 0xFF);
	*vx = GetCos(angle) * speed;
	*vy = GetSin(angle) * speed;
}

// --- type 200: the beast ---------------------------------------------------------------

// Idle, it notices a player within 0xE000 either side (bounds excluded, at
// any height), but only once its pause after a volley has run out.
TEST_F(NpcAct200Test, BeastNoticesAPlayerInReachOnceItsPauseIsOver)
{
	const struct
	{
		int dx, dy;
		int pause;      // counter1 in the idle state
		int noticed_on; // the frame it rears up on, 0: not within 10 frames
	} cases[] = {{0xDFFF, 0, 0, 1}, {-0xDFFF, 0x40000, 0, 1}, {0xE000, 0, 0, 0}, {-0xE000, 0, 0, 0},
		{0x100, 0, 4, 4}, {0x100, 0, 1, 1}, {FAR, 0, 0, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " pause " << c.pause);
		NPCHAR *npc = Beast(FACING_LEFT, 10);
		npc->counter1 = c.pause;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		int noticed_on = 0;
		for (int frame = 1; frame <= 10 && noticed_on == 0; ++frame)
		{
			Run(npc);
			if (npc->action_no != 10)
				noticed_on = frame;
		}
		EXPECT_EQ(noticed_on, c.noticed_on);
		EXPECT_EQ(npc->action_no, c.noticed_on != 0 ? 20 : 10);
	}
}

// Idle, it breathes: picture 0, then 1 from its 31st frame, then 0 again
// from its 62nd.
TEST_F(NpcAct200Test, BeastBreathesWhileIdle)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Beast(direction);
		const int row = direction == FACING_LEFT ? 0 : 40;
		const RECT rest = {0, row, 40, row + 40}, breath = {40, row, 80, row + 40};
		std::vector<RECT> expected(30, rest);
		expected.resize(61, breath);
		expected.push_back(rest);
		EXPECT_TRUE(SamePictures(Pictures(npc, 62), expected));
		EXPECT_EQ(npc->action_no, 10);
	}
}

// It rears up for 31 frames facing the player (pictures 3 and 2 by turns of
// two frames), then spits five shots of type 202 eight frames apart from
// its mouth on the side it faces, at the point where the player stood when
// the volley began, spread +-6 at 3 pixels a frame, each with sound 33;
// after 61 frames of volley it idles for Random(100, 200) frames before it
// can notice him again.
TEST_F(NpcAct200Test, BeastRearsUpAndSpitsAVolleyAtWhereThePlayerStood)
{
	for (int side : {-1, 1})
	{
		SCOPED_TRACE(testing::Message() << "player on side " << side);
		InitNpChar();
		spawns->clear();
		sounds->clear();
		msvc_srand(7);
		int spread[5];
		for (int &s : spread)
			s = Random(-6, 6);
		const int pause = Random(100, 200);
		msvc_srand(7);

		NPCHAR *npc = Beast(side < 0 ? FACING_RIGHT : FACING_LEFT);
		const int px = X0 + side * 0x8000;
		const int py = Y0 - 0x1000;
		gMC.x = px;
		gMC.y = py;
		std::vector<int> shot_frames;
		std::vector<RECT> rearing;
		for (int frame = 1; frame <= 93; ++frame)
		{
			const size_t before = spawns->size();
			Run(npc);
			if (frame >= 2 && frame <= 5)
				rearing.push_back(npc->rect);
			if (spawns->size() > before)
				shot_frames.push_back(frame);
			if (frame == 33)
				gMC.x = X0 - side * 0x8000; // he moves to the other side
		}
		EXPECT_EQ(shot_frames, (std::vector<int>{33, 41, 49, 57, 65}));
		const int row = side < 0 ? 0 : 40;
		EXPECT_TRUE(SamePictures(rearing, {{120, row, 160, row + 40}, {80, row, 120, row + 40}, {80, row, 120, row + 40}, {120, row, 160, row + 40}}));
		EXPECT_EQ(npc->direction, side < 0 ? FACING_LEFT : FACING_RIGHT);
		ASSERT_EQ(spawns->size(), 5u);
		const int mouth = X0 + side * 0x1C00;
		for (size_t i = 0; i < spawns->size(); ++i)
		{
			const Spawn &s = (*spawns)[i];
			int vx;
			int vy;
			AimedSpeed(mouth, Y0, px, py, spread[i], 3, &vx, &vy);
			EXPECT_EQ(s.type, 202);
			EXPECT_EQ(s.x, mouth);
			EXPECT_EQ(s.y, Y0);
			EXPECT_EQ(s.vx, vx) << "shot " << i;
			EXPECT_EQ(s.vy, vy) << "shot " << i;
			EXPECT_EQ(s.start, 0x100);
			EXPECT_EQ(s.parent, nullptr);
		}
		EXPECT_EQ(SoundsOf(33), 5);
		EXPECT_TRUE(RectIs(npc->rect, {160, row, 200, row + 40})) << "its mouth open";

		// The pause: with the player in reach it rears up again only when
		// it has run out.
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_EQ(npc->counter1, pause);
		Run(npc, pause - 1);
		EXPECT_EQ(npc->action_no, 10);
		Run(npc);
		EXPECT_EQ(npc->action_no, 20);
	}
}

// A hidden player hears none of the shots, which still come.
TEST_F(NpcAct200Test, BeastShotsAreSilentWhileThePlayerIsHidden)
{
	NPCHAR *npc = Beast(FACING_LEFT, 30);
	gMC.x = X0 - 0x4000;
	gMC.y = Y0;
	gMC.state = MY_STATE_HIDDEN;
	Run(npc, 61);
	EXPECT_EQ(SpawnsOf(202), 5);
	EXPECT_EQ(SoundsOf(33), 0);
}

// Below 950 life, in any state below 100, it dies at once into its corpse:
// sound 72, eight puffs of smoke and the explosion caret, its experience as
// crystals, harmless and no longer shootable; the corpse (picture 5) stays
// and does not die again.
TEST_F(NpcAct200Test, BeastBelow950LifeFallsIntoItsCorpseOnce)
{
	const struct
	{
		int state, life;
		bool dies;
	} cases[] = {{0, 949, true}, {10, 949, true}, {21, 600, true}, {31, 1, true}, {100, 949, false},
		{10, 950, false}, {31, 950, false}};
	for (const auto &c : cases)
	{
		for (int direction : {FACING_LEFT, FACING_RIGHT})
		{
			SCOPED_TRACE(testing::Message() << "state " << c.state << " life " << c.life << " direction " << direction);
			InitNpChar();
			InitCaret();
			sounds->clear();
			NPCHAR *npc = Beast(direction, c.state);
			npc->life = c.life;
			npc->action_wait = 5;
			Run(npc);
			EXPECT_EQ(SoundsOf(72), c.dies ? 1 : 0);
			EXPECT_EQ(Alive(NPC_TYPE_SMOKE), c.dies ? 8 : 0);
			EXPECT_EQ(Carets(12), c.dies ? 1 : 0);
			EXPECT_EQ(Alive(NPC_TYPE_CRYSTAL), c.dies ? 2 : 0) << "10 as two crystals of 5";
			EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, !c.dies);
			if (!c.dies)
				continue;
			EXPECT_EQ(npc->action_no, 100);
			EXPECT_EQ(npc->action_wait, 5) << "its wait kept";
			EXPECT_EQ(npc->contact_damage, 0);
			Run(npc, 3);
			const int row = direction == FACING_LEFT ? 0 : 40;
			EXPECT_TRUE(RectIs(npc->rect, {200, row, 240, row + 40}));
			EXPECT_EQ(SoundsOf(72), 1) << "it dies once";
			EXPECT_EQ(npc->state, STATE_ALIVE) << "the corpse stays";
		}
	}
}

// --- types 201, 216 and 211: pictures ----------------------------------------------------

// The corpse picture faces left in direction 0 and right in every other;
// the tall picture is one for all; the numbered picture is chosen by the
// event number 0 to 3, and any other number shows nothing.
TEST_F(NpcAct200Test, StillPictures)
{
	const struct
	{
		int type, direction, event_no;
		RECT expected;
	} cases[] = {{201, FACING_LEFT, 0, {200, 0, 240, 40}}, {201, FACING_RIGHT, 0, {200, 40, 240, 80}},
		{201, FACING_UP, 0, {200, 40, 240, 80}}, {201, 5, 0, {200, 40, 240, 80}},
		{216, FACING_LEFT, 0, {256, 192, 272, 216}}, {216, FACING_RIGHT, 3, {256, 192, 272, 216}},
		{211, FACING_LEFT, 0, {256, 200, 272, 216}}, {211, FACING_RIGHT, 1, {272, 200, 288, 216}},
		{211, FACING_LEFT, 2, {288, 200, 304, 216}}, {211, FACING_LEFT, 3, {304, 200, 320, 216}},
		{211, FACING_LEFT, 4, kNone}, {211, FACING_LEFT, -1, kNone}, {211, FACING_LEFT, 1000, kNone}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction << " event " << c.event_no);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->event_no = c.event_no;
		npc->rect = {1, 2, 3, 4};
		Run(npc, 2);
		EXPECT_TRUE(RectIs(npc->rect, c.expected));
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->y, Y0);
	}
}

// --- types 202 and 209: straight shots ------------------------------------------------------

struct ShotCase
{
	int type;
	int hold; // frames each picture shows
	std::vector<RECT> pictures;
};

const ShotCase kShots[] = {
	{202, 2, {{184, 216, 200, 240}, {200, 216, 216, 240}, {216, 216, 232, 240}}},
	{209, 3, {{232, 96, 248, 112}, {200, 112, 216, 128}, {216, 112, 232, 128}, {232, 112, 248, 128}}}};

// A shot flies straight at its speed, cycling its pictures, for 300 frames;
// on the 301st it ends with caret 2 where it has got to.
TEST_F(NpcAct200Test, ShotsFlyStraightAndEndAfter300Frames)
{
	for (const ShotCase &c : kShots)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		InitNpChar();
		InitCaret();
		NPCHAR *npc = Make(c.type);
		npc->vx = -0x300;
		npc->vy = 0x120;
		// The first picture shows one frame less: its count starts with the
		// shot's first frame.
		std::vector<RECT> expected(c.hold - 1, c.pictures[0]);
		for (int round = 0; round < 2; ++round)
			for (size_t i = round == 0 ? 1 : 0; i < c.pictures.size(); ++i)
				expected.insert(expected.end(), c.hold, c.pictures[i]);
		const std::vector<RECT> shown = Pictures(npc, static_cast<int>(expected.size()));
		EXPECT_TRUE(SamePictures(shown, expected));
		EXPECT_EQ(npc->x, X0 - 0x300 * static_cast<int>(expected.size()));
		EXPECT_EQ(npc->y, Y0 + 0x120 * static_cast<int>(expected.size()));
		Run(npc, 300 - static_cast<int>(expected.size()));
		EXPECT_EQ(npc->state, STATE_ALIVE);
		EXPECT_EQ(Carets(2), 0);
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(Carets(2), 1);
		EXPECT_EQ(gCrt[0].x, X0 - 0x300 * 301);
	}
}

// Any of the eight low collision bits ends a shot on its next frame, with
// caret 2 where it was; water and currents do not.
TEST_F(NpcAct200Test, ShotsEndOnWhatTheyMeet)
{
	const struct
	{
		unsigned int bits;
		bool ends;
	} cases[] = {{HIT_WALL_LEFT, true}, {HIT_CEILING, true}, {HIT_FLOOR, true}, {0x80, true}, {HIT_WATER, false},
		{0, false}};
	for (const ShotCase &shot : kShots)
	{
		for (const auto &c : cases)
		{
			SCOPED_TRACE(testing::Message() << "type " << shot.type << " bits " << c.bits);
			InitNpChar();
			InitCaret();
			NPCHAR *npc = Make(shot.type);
			npc->vx = 0x200;
			npc->hit_flags = c.bits;
			Run(npc);
			EXPECT_EQ(npc->state, c.ends ? 0 : STATE_ALIVE);
			EXPECT_EQ(Carets(2), c.ends ? 1 : 0);
			if (c.ends)
			{
				EXPECT_EQ(gCrt[0].x, X0);
			}
		}
	}
}

// --- type 203: the hopping creature ------------------------------------------------------------

// Sitting (after its first 8 frames) it shows picture 1 while the player is
// within 0xE000 either side and 0xA000 up or down, and crouches to hop when
// he comes within 0x6000 either side, 0xA000 above and 0x6000 below.
TEST_F(NpcAct200Test, HopperWatchesAndCrouchesForAPlayerClose)
{
	const struct
	{
		int dx, dy;
		int frame; // its picture while sitting
		bool crouches;
	} cases[] = {{0xDFFF, 0, 1, false}, {0xE000, 0, 0, false}, {-0x9000, 0x9FFF, 1, false}, {0x100, 0xA000, 0, false},
		{0x5FFF, 0, 1, true}, {-0x5FFF, -0x9FFF, 1, true}, {0x100, -0xA000, 0, false}, {0x100, 0x5FFF, 1, true},
		{0x100, 0x6000, 1, false}, {0x6000, 0, 1, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(203, FACING_LEFT, 1);
		npc->action_wait = 8;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.crouches ? 2 : 1);
		EXPECT_EQ(npc->anim_frame, c.crouches ? 0 : c.frame);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// A fresh one sits lowered by 0x600 and does nothing for its first 8 frames
// even with the player beside it; a shot makes it crouch at once, whoever is
// near.
TEST_F(NpcAct200Test, HopperWaitsEightFramesUnlessShot)
{
	NPCHAR *npc = Make(203);
	gMC.x = X0 + 0x1000;
	gMC.y = Y0;
	Run(npc, 7);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->anim_frame, 0);
	EXPECT_EQ(npc->x, X0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);

	NPCHAR *shot = Make(203, FACING_LEFT, 0, 171);
	gMC.x = FAR;
	shot->hurt_timer = 16;
	Run(shot);
	EXPECT_EQ(shot->action_no, 2);
	shot->y = Y0 + 0x600;
	shot->vy = 0;
	Run(shot);
	EXPECT_EQ(shot->y, Y0 + 0x600 + 0x40) << "gravity";
}

// Crouched for 9 frames, it hops up at 0x5FF and 0x100 toward its facing
// (sound 30, picture 2), and on the floor it stops, sits again and lands
// with sound 23; neither sound is heard while the player is hidden.
TEST_F(NpcAct200Test, HopperHopsTowardItsFacingAndLands)
{
	const struct
	{
		int direction;
		bool hidden;
		int vx;
	} cases[] = {{FACING_LEFT, false, -0x100}, {FACING_RIGHT, false, 0x100}, {FACING_RIGHT, true, 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " hidden " << c.hidden);
		InitNpChar();
		sounds->clear();
		gMC.state = c.hidden ? MY_STATE_HIDDEN : 0;
		NPCHAR *npc = Make(203, c.direction, 2);
		Run(npc, 8);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->y, Y0 + 8 * 0x40 * 9 / 2) << "falling in place";
		npc->y = Y0;
		npc->vy = 0;
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->vy, -0x5FF + 0x40);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->y, Y0 - 0x5FF + 0x40);
		EXPECT_EQ(SoundsOf(30), c.hidden ? 0 : 1);
		const int row = c.direction == FACING_LEFT ? 80 : 96;
		EXPECT_TRUE(RectIs(npc->rect, {32, row, 48, row + 16}));
		Run(npc, 5);
		EXPECT_EQ(npc->x, X0 + 6 * c.vx);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0 + 6 * c.vx);
		EXPECT_EQ(SoundsOf(23), c.hidden ? 0 : 1);
	}
}

// --- types 204 and 205: the spike and the block ----------------------------------------------------

// Both wait for the player strictly within 0x1800 either side and strictly
// below them; the block first sinks by 0x800, and is tested where it sank
// to.
TEST_F(NpcAct200Test, SpikeAndBlockWaitForThePlayerBelow)
{
	const struct
	{
		int type, dx, dy;
		bool drops;
	} cases[] = {{204, 0x17FF, 1, true}, {204, -0x17FF, 0x40000, true}, {204, 0x1800, 0x1000, false},
		{204, 0, 0, false}, {204, 0, -0x1000, false}, {205, 0, 0x801, true}, {205, -0x17FF, 0x1000, true},
		{205, 0, 0x800, false}, {205, 0x1800, 0x1000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(c.type);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.drops ? 2 : 1);
		EXPECT_EQ(npc->target_x, X0);
		EXPECT_EQ(npc->y, Y0 + (c.type == 205 ? 0x800 : 0));
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// Roused, each trembles for 30 frames, one pixel left of its place on every
// other six, and starts to fall on the 31st with its falling picture.
TEST_F(NpcAct200Test, SpikeAndBlockTrembleThirtyFramesThenFall)
{
	const struct
	{
		int type;
		RECT falling;
	} cases[] = {{204, {240, 144, 256, 160}}, {205, {128, 80, 144, 112}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 2);
		npc->target_x = X0;
		std::vector<int> offsets;
		for (int frame = 1; frame <= 30; ++frame)
		{
			Run(npc);
			offsets.push_back(npc->x - X0);
			ASSERT_EQ(npc->action_no, 2) << "frame " << frame;
		}
		std::vector<int> expected;
		for (int wait = 1; wait <= 30; ++wait)
			expected.push_back((wait / 6) % 2 == 1 ? -0x200 : 0);
		EXPECT_EQ(offsets, expected);
		EXPECT_EQ(npc->y, Y0) << "no fall while it trembles";
		Run(npc);
		EXPECT_EQ(npc->action_no, 3);
		EXPECT_TRUE(RectIs(npc->rect, c.falling));
	}
}

// Falling, both gain 0x20 a frame up to 0xC00.
TEST_F(NpcAct200Test, SpikeAndBlockFallUpToTheirCap)
{
	for (int type : {204, 205})
	{
		SCOPED_TRACE(testing::Message() << "type " << type);
		NPCHAR *npc = Make(type, FACING_LEFT, 3);
		Run(npc, 3);
		EXPECT_EQ(npc->vy, 3 * 0x20);
		EXPECT_EQ(npc->y, Y0 + (1 + 2 + 3) * 0x20);
		Run(npc, 100);
		EXPECT_EQ(npc->vy, 0xC00);
	}
}

// The spike breaks on the first frame it meets any of the eight low bits:
// sound 12 (unheard while the player is hidden), four puffs of smoke and the
// explosion caret, and it is gone; water does not stop it.
TEST_F(NpcAct200Test, SpikeBreaksOnWhatItMeets)
{
	const struct
	{
		unsigned int bits;
		bool hidden;
		bool breaks;
	} cases[] = {{HIT_FLOOR, false, true}, {HIT_WALL_RIGHT, false, true}, {0x40, true, true}, {HIT_WATER, false, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits " << c.bits << " hidden " << c.hidden);
		InitNpChar();
		InitCaret();
		sounds->clear();
		gMC.state = c.hidden ? MY_STATE_HIDDEN : 0;
		NPCHAR *npc = Make(204, FACING_LEFT, 3);
		npc->view_box.back = 0x1000;
		npc->hit_flags = c.bits;
		Run(npc);
		EXPECT_EQ(npc->state, c.breaks ? 0 : STATE_ALIVE);
		EXPECT_EQ(SoundsOf(12), c.breaks && !c.hidden ? 1 : 0);
		EXPECT_EQ(Alive(NPC_TYPE_SMOKE), c.breaks ? 4 : 0);
		EXPECT_EQ(Carets(12), c.breaks ? 1 : 0);
	}
}

// The falling block crushes (127) while it is above the player and is
// then no solid block; level with him or below him it is harmless and
// solid.
TEST_F(NpcAct200Test, FallingBlockIsDeadlyOnlyAboveThePlayer)
{
	const struct
	{
		int dy;
		int damage;
		bool solid;
	} cases[] = {{0x10000, 127, false}, {1, 127, false}, {0, 0, true}, {-0x2000, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.dy << " below");
		NPCHAR *npc = Make(205, FACING_LEFT, 3);
		npc->attr_bits = c.solid ? 0 : NPC_ATTR_PUSH_HARD;
		// It is compared where it stands before this frame's move.
		gMC.x = X0;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.solid);
	}
}

// It lands only after 8 frames of fall, whatever it meets before: then it
// stops (sound 12, four puffs, the block's shock of bullet kind 24), is a
// harmless solid block, and can be shot from its 5th frame on the ground.
TEST_F(NpcAct200Test, FallingBlockLandsThenBecomesShootable)
{
	NPCHAR *npc = Make(205, FACING_LEFT, 3);
	npc->view_box.back = 0x1000;
	gMC.x = X0;
	gMC.y = Y0 + 0x10000;
	npc->hit_flags = HIT_FLOOR;
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(SoundsOf(12), 0);
	const int y = npc->y;
	const int vy = npc->vy;
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->vy, 0);
	EXPECT_EQ(npc->y, y) << "no move on the landing frame (it fell at " << vy << ")";
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_HARD);
	EXPECT_EQ(SoundsOf(12), 1);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(CountBulletNum(24), 1);
	for (int frame = 1; frame <= 4; ++frame)
	{
		Run(npc);
		EXPECT_FALSE(npc->attr_bits & NPC_ATTR_SHOOTABLE) << "frame " << frame;
	}
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_EQ(npc->action_no, 5);
	Run(npc, 20);
	EXPECT_EQ(npc->y, y) << "it stays where it landed";
	EXPECT_EQ(SoundsOf(12), 1);
}

// --- types 206 and 207: the bomb and its digits -----------------------------------------------------

// A fresh bomb rests from a random point Random(0, 50) of its 50 frames,
// then starts to bob (vy 0x300 at once held to 0x100), and waits.
TEST_F(NpcAct200Test, BombRestsARandomWhileThenBobs)
{
	const struct
	{
		int draw;
		int frames; // until it bobs
	} cases[] = {{0, 50}, {20, 30}, {48, 2}, {49, 1}, {50, 1}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "draw " << c.draw);
		SeedForFirstDraw(0, 50, c.draw);
		NPCHAR *npc = Make(206);
		Run(npc, c.frames - 1);
		EXPECT_EQ(npc->action_no, c.frames > 1 ? 1 : 0);
		EXPECT_EQ(npc->y, Y0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 2);
		EXPECT_EQ(npc->vy, 0x100);
		EXPECT_EQ(npc->y, Y0 + 0x100);
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ(npc->counter1, 120);
		Run(npc);
		EXPECT_EQ(npc->vy, 0x100 - 0x10) << "below home it rises";
	}
}

// Bobbing, it starts its countdown for a player within 0xA000 either side
// (at any height) or when shot.
TEST_F(NpcAct200Test, BombCountsDownForAPlayerNearOrAShot)
{
	const struct
	{
		int dx, dy, hurt;
		bool counts;
	} cases[] = {{0x9FFF, 0x40000, 0, true}, {-0x9FFF, 0, 0, true}, {0xA000, 0, 0, false}, {FAR, 0, 1, true},
		{FAR, 0, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy << " hurt " << c.hurt);
		NPCHAR *npc = Make(206, FACING_LEFT, 2);
		npc->target_y = Y0;
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.counts ? 3 : 2);
	}
}

// The countdown shows the digits 0 to 4 a second apart, each spawned 0x2000
// right of and 0x800 below the bomb, and on its 301st frame the bomb
// explodes: a hit box 0x10000 each side and 0xC800 up and down dealing 30,
// sound 35, 100 puffs of smoke spread over 0x10000, quake 20, and its end
// through the engine.
TEST_F(NpcAct200Test, BombShowsItsDigitsThenExplodes)
{
	NPCHAR *npc = Make(206, FACING_LEFT, 3);
	npc->target_y = Y0;
	std::vector<int> digit_frames;
	for (int frame = 1; frame <= 300; ++frame)
	{
		const size_t before = spawns->size();
		Run(npc);
		if (spawns->size() > before)
		{
			const Spawn &s = spawns->back();
			EXPECT_EQ(s.type, 207);
			EXPECT_EQ(s.direction, static_cast<int>(digit_frames.size())) << "the digit";
			EXPECT_EQ(s.x, npc->x - npc->vx + 0x2000) << "before its move";
			EXPECT_EQ(s.y, npc->y - npc->vy + 0x800);
			EXPECT_EQ(s.start, 0x100);
			digit_frames.push_back(frame);
		}
	}
	EXPECT_EQ(digit_frames, (std::vector<int>{1, 61, 121, 181, 241}));
	EXPECT_EQ(npc->state, STATE_ALIVE);
	EXPECT_EQ(SoundsOf(35), 0);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 0);

	Run(npc);
	EXPECT_EQ(npc->state, STATE_ALIVE | NPC_STATE_KILLED);
	EXPECT_EQ(npc->contact_damage, 30);
	EXPECT_EQ(npc->hit_box.front, 0x10000);
	EXPECT_EQ(npc->hit_box.back, 0x10000);
	EXPECT_EQ(npc->hit_box.top, 0xC800);
	EXPECT_EQ(npc->hit_box.bottom, 0xC800);
	EXPECT_EQ(SoundsOf(35), 1);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 100);
	EXPECT_EQ(gFrame.quake, 20);
	int farthest = 0;
	for (const NPCHAR &puff : gNPC)
		if ((puff.state & STATE_ALIVE) && puff.npc_code == NPC_TYPE_SMOKE)
			farthest = std::max(farthest, std::abs(puff.x - npc->x + npc->vx));
	EXPECT_LE(farthest, 0x10000);
	EXPECT_GT(farthest, 0x8000) << "spread wide";
}

// A digit shows the number of its direction (an unknown one shows nothing),
// clicks (sound 43), slides nine pixels to the right, and after resting 30
// frames is gone on its 40th frame.
TEST_F(NpcAct200Test, DigitShowsItsNumberSlidesAndGoes)
{
	const struct
	{
		int direction;
		RECT picture;
	} cases[] = {{0, {0, 144, 16, 160}}, {1, {16, 144, 32, 160}}, {2, {32, 144, 48, 160}}, {3, {48, 144, 64, 160}},
		{4, {64, 144, 80, 160}}, {5, kNone}, {-1, kNone}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(207, c.direction);
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.picture));
		EXPECT_EQ(SoundsOf(43), 1);
		Run(npc, 8);
		EXPECT_EQ(npc->x, X0 + 9 * 0x200);
		EXPECT_EQ(npc->action_no, 2);
		Run(npc, 30);
		EXPECT_EQ(npc->state, STATE_ALIVE);
		EXPECT_EQ(npc->x, X0 + 9 * 0x200);
		EXPECT_TRUE(RectIs(npc->rect, c.picture));
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SoundsOf(43), 1);
	}
}

// --- types 208 and 210: the fliers from the screen's edge ------------------------------------------------

// Dormant they are unseen, harmless, still and not shootable until the
// player is strictly within 0x2000 either side (at any height); then they
// come in 0x20000 behind him, toward him at 0x2FF and rising at 0x200,
// shootable and harmful (the gunner 6, the chaser 2). Only the chaser shows
// itself on that frame.
TEST_F(NpcAct200Test, EdgeFliersWakeBehindThePlayer)
{
	const struct
	{
		int type, direction, dx, dy;
		bool wakes;
		int damage;
	} cases[] = {{208, FACING_LEFT, 0x1FFF, 0x40000, true, 6}, {208, FACING_RIGHT, -0x1FFF, 0, true, 6},
		{208, FACING_LEFT, 0x2000, 0, false, 0}, {208, FACING_RIGHT, -0x2000, 0, false, 0},
		{210, FACING_LEFT, 0, -0x40000, true, 2}, {210, FACING_RIGHT, 0x1FFF, 0, true, 2},
		{210, FACING_LEFT, 0x2000, 0, false, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction << " player at " << c.dx
										<< ", " << c.dy);
		NPCHAR *npc = Make(c.type, c.direction);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->contact_damage = 9;
		npc->vx = 0x123;
		npc->vy = 0x45;
		npc->rect = {248, 80, 272, 104};
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 1 : 0);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, c.wakes);
		if (!c.wakes)
		{
			EXPECT_EQ(npc->rect.right, 0) << "unseen";
			EXPECT_EQ(npc->vx, 0);
			EXPECT_EQ(npc->vy, 0);
			EXPECT_EQ(npc->x, X0);
			continue;
		}
		const int side = c.direction == FACING_LEFT ? 1 : -1;
		EXPECT_EQ(npc->x, gMC.x + side * 0x20000);
		EXPECT_EQ(npc->vx, -side * 0x2FF);
		EXPECT_EQ(npc->vy, -0x200);
		EXPECT_EQ(npc->y, Y0) << "it does not move on that frame";
		EXPECT_EQ(npc->target_y, Y0);
		if (c.type == 208)
		{
			EXPECT_EQ(npc->target_x, X0);
			EXPECT_EQ(npc->counter1, c.direction);
			EXPECT_TRUE(RectIs(npc->rect, {248, 80, 272, 104})) << "its picture is not chosen on that frame";
		}
		else
		{
			const int left = c.direction == FACING_LEFT ? 0 : 32;
			EXPECT_TRUE(RectIs(npc->rect, {left, 112, left + 16, 128}));
		}
	}
}

// Flying, both face the player and steer toward him by 0x10 a frame (right
// when level) and toward their home height by 8, within 0x2FF and 0x200,
// moving at half speed while hurt.
TEST_F(NpcAct200Test, EdgeFliersSteerTowardThePlayer)
{
	const struct
	{
		int type;
		int dx, home_dy; // the player's side, the home's height below
		int vx, vy, hurt;
		int expected_vx, expected_vy;
	} cases[] = {{208, -0x4000, 0x1000, 0, 0, 0, -0x10, 8}, {210, 0x4000, -0x1000, 0, 0, 0, 0x10, -8},
		{208, 0, 0, 0x2F8, 0x1FC, 0, 0x2FF, 0x1F4}, {210, -0x100, 0, -0x2F8, -0x1FC, 0, -0x2FF, -0x200},
		{208, 0x4000, 0x1000, 0x100, 0x100, 5, 0x110, 0x108}, {210, 0x4000, 0x1000, -0x101, 0x101, 5, -0xF1, 0x109}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " player at " << c.dx << " vx " << c.vx);
		NPCHAR *npc = Make(c.type, FACING_LEFT, 1);
		npc->target_x = X0;
		npc->target_y = Y0 + c.home_dy;
		npc->vx = c.vx;
		npc->vy = c.vy;
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		gMC.x = X0 + c.dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->vx, c.expected_vx);
		EXPECT_EQ(npc->vy, c.expected_vy);
		const int divisor = c.hurt != 0 ? 2 : 1;
		EXPECT_EQ(npc->x, X0 + c.expected_vx / divisor);
		EXPECT_EQ(npc->y, Y0 + c.expected_vy / divisor);
		EXPECT_EQ(npc->direction, c.dx < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// Flying, both beat their wings: their two pictures of the side they face,
// a new one every 2 frames (the first shown one frame, its count starting
// with the flight), the gunner's well before its warning flash.
TEST_F(NpcAct200Test, EdgeFliersBeatTheirWings)
{
	const struct
	{
		int type, side; // the player's side
		RECT up, down;
	} cases[] = {{208, -1, {248, 80, 272, 104}, {272, 80, 296, 104}}, {208, 1, {248, 104, 272, 128}, {272, 104, 296, 128}},
		{210, -1, {0, 112, 16, 128}, {16, 112, 32, 128}}, {210, 1, {32, 112, 48, 128}, {48, 112, 64, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " player on side " << c.side);
		NPCHAR *npc = Make(c.type, c.side < 0 ? FACING_RIGHT : FACING_LEFT, 1);
		npc->target_x = X0;
		npc->target_y = Y0;
		gMC.x = X0 + c.side * 0x8000;
		gMC.y = Y0;
		EXPECT_TRUE(SamePictures(Pictures(npc, 6), {c.up, c.down, c.down, c.up, c.up, c.down}));
		EXPECT_EQ(npc->direction, c.side < 0 ? FACING_LEFT : FACING_RIGHT);
	}
}

// The gunner thrown back by a wall flies off it at 0x200.
TEST_F(NpcAct200Test, GunnerIsThrownBackByWalls)
{
	const struct
	{
		unsigned int bits;
		int vx;
	} cases[] = {{HIT_WALL_LEFT, 0x200}, {HIT_WALL_RIGHT, -0x200}, {HIT_FLOOR, -0x10 - 0x100}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bits " << c.bits);
		NPCHAR *npc = Make(208, FACING_LEFT, 1);
		npc->vx = -0x100;
		npc->hit_flags = c.bits;
		gMC.x = X0 - 0x4000;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->vx, c.vx);
	}
}

// A gunner that has lost the player by more than 0x32000 (from where it has
// moved to) goes back to its home x, dormant, unseen and harmless, with its
// starting direction; the chaser never goes back.
TEST_F(NpcAct200Test, GunnerGoesHomeWhenItLosesThePlayerTheChaserNever)
{
	const struct
	{
		int type, dx;
		bool dormant;
	} cases[] = {{208, 0x32000, false}, {208, 0x32001, true}, {208, -0x32001, true}, {210, 0x100000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " player " << c.dx << " away");
		NPCHAR *npc = Make(c.type, FACING_RIGHT, 1);
		npc->x = X0 + 0x5000;
		npc->target_x = X0;
		npc->target_y = Y0;
		npc->counter1 = FACING_RIGHT;
		npc->contact_damage = 6;
		// After this frame's step of 0x10 toward him it stands at
		// X0 + 0x5000 -+ 0x10.
		const int moved = c.dx < 0 ? -0x10 : 0x10;
		gMC.x = X0 + 0x5000 + moved + c.dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.dormant ? 0 : 1);
		if (c.dormant)
		{
			EXPECT_EQ(npc->x, X0);
			EXPECT_EQ(npc->vx, 0);
			EXPECT_EQ(npc->direction, FACING_RIGHT);
			EXPECT_EQ(npc->contact_damage, 0);
			EXPECT_EQ(npc->rect.right, 0);
		}
		else
		{
			EXPECT_EQ(npc->x, X0 + 0x5000 + moved);
		}
	}
}

// After 150 frames of flight the gunner fires a burst of 17 frames: a shot
// of type 209 on its 8th and 16th frames, aimed at the player (spread +-6, 3
// pixels a frame) with sound 39, while he is within 0x14000 either side;
// then the count starts again: two shots every 167 frames.
TEST_F(NpcAct200Test, GunnerFiresTwoShotsAfterEachRest)
{
	NPCHAR *npc = Make(208, FACING_LEFT, 1);
	npc->target_x = X0;
	npc->target_y = Y0;
	gMC.x = X0 - 0x3000;
	gMC.y = Y0 + 0x800;
	msvc_srand(3);
	std::vector<int> shot_frames;
	for (int frame = 1; frame <= 340; ++frame)
	{
		const size_t before = spawns->size();
		Run(npc);
		if (spawns->size() > before)
		{
			const Spawn &s = spawns->back();
			EXPECT_EQ(s.type, 209);
			EXPECT_EQ(s.x, npc->x) << "from where it flies";
			EXPECT_EQ(s.y, npc->y);
			const double speed = std::sqrt(static_cast<double>(s.vx) * s.vx + static_cast<double>(s.vy) * s.vy);
			EXPECT_NEAR(speed, 3 * 512, 12);
			shot_frames.push_back(frame);
		}
	}
	EXPECT_EQ(shot_frames, (std::vector<int>{150 + 8, 150 + 16, 167 + 150 + 8, 167 + 150 + 16}));
	EXPECT_EQ(SoundsOf(39), 4);
}

// The gunner's shot is aimed from its position at the player, turned by
// one draw of Random(-6, 6).
TEST_F(NpcAct200Test, GunnerShotIsAimedAtThePlayer)
{
	for (unsigned int seed = 11; seed < 31; ++seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		spawns->clear();
		msvc_srand(seed);
		const int spread = Random(-6, 6);
		msvc_srand(seed);
		NPCHAR *npc = Make(208, FACING_LEFT, 1);
		npc->action_wait = 150;
		npc->counter2 = 7;
		npc->target_y = Y0;
		gMC.x = X0 - 0x9000;
		gMC.y = Y0 - 0x4000;
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		int vx;
		int vy;
		AimedSpeed(npc->x, npc->y, gMC.x, gMC.y, spread, 3, &vx, &vy);
		EXPECT_EQ((*spawns)[0].vx, vx);
		EXPECT_EQ((*spawns)[0].vy, vy);
		EXPECT_EQ((*spawns)[0].start, 0x100);
	}
}

// Out of the gunner's range of 0x14000 the burst passes without a shot.
TEST_F(NpcAct200Test, GunnerHoldsFireBeyondItsRange)
{
	for (int dx : {0x14000, -0x14000, 0x13FFF})
	{
		SCOPED_TRACE(testing::Message() << "player " << dx << " away");
		spawns->clear();
		NPCHAR *npc = Make(208, FACING_LEFT, 1);
		npc->action_wait = 150;
		npc->counter2 = 7;
		npc->target_y = Y0;
		// Where it stands after this frame's steer toward him.
		gMC.x = X0 + (dx < 0 ? -0x10 : 0x10) + dx;
		gMC.y = Y0;
		Run(npc);
		EXPECT_EQ(SpawnsOf(209), std::abs(dx) < 0x14000 ? 1 : 0);
		EXPECT_EQ(npc->counter2, 8);
	}
}

// Late in its rest (action_wait above 120) the gunner flashes its picture 2
// in place of picture 1 on every other two frames; never before.
TEST_F(NpcAct200Test, GunnerFlashesBeforeABurst)
{
	for (int direction : {FACING_LEFT, FACING_RIGHT})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		NPCHAR *npc = Make(208, direction, 1);
		npc->target_y = Y0;
		gMC.x = direction == FACING_LEFT ? X0 - 0x100 : X0 + 0x100;
		gMC.y = Y0;
		const int top = direction == FACING_LEFT ? 80 : 104;
		const RECT flash = {296, top, 320, top + 24};
		const RECT second = {272, top, 296, top + 24};
		std::vector<int> flashes;
		int seconds = 0;
		for (int frame = 1; frame <= 150; ++frame)
		{
			npc->x = X0;
			Run(npc);
			if (SameRect(npc->rect, flash))
			{
				flashes.push_back(npc->action_wait);
				EXPECT_EQ(npc->anim_frame, 1);
			}
			if (SameRect(npc->rect, second))
				++seconds;
		}
		ASSERT_FALSE(flashes.empty());
		for (int wait : flashes)
		{
			EXPECT_GT(wait, 120);
			EXPECT_EQ((wait / 2) % 2, 1) << wait;
		}
		EXPECT_GT(seconds, 0);
	}
}

// --- type 212: the flying mount ---------------------------------------------------------------------

// Resting it sits 0x800 above its place and flaps every 31 frames between
// its pictures 0 and 1, whatever the player wears.
TEST_F(NpcAct200Test, MountRestsFlappingSlowly)
{
	gMC.equip = MY_EQUIP_ALT_SPRITE;
	NPCHAR *npc = Make(212);
	Run(npc);
	EXPECT_EQ(npc->y, Y0 - 0x800);
	EXPECT_TRUE(RectIs(npc->rect, {160, 152, 200, 192}));
	Run(npc, 30);
	EXPECT_TRUE(RectIs(npc->rect, {200, 152, 240, 192}));
	Run(npc, 31);
	EXPECT_TRUE(RectIs(npc->rect, {160, 152, 200, 192}));
	EXPECT_EQ(npc->y, Y0 - 0x800);
}

// Lifting off (state 10) it passes through the map and seeks a point 0xC00
// left of and 0x2000 above where it was by 8 a frame each way, flapping
// pictures 2 and 3 every 6 frames; flying off (state 20) it gains 0x20 a
// frame to the right up to 0x600.
TEST_F(NpcAct200Test, MountLiftsOffAndFliesAway)
{
	NPCHAR *npc = Make(212, FACING_LEFT, 10);
	npc->vx = 0x40;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->target_x, X0 - 0xC00);
	EXPECT_EQ(npc->target_y, Y0 - 0x2000);
	EXPECT_EQ(npc->vx, 0x40 - 8);
	EXPECT_EQ(npc->vy, -8);
	EXPECT_EQ(npc->x, X0 + 0x40 - 8);
	EXPECT_EQ(npc->y, Y0 - 8);
	std::vector<RECT> expected(5, RECT{240, 112, 280, 152});
	expected.resize(11, RECT{280, 112, 320, 152});
	expected.push_back(RECT{240, 112, 280, 152});
	std::vector<RECT> shown = {npc->rect};
	const std::vector<RECT> more = Pictures(npc, 11);
	shown.insert(shown.end(), more.begin(), more.end());
	EXPECT_TRUE(SamePictures(shown, expected));

	npc->action_no = 20;
	npc->vx = 0;
	npc->target_y = npc->y;
	const int x = npc->x;
	Run(npc);
	EXPECT_EQ(npc->action_no, 21);
	EXPECT_EQ(npc->vx, 0x20);
	EXPECT_EQ(npc->x, x + 0x20);
	Run(npc, 100);
	EXPECT_EQ(npc->vx, 0x600);
}

// While the player wears the other outfit, the flying pictures (2 and 3)
// are drawn 40 pixels lower; the resting ones are not.
TEST_F(NpcAct200Test, MountsFlyingPicturesFollowTheOutfit)
{
	const struct
	{
		int state, frame;
		unsigned int equip;
		RECT expected;
	} cases[] = {{11, 2, 0, {240, 112, 280, 152}}, {11, 2, MY_EQUIP_ALT_SPRITE, {240, 152, 280, 192}},
		{21, 3, MY_EQUIP_ALT_SPRITE, {280, 152, 320, 192}}, {31, 3, MY_EQUIP_ALT_SPRITE, {280, 152, 320, 192}},
		{31, 0, MY_EQUIP_ALT_SPRITE, {160, 152, 200, 192}}, {31, 1, MY_EQUIP_ALT_SPRITE | MY_EQUIP_MAP, {200, 152, 240, 192}},
		{1, 1, MY_EQUIP_ALT_SPRITE, {200, 152, 240, 192}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " frame " << c.frame << " equip " << c.equip);
		NPCHAR *npc = Make(212, FACING_LEFT, c.state);
		npc->anim_frame = c.frame;
		gMC.equip = c.equip;
		Run(npc);
		EXPECT_TRUE(RectIs(npc->rect, c.expected));
	}
}

// Asked for its rider (state 30), it spawns type 297 with itself as the
// parent, once.
TEST_F(NpcAct200Test, MountTakesItsRider)
{
	NPCHAR *npc = Make(212, FACING_LEFT, 30);
	Run(npc, 5);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &s = (*spawns)[0];
	EXPECT_EQ(s.type, 297);
	EXPECT_EQ(s.x, 0);
	EXPECT_EQ(s.y, 0);
	EXPECT_EQ(s.direction, 0);
	EXPECT_EQ(s.parent, npc);
	EXPECT_EQ(s.start, 0x100);
	EXPECT_EQ(npc->action_no, 31);
}

// --- types 213 and 214: the phantom and its shot ----------------------------------------------------------

// Hidden it is unseen and cannot be shot until the player is strictly
// within 0x1000 of its height (at any distance); then it shows itself
// 0x1E000 above (direction 0) or below (any other) its home, and starts to
// follow his height at once.
TEST_F(NpcAct200Test, PhantomHidesUntilThePlayerIsLevel)
{
	const struct
	{
		int direction, dy;
		bool shows;
	} cases[] = {{FACING_LEFT, 0xFFF, true}, {FACING_RIGHT, -0xFFF, true}, {FACING_UP, 0, true},
		{FACING_LEFT, 0x1000, false}, {FACING_RIGHT, -0x1000, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player " << c.dy << " below");
		NPCHAR *npc = Make(213, c.direction);
		gMC.x = X0 + 0x100000;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.shows ? 10 : 1);
		EXPECT_EQ(npc->target_y, Y0);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_SHOOTABLE) != 0, c.shows);
		if (!c.shows)
		{
			EXPECT_TRUE(RectIs(npc->rect, kNone));
			EXPECT_EQ(npc->y, Y0);
			continue;
		}
		const int shown_at = Y0 + (c.direction == FACING_LEFT ? -0x1E000 : 0x1E000);
		// He is below it when it shows above, above it when it shows below.
		const int step = c.direction == FACING_LEFT ? 25 : -25;
		EXPECT_EQ(npc->vy, step);
		EXPECT_EQ(npc->y, shown_at + step);
		EXPECT_TRUE(RectIs(npc->rect, {0, 0, 48, 48}));
	}
}

// Shown, it floats for 200 frames, opens for 50, then spits for 51, one
// shot of type 214 every 5 frames from the first (eleven, each with sound
// 21, thrown right at Random(2, 12) x 0x80 and up or down at
// Random(-0x200, 0x200), the vertical one drawn first), and floats again.
TEST_F(NpcAct200Test, PhantomFloatsOpensAndSpits)
{
	NPCHAR *npc = Make(213, FACING_LEFT, 10);
	npc->target_y = Y0;
	gMC.x = X0;
	gMC.y = Y0;
	const auto level = [npc]() {
		npc->y = Y0;
		npc->vy = 0;
	};
	for (int frame = 1; frame <= 200; ++frame)
	{
		level();
		Run(npc);
		ASSERT_EQ(npc->action_no, 10) << frame;
	}
	level();
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_TRUE(RectIs(npc->rect, {144, 0, 192, 48}));
	for (int frame = 1; frame <= 50; ++frame)
	{
		level();
		Run(npc);
		ASSERT_EQ(npc->action_no, 20) << frame;
	}
	level();
	Run(npc);
	EXPECT_EQ(npc->action_no, 30);
	EXPECT_TRUE(RectIs(npc->rect, {0, 48, 48, 96}));
	EXPECT_EQ(spawns->size(), 0u);

	const unsigned int seed = 21;
	msvc_srand(seed);
	std::vector<Spawn> expected;
	for (int i = 0; i < 11; ++i)
	{
		const int vy = Random(-0x200, 0x200);
		const int vx = Random(2, 12) * 0x80;
		expected.push_back({214, X0, Y0, vx, vy, 0, nullptr, 0x100});
	}
	msvc_srand(seed);
	std::vector<int> spit_frames;
	for (int frame = 1; frame <= 51; ++frame)
	{
		level();
		const size_t before = spawns->size();
		Run(npc);
		if (spawns->size() > before)
			spit_frames.push_back(frame);
		if (frame < 51)
		{
			ASSERT_EQ(npc->action_no, 30) << frame;
		}
	}
	EXPECT_EQ(spit_frames, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51}));
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->anim_frame, 1);
	EXPECT_EQ(SoundsOf(21), 11);
	ASSERT_EQ(spawns->size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		const Spawn &s = (*spawns)[i];
		EXPECT_EQ(s.type, 214);
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0);
		EXPECT_EQ(s.vx, expected[i].vx) << i;
		EXPECT_EQ(s.vy, expected[i].vy) << i;
		EXPECT_EQ(s.start, 0x100);
	}
}

// Following his height, vy steps 25 toward the player up to 0x400, a
// ceiling sends it down at 0x200 and a floor up at 0x200, at half speed
// while hurt; a player farther than 0x1E000 from its home height sends it
// home (state 40).
TEST_F(NpcAct200Test, PhantomFollowsThePlayersHeightWithinItsReach)
{
	const struct
	{
		int dy; // the player below its home, which is where it is
		int vy, hurt;
		unsigned int bits;
		int expected_vy, moved;
		int state;
	} cases[] = {{0x1000, 0, 0, 0, 25, 25, 10}, {-0x1000, 0x3F0, 0, 0, 0x3F0 - 25, 0x3F0 - 25, 10},
		{0x1000, 0x3F0, 0, 0, 0x400, 0x400, 10}, {0x1000, 0x100, 3, 0, 0x119, 0x8C, 10},
		{0x1000, 0, 0, HIT_CEILING, 0x200, 0x200, 10}, {-0x1000, 0, 0, HIT_FLOOR, -0x200, -0x200, 10},
		{-0x1000, 0, 0, HIT_FLOOR | HIT_CEILING, -0x200, -0x200, 10}, {0x1E000, 0, 0, 0, 25, 25, 10},
		{0x1E001, 0, 0, 0, 25, 25, 40}, {-0x1E001, 0, 0, 0, -25, -25, 40}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.dy << " below, vy " << c.vy << " bits " << c.bits);
		NPCHAR *npc = Make(213, FACING_LEFT, 10);
		npc->target_y = Y0;
		npc->vy = c.vy;
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		npc->hit_flags = c.bits;
		gMC.x = X0;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->vy, c.expected_vy);
		EXPECT_EQ(npc->y, Y0 + c.moved);
		EXPECT_EQ(npc->action_no, c.state);
		EXPECT_EQ(npc->x, X0);
	}
}

// Going home it steps 0x40 a frame toward its home height, up to 0x400, and
// comes back to open (state 20, picture 4) once the player's height is
// within 0x1DFFF of its home, bounds included, following him that frame.
TEST_F(NpcAct200Test, PhantomGoesHomeUntilThePlayerIsBackInReach)
{
	const struct
	{
		int dy;
		bool back;
	} cases[] = {{0x1E000, false}, {-0x1E000, false}, {0x1DFFF, true}, {-0x1DFFF, true}, {0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.dy << " below its home");
		NPCHAR *npc = Make(213, FACING_LEFT, 40);
		npc->target_y = Y0;
		npc->y = Y0 - 0x10000;
		gMC.x = X0;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.back ? 20 : 40);
		if (c.back)
		{
			EXPECT_EQ(npc->anim_frame, 4);
			// The home step, then the step toward the player.
			const int follow = Y0 - 0x10000 + 0x40 < gMC.y ? 25 : -25;
			EXPECT_EQ(npc->vy, 0x40 + follow);
			EXPECT_EQ(npc->y, Y0 - 0x10000 + 0x40 + 0x40 + follow);
		}
		else
		{
			EXPECT_EQ(npc->vy, 0x40);
			EXPECT_EQ(npc->y, Y0 - 0x10000 + 0x40);
		}
	}
	NPCHAR *npc = Make(213, FACING_LEFT, 40);
	npc->target_y = Y0;
	npc->y = Y0 + 0x40000;
	gMC.x = X0;
	gMC.y = Y0 + 0x100000;
	Run(npc, 30);
	EXPECT_EQ(npc->vy, -0x400);
}

// The phantom's shot passes walls while it still moves right, slowing by 25
// a frame; once it turns left it meets the map, and bursts on the first of
// the eight low bits: four puffs, sound 28, gone.
TEST_F(NpcAct200Test, PhantomShotTurnsBackAndBursts)
{
	NPCHAR *npc = Make(214);
	npc->vx = 0x100;
	npc->vy = -0x30;
	npc->view_box.back = 0x2000;
	Run(npc);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->vx, 0x100 - 25);
	EXPECT_EQ(npc->x, X0 + 0x100 - 25);
	EXPECT_EQ(npc->y, Y0 - 0x30);
	Run(npc, 9);
	EXPECT_EQ(npc->vx, 0x100 - 250);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP) << "still moving right";
	Run(npc);
	EXPECT_EQ(npc->vx, 0x100 - 275);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
	EXPECT_EQ(npc->y, Y0 - 11 * 0x30);
	EXPECT_EQ(npc->state, STATE_ALIVE);

	npc->hit_flags = HIT_WALL_LEFT;
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(SoundsOf(28), 1);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 4);
	EXPECT_EQ(Carets(12), 1);
}

// Slowed to a standstill it still passes walls: only a leftward speed
// meets the map.
TEST_F(NpcAct200Test, PhantomShotAtAStandstillStillPassesWalls)
{
	NPCHAR *npc = Make(214);
	npc->vx = 4 * 25;
	Run(npc, 4);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc);
	EXPECT_FALSE(npc->attr_bits & NPC_ATTR_NO_MAP);
}

// Its three pictures change every 3 frames.
TEST_F(NpcAct200Test, PhantomShotPictures)
{
	NPCHAR *npc = Make(214);
	const RECT a = {144, 48, 176, 64}, b = {176, 48, 208, 64}, c = {208, 48, 240, 64};
	EXPECT_TRUE(SamePictures(Pictures(npc, 10), {a, a, b, b, b, c, c, c, a, a}));
}

// --- type 215: the ground jaw -------------------------------------------------------------------------

// Hidden, it does nothing until the player stands on it: strictly within
// 0x1800 either side and strictly between its height and 0x1000 below.
TEST_F(NpcAct200Test, JawWaitsForThePlayerStandingOnIt)
{
	const struct
	{
		int dx, dy;
		bool bites;
	} cases[] = {{0, 0x800, true}, {0x17FF, 1, true}, {-0x17FF, 0xFFF, true}, {0, 0, false}, {0, 0x1000, false},
		{0x1800, 0x800, false}, {0, -0x800, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(215);
		npc->attr_bits = NPC_ATTR_PUSH_SOFT | NPC_ATTR_BLOCK_SHOTS | NPC_ATTR_NO_MAP | NPC_ATTR_SHOOTABLE | NPC_ATTR_SPRING;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.bites ? 15 : 1);
		EXPECT_EQ(npc->attr_bits, NPC_ATTR_SPRING) << "hidden it is none of solid, shot-proof, off the map or shootable";
		EXPECT_TRUE(RectIs(npc->rect, kNone));
	}
}

// Roused, it waits 11 frames, snaps (sound 102) through its pictures 1 to 4
// a picture every 4 frames, biting (15) from picture 3, and is closed,
// shootable and softly solid from picture 4, harmless again.
TEST_F(NpcAct200Test, JawSnapsShutAndBitesOnce)
{
	NPCHAR *npc = Make(215, FACING_LEFT, 15);
	Run(npc, 10);
	EXPECT_EQ(npc->action_no, 15);
	EXPECT_EQ(SoundsOf(102), 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20);
	EXPECT_EQ(SoundsOf(102), 1);
	std::vector<int> frames;
	std::vector<int> damage;
	for (int i = 0; i < 16; ++i)
	{
		Run(npc);
		frames.push_back(npc->anim_frame);
		damage.push_back(npc->contact_damage);
	}
	EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}));
	EXPECT_EQ(damage, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 15, 15, 15, 15}));
	EXPECT_EQ(npc->action_no, 30);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_SHOOTABLE);
	EXPECT_TRUE(RectIs(npc->rect, {144, 96, 192, 128}));
	Run(npc);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_SOFT);
	Run(npc, 50);
	EXPECT_EQ(npc->action_no, 30) << "closed until shot";
}

// Shot while closed it sinks 0x200 a frame for 32 frames through the map,
// is then neither solid nor shootable, counts 100 frames sunk and on the
// next is back, hidden, at its starting height, waiting again.
TEST_F(NpcAct200Test, JawShotSinksAndRearms)
{
	NPCHAR *npc = Make(215);
	Run(npc);
	npc->action_no = 30;
	npc->anim_frame = 4;
	npc->attr_bits |= NPC_ATTR_SHOOTABLE;
	npc->hurt_timer = 16;
	Run(npc);
	EXPECT_EQ(npc->action_no, 40);
	npc->hurt_timer = 0;
	Run(npc, 31);
	EXPECT_EQ(npc->action_no, 40);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc);
	EXPECT_EQ(npc->action_no, 50);
	EXPECT_EQ(npc->y, Y0 + 32 * 0x200);
	EXPECT_EQ(npc->attr_bits & (NPC_ATTR_PUSH_SOFT | NPC_ATTR_SHOOTABLE), 0);
	EXPECT_TRUE(npc->attr_bits & NPC_ATTR_NO_MAP);
	Run(npc, 100);
	EXPECT_EQ(npc->action_no, 50);
	EXPECT_EQ(npc->action_wait, 100);
	EXPECT_EQ(npc->y, Y0 + 32 * 0x200);
	Run(npc);
	EXPECT_EQ(npc->action_no, 0);
	EXPECT_EQ(npc->y, Y0);
	EXPECT_TRUE(RectIs(npc->rect, kNone));
	gMC.x = X0;
	gMC.y = Y0 + 0x800;
	Run(npc);
	EXPECT_EQ(npc->action_no, 15);
	EXPECT_EQ(npc->attr_bits & NPC_ATTR_NO_MAP, 0);
}

// --- type 217: the scripted character --------------------------------------------------------------------

// It stands and blinks (Random(0, 120) == 10, held 8 more frames).
TEST_F(NpcAct200Test, CharacterBlinks)
{
	SeedForFirstDraw(0, 120, 10);
	NPCHAR *npc = Make(217);
	npc->vx = 0x300;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_TRUE(RectIs(npc->rect, {160, 64, 176, 80}));
	Run(npc, 8);
	EXPECT_EQ(npc->action_no, 2);
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, {144, 64, 160, 80}));
}

// The script's moves: startled (10) it stands still with picture 2; its
// leap (20) adds 0x200 to the right and 0x400 up, and where it lands it
// shakes (picture 3) one pixel to the right on every other two frames; its
// hop (40) goes up at 0x200 and it sits (picture 4) where it lands; its run
// (50) is 32 frames at 0x200 to the right, after which it sits.
TEST_F(NpcAct200Test, CharacterLeapsHopsAndRuns)
{
	NPCHAR *startled = Make(217, FACING_LEFT, 10);
	startled->vx = 0x200;
	Run(startled);
	EXPECT_EQ(startled->vx, 0);
	EXPECT_TRUE(RectIs(startled->rect, {176, 64, 192, 80}));

	NPCHAR *leap = Make(217, FACING_LEFT, 20, 171);
	leap->vx = 0x100;
	leap->vy = 0x100;
	Run(leap);
	EXPECT_EQ(leap->action_no, 21);
	EXPECT_EQ(leap->vx, 0x300);
	EXPECT_EQ(leap->vy, 0x100 - 0x400 + 0x40);
	EXPECT_EQ(leap->x, X0 + 0x300);
	leap->hit_flags = HIT_FLOOR;
	Run(leap);
	EXPECT_EQ(leap->action_no, 30);
	EXPECT_EQ(leap->vx, 0);
	EXPECT_EQ(leap->target_x, X0 + 0x300);
	EXPECT_EQ(leap->x, X0 + 0x300);
	std::vector<int> shakes;
	for (int i = 0; i < 6; ++i)
	{
		Run(leap);
		shakes.push_back(leap->x - (X0 + 0x300));
	}
	EXPECT_EQ(shakes, (std::vector<int>{0, 0x200, 0x200, 0, 0, 0x200}));
	EXPECT_TRUE(RectIs(leap->rect, {192, 64, 208, 80}));

	NPCHAR *hop = Make(217, FACING_LEFT, 40, 172);
	hop->vx = 0x80;
	Run(hop);
	EXPECT_EQ(hop->action_no, 41);
	EXPECT_EQ(hop->vy, -0x200 + 0x40);
	EXPECT_TRUE(RectIs(hop->rect, {176, 64, 192, 80}));
	hop->hit_flags = HIT_FLOOR;
	Run(hop);
	EXPECT_EQ(hop->action_no, 42);
	EXPECT_TRUE(RectIs(hop->rect, {144, 80, 160, 96}));
	Run(hop);
	EXPECT_EQ(hop->vx, 0);

	NPCHAR *run = Make(217, FACING_LEFT, 50, 173);
	Run(run, 32);
	EXPECT_EQ(run->action_no, 42);
	EXPECT_EQ(run->x, X0 + 32 * 0x200);
	Run(run, 5);
	EXPECT_EQ(run->x, X0 + 32 * 0x200);
	EXPECT_TRUE(RectIs(run->rect, {144, 80, 160, 96}));
}

// Running from its first running picture it steps through pictures 4 to 7
// every 4 frames.
TEST_F(NpcAct200Test, CharacterRunningPictures)
{
	NPCHAR *npc = Make(217, FACING_LEFT, 51);
	npc->anim_frame = 4;
	const RECT p4 = {144, 80, 160, 96}, p5 = {160, 80, 176, 96}, p6 = {144, 80, 160, 96}, p7 = {176, 80, 192, 96};
	EXPECT_TRUE(SamePictures(Pictures(npc, 17), {p4, p4, p4, p5, p5, p5, p5, p6, p6, p6, p6, p7, p7, p7, p7, p4, p4}));
}

// --- type 218: the drifting cloud ------------------------------------------------------------------------

// It drifts at its speed for 200 frames, changing picture every 3, and is
// gone on the 201st.
TEST_F(NpcAct200Test, CloudDriftsTwoHundredFrames)
{
	NPCHAR *npc = Make(218);
	npc->vx = 0x80;
	npc->vy = -0x40;
	const RECT a = {256, 120, 288, 152}, b = {288, 120, 320, 152};
	EXPECT_TRUE(SamePictures(Pictures(npc, 7), {a, a, b, b, b, a, a}));
	EXPECT_EQ(npc->x, X0 + 7 * 0x80);
	EXPECT_EQ(npc->y, Y0 - 7 * 0x40);
	EXPECT_EQ(FramesUntilGone(npc, 300), 201 - 7);
}

// --- type 219: the spawner of wind and smoke -----------------------------------------------------------

// With a direction other than 0 it sends one wind particle (type 199) a
// frame, blowing right, somewhere within 160 pixels either side and 128 up
// or down (the vertical offset drawn first); draws nothing itself.
TEST_F(NpcAct200Test, WindSpawnerSendsAParticleEveryFrame)
{
	for (int direction : {1, 2, 7})
	{
		SCOPED_TRACE(testing::Message() << "direction " << direction);
		InitNpChar();
		spawns->clear();
		msvc_srand(99);
		std::vector<int> dx, dy;
		for (int i = 0; i < 3; ++i)
		{
			dy.push_back(Random(-128, 128));
			dx.push_back(Random(-160, 160));
		}
		msvc_srand(99);
		NPCHAR *npc = Make(219, direction);
		Run(npc, 3);
		ASSERT_EQ(spawns->size(), 3u);
		for (size_t i = 0; i < 3; ++i)
		{
			const Spawn &s = (*spawns)[i];
			EXPECT_EQ(s.type, 199);
			EXPECT_EQ(s.x, X0 + dx[i] * 0x200);
			EXPECT_EQ(s.y, Y0 + dy[i] * 0x200);
			EXPECT_EQ(s.vx, 0);
			EXPECT_EQ(s.vy, 0);
			EXPECT_EQ(s.direction, FACING_RIGHT);
			EXPECT_EQ(s.start, 0x100);
		}
		EXPECT_EQ(Alive(199), 3);
		EXPECT_TRUE(RectIs(npc->rect, kNone));
	}
}

// With direction 0 it sends a puff of smoke rising at 0x200 from up to 20
// pixels either side when Random(0, 40) is 1, and nothing otherwise.
TEST_F(NpcAct200Test, SmokeSpawnerPuffsNowAndThen)
{
	for (int draw : {1, 0, 2, 40})
	{
		SCOPED_TRACE(testing::Message() << "draw " << draw);
		spawns->clear();
		const unsigned int seed = SeedForFirstDraw(0, 40, draw);
		Random(0, 40);
		const int dx = Random(-20, 20);
		msvc_srand(seed);
		NPCHAR *npc = Make(219, FACING_LEFT);
		Run(npc);
		ASSERT_EQ(spawns->size(), draw == 1 ? 1u : 0u);
		if (draw != 1)
			continue;
		const Spawn &s = (*spawns)[0];
		EXPECT_EQ(s.type, NPC_TYPE_SMOKE);
		EXPECT_EQ(s.x, X0 + dx * 0x200);
		EXPECT_EQ(s.y, Y0);
		EXPECT_EQ(s.vx, 0);
		EXPECT_EQ(s.vy, -0x200);
		EXPECT_EQ(s.start, 0x100);
	}
}

// With every slot from 0x100 taken the spawner spawns nothing but makes its
// two draws all the same.
TEST_F(NpcAct200Test, WindSpawnerWithAFullPoolStillDraws)
{
	Fill(0x100, NPC_MAX - 1);
	msvc_srand(5);
	Random(-128, 128);
	Random(-160, 160);
	const int next = Random(0, 1000000);
	msvc_srand(5);
	NPCHAR *npc = Make(219, FACING_RIGHT);
	Run(npc);
	EXPECT_EQ(Alive(199), 0);
	EXPECT_EQ(Random(0, 1000000), next);
}

} // namespace
} // namespace npctest
