// NPC behaviours 100 to 119 (but 104, 108 and 110): the pictures, the
// accelerating shot, the rising marker and its spawner, the character at the
// machine, the standing character, the look-alikes of the player that leave
// and arrive by teleport, the scripted characters, the crusher block, the
// leaping enemy and the gunner that takes cover from missile explosions.
#include <gtest/gtest.h>

#include <vector>

#include "Frame.h"
#include "NpcBehaviourTest.h"

namespace npctest
{
namespace
{

// No bullet and no quake at the start; the player wears nothing.
class NpcAct100Test : public NpcBehaviourTest
{
protected:
	void SetUp() override
	{
		NpcBehaviourTest::SetUp();
		InitBullet();
		ResetQuake();
	}
	void TearDown() override
	{
		InitBullet();
		ResetQuake();
		NpcBehaviourTest::TearDown();
	}

	// anim_frame after each of so many frames.
	static std::vector<int> FramesOver(NPCHAR *npc, int frames)
	{
		std::vector<int> seen;
		for (int i = 0; i < frames; ++i)
		{
			Run(npc);
			seen.push_back(npc->anim_frame);
		}
		return seen;
	}

	// A live bullet of the kind in slot 0.
	static void LiveBullet(int kind)
	{
		gBul[0].state = STATE_ALIVE;
		gBul[0].bullet_code = kind;
	}
};

// --- pictures --------------------------------------------------------------

// The pictures move once from their place (100 a tile down, 102 half a tile)
// and show their picture from the first frame.
TEST_F(NpcAct100Test, PicturesTakeTheirPlaceAndPicture)
{
	const struct
	{
		int type, dy;
		RECT first;
	} cases[] = {{100, 0x2000, {272, 48, 288, 64}}, {101, 0, {240, 136, 256, 152}}, {102, 0x1000, {224, 120, 240, 136}},
		{116, 0, {272, 184, 320, 200}}, {119, 0, {248, 184, 272, 200}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		NPCHAR *npc = Make(c.type);
		Run(npc);
		EXPECT_EQ(npc->y, Y0 + c.dy);
		EXPECT_TRUE(RectIs(npc->rect, c.first));
		Run(npc, 3);
		EXPECT_EQ(npc->y, Y0 + c.dy) << "it moves only once";
		EXPECT_EQ(npc->x, X0);
	}
}

// Type 101 steps every 4 frames over its three pictures; type 102 shows its
// next picture every frame.
TEST_F(NpcAct100Test, AnimatedPicturesStepTheirFrames)
{
	NPCHAR *flicker = Make(101);
	EXPECT_EQ(FramesOver(flicker, 12), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
	flicker->anim_frame = 2;
	flicker->anim_wait = 0;
	Run(flicker);
	EXPECT_TRUE(RectIs(flicker->rect, {256, 136, 272, 152}));

	NPCHAR *cycle = Make(102, FACING_RIGHT, 0, 171);
	std::vector<int> lefts;
	for (int i = 0; i < 5; ++i)
	{
		Run(cycle);
		lefts.push_back(static_cast<int>(cycle->rect.left));
		EXPECT_EQ(cycle->rect.top, 120);
		EXPECT_EQ(cycle->rect.right - cycle->rect.left, 16);
	}
	EXPECT_EQ(lefts, (std::vector<int>{224, 240, 256, 208, 224}));
}

// --- the accelerating shot ----------------------------------------------------

// Type 103 gains 0x20 a frame toward its facing, passes through walls, hums
// on its 1st, 5th, 9th ... frame and is gone on its 101st.
TEST_F(NpcAct100Test, Type103AcceleratesThroughWallsAndEndsAfter101Frames)
{
	const struct
	{
		int direction, sign, top;
	} cases[] = {{FACING_LEFT, -1, 96}, {FACING_RIGHT, 1, 120}, {FACING_UP, 1, 120}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(103, c.direction);
		npc->hit_flags = HIT_ANY_SOLID;
		Run(npc);
		EXPECT_EQ(npc->vx, c.sign * 0x20);
		EXPECT_EQ(npc->x, X0 + c.sign * 0x20);
		EXPECT_EQ(SoundsOf(46), 1);
		EXPECT_TRUE(RectIs(npc->rect, {208, c.top, 224, c.top + 24}));
		Run(npc, 99);
		ASSERT_TRUE(npc->state & STATE_ALIVE) << "alive through its 100th frame";
		EXPECT_EQ(npc->vx, c.sign * 0x20 * 100);
		EXPECT_EQ(npc->x, X0 + c.sign * 0x20 * (100 * 101 / 2));
		EXPECT_EQ(npc->y, Y0);
		EXPECT_EQ(SoundsOf(46), 25);
		EXPECT_EQ(npc->anim_frame, 1) << "frames 1, 2, 0, ... one a frame";
		Run(npc);
		EXPECT_EQ(npc->state, 0);
		EXPECT_EQ(SoundsOf(46), 26) << "its 101st frame hums too";
		EXPECT_EQ(Carets(CARET_PROJECTILE_END), 0);
	}
}

// --- the ends of the frame ----------------------------------------------------

// How each type ends its frame: its gravity and fall cap (none for the
// look-alikes and the scripted character 113), whether it moves sideways by
// vx at all (and the gunner's sideways clamp), from states that leave both
// speeds alone.
TEST_F(NpcAct100Test, EachTypeFallsAndMovesSidewaysAsItsOwn)
{
	const struct
	{
		int type, state, direction;
		unsigned int hit;
		int vx, vy;
		int vy_after, dx, dy;
	} cases[] = {
		{103, 2, FACING_LEFT, 0, 0x300, 0x100, 0x100, 0x300, 0},         // x only
		{107, 20, FACING_LEFT, 0, 0x300, 0x100, 0x100, 0, 0},            // no movement
		{109, 2, FACING_LEFT, 0, 0x300, 0x5F0, 0x5FF, 0, 0x5FF},         // 0x40, capped, no x
		{111, 3, FACING_LEFT, 0, 0x300, 0x600, 0x640, 0, 0x640},         // no cap, no x
		{112, 4, FACING_RIGHT, 0, 0x300, 0x600, 0x640, 0, 0x640},        // no cap, no x
		{113, 5, FACING_LEFT, 0, 0x300, 0x600, 0x640, 0, 0x640},         // no cap, no x
		{114, 1, FACING_LEFT, HIT_FLOOR, 0x300, 0x5F0, 0x5FF, 0, 0x5FF}, // 0x20, capped, no x
		{114, 1, FACING_LEFT, HIT_FLOOR, 0, 0x100, 0x120, 0, 0x120},
		{115, 10, FACING_LEFT, 0, 0x300, 0x100, 0x140, 0x300, 0x140}, // 0x40 below state 51
		{115, 52, FACING_LEFT, 0, 0x300, 0x100, 0x120, 0x300, 0x120}, // 0x20 from 51 on
		{115, 52, FACING_LEFT, 0, 0, 0x5F0, 0x5FF, 0, 0x5FF},
		{117, 4, FACING_RIGHT, 0, 0, 0x5F0, 0x5FF, 0x200, 0x5FF},             // 0x40, capped
		{117, 71, FACING_LEFT, 0, 0x300, 0x100, 0x100, 0x300 + 0x100, 0x100}, // its step and vx
		{118, 1, FACING_LEFT, 0, 0x300, 0x5F0, 0x5FF, 0x1FF, 0x5FF},          // 0x20, vx within 0x1FF
		{118, 1, FACING_LEFT, 0, -0x300, 0x100, 0x120, -0x1FF, 0x120}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state << " vx " << c.vx << " vy " << c.vy);
		NPCHAR *npc = Make(c.type, c.direction, c.state);
		npc->hit_flags = c.hit;
		npc->vx = c.vx;
		npc->vy = c.vy;
		Run(npc);
		const std::vector<int> seen = {npc->action_no, npc->vy, npc->x - X0, npc->y - Y0};
		EXPECT_EQ(seen, (std::vector<int>{c.state, c.vy_after, c.dx, c.dy})) << "state, vy, and the move in x and y";
	}
}

// The puffs of smoke each type makes, in the order the generator gives
// them: where it stands, the vertical speed drawn before the horizontal one
// (107, 109, 114), or the smoke burst around it (115), which draws the
// vertical speed, the horizontal one, then the y and the x offsets.
TEST_F(NpcAct100Test, SmokeTakesItsRandomNumbersInOrder)
{
	const struct
	{
		int type, state, wait, frame;
		unsigned int hit;
		int puffs;
		bool burst;
	} cases[] = {{107, 10, 0, 0, 0, 4, false}, {107, 16, 0, 0, 0, 8, false}, {107, 19, 100, 3, 0, 4, false},
		{109, 10, 0, 0, 0, 8, false}, {114, 10, 0, 2, HIT_FLOOR, 4, false}, {115, 30, 0, 0, 0, 8, true}};
	constexpr unsigned int kSeed = 4711;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
		std::vector<Spawn> expected;
		msvc_srand(kSeed);
		for (int i = 0; i < c.puffs; ++i)
		{
			const int vy = Random(-0x600, 0);
			const int vx = Random(-341, 341);
			int dx = 0, dy = 0;
			if (c.burst)
			{
				dy = Random(-12, 12) * 0x200;
				dx = Random(-12, 12) * 0x200;
			}
			expected.push_back({NPC_TYPE_SMOKE, X0 + dx, Y0 + dy, vx, vy, 0, nullptr, 0x100});
		}

		spawns->clear();
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.state);
		npc->action_wait = c.wait;
		npc->anim_frame = c.frame;
		npc->hit_flags = c.hit;
		msvc_srand(kSeed);
		Run(npc);
		ASSERT_EQ(spawns->size(), expected.size());
		for (size_t i = 0; i < expected.size(); ++i)
		{
			const Spawn &s = (*spawns)[i];
			const Spawn &e = expected[i];
			EXPECT_EQ(s.type, e.type) << "puff " << i;
			EXPECT_EQ(s.x, e.x) << "puff " << i;
			EXPECT_EQ(s.y, e.y) << "puff " << i;
			EXPECT_EQ(s.vx, e.vx) << "puff " << i;
			EXPECT_EQ(s.vy, e.vy) << "puff " << i;
			EXPECT_EQ(s.direction, 0) << "puff " << i;
			EXPECT_EQ(s.parent, nullptr) << "puff " << i;
			EXPECT_EQ(s.start, 0x100) << "puff " << i;
		}
	}
}

// --- the rising marker and its spawner -----------------------------------------

// Type 106 spawns one marker half a tile above it, from slot 0x180 on, and
// draws nothing itself.
TEST_F(NpcAct100Test, Type106SpawnsOneMarkerAboveIt)
{
	NPCHAR *npc = Make(106);
	Run(npc, 3);
	ASSERT_EQ(spawns->size(), 1u);
	const Spawn &s = spawns->front();
	EXPECT_EQ(s.type, 105);
	EXPECT_EQ(s.x, X0);
	EXPECT_EQ(s.y, Y0 - 0x1000);
	EXPECT_EQ(s.vx, 0);
	EXPECT_EQ(s.vy, 0);
	EXPECT_EQ(s.direction, 0);
	EXPECT_EQ(s.parent, nullptr);
	EXPECT_EQ(s.start, 0x180);
	EXPECT_EQ(gNPC[0x180].npc_code, 105);
	EXPECT_TRUE(gNPC[0x180].state & STATE_ALIVE);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_TRUE(RectIs(npc->rect, NPC_RECT_NONE));
}

// Type 105 rises a pixel a frame for four frames, stays 26 more and is gone
// on its 31st; frame 1 of its list is empty, and a frame past the list draws
// nothing.
TEST_F(NpcAct100Test, Type105RisesFourPixelsAndEndsOnFrame31)
{
	NPCHAR *npc = Make(105);
	std::vector<int> rise;
	for (int i = 0; i < 5; ++i)
	{
		Run(npc);
		rise.push_back((Y0 - npc->y) / 0x200);
	}
	EXPECT_EQ(rise, (std::vector<int>{1, 2, 3, 4, 4}));
	EXPECT_TRUE(RectIs(npc->rect, {128, 32, 144, 48}));
	Run(npc, 25);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	EXPECT_EQ(npc->y, Y0 - 0x800);
	Run(npc);
	EXPECT_EQ(npc->state, 0);

	const struct
	{
		int frame;
		RECT rect;
	} frames[] = {{0, {128, 32, 144, 48}}, {1, {128, 32, 128, 32}}, {2, NPC_RECT_NONE}, {-1, NPC_RECT_NONE}};
	for (const auto &f : frames)
	{
		NPCHAR *marker = Make(105, FACING_LEFT, 0, 171);
		marker->anim_frame = f.frame;
		Run(marker);
		EXPECT_TRUE(RectIs(marker->rect, f.rect)) << "frame " << f.frame;
	}
}

// --- the character at the machine ----------------------------------------------

// Set going by the script (state 10), type 107 works the machine for 101
// frames (a sound at each of its 50 steps), waits 51, shakes it for 51
// (a clank at each of 25 pushes, ending two pixels left), sees it bang in
// eight puffs of smoke, waits 151, works it again for 101 (a clank each time
// its two pictures come round) and stops with another bang of four puffs.
TEST_F(NpcAct100Test, Type107WorksShakesAndBlowsUpTheMachine)
{
	NPCHAR *npc = Make(107, FACING_LEFT, 10);
	Run(npc);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4);
	for (const Spawn &s : *spawns)
	{
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0);
		EXPECT_GE(s.vx, -341);
		EXPECT_LE(s.vx, 341);
		EXPECT_GE(s.vy, -0x600);
		EXPECT_LE(s.vy, 0);
	}

	// The frame after which each later state is first reached.
	const struct
	{
		int state, frame;
		RECT rect; // on the frame after
	} steps[] = {{12, 101, {160, 0, 176, 24}}, {14, 152, {160, 0, 176, 24}}, {16, 203, {176, 0, 192, 24}},
		{18, 354, {192, 0, 208, 24}}, {20, 455, {208, 0, 224, 24}}};
	int frame = 1;
	for (const auto &s : steps)
	{
		SCOPED_TRACE(testing::Message() << "state " << s.state);
		while (npc->action_no != s.state && frame < 600)
		{
			Run(npc);
			++frame;
			if (s.state == 12 && npc->action_no != 12)
			{
				EXPECT_EQ(SoundsOf(43), frame / 2);
			}
		}
		EXPECT_EQ(frame, s.frame);
		if (s.state == 16)
		{
			EXPECT_EQ(npc->x, X0 - 0x400);
			EXPECT_EQ(SoundsOf(11), 25);
			EXPECT_EQ(SoundsOf(12), 0);
		}
		Run(npc);
		++frame;
		EXPECT_TRUE(RectIs(npc->rect, s.rect));
	}
	EXPECT_EQ(SoundsOf(43), 50);
	EXPECT_EQ(SoundsOf(11), 25 + 12);
	EXPECT_EQ(SoundsOf(12), 2);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 4 + 8 + 4);
	EXPECT_EQ(npc->x, X0 - 0x400);
	EXPECT_EQ(npc->y, Y0);
}

// Its poses: sitting (state 0, turned away when facing right), state 21
// with a cry, the busy loop of state 100; state 110 blows it up.
TEST_F(NpcAct100Test, Type107PosesAndItsEnd)
{
	const struct
	{
		int state, direction, next, sound;
		RECT rect;
	} cases[] = {{0, FACING_LEFT, 1, -1, {144, 0, 160, 24}}, {0, FACING_RIGHT, 1, -1, {224, 0, 240, 24}},
		{21, FACING_LEFT, 22, 51, {224, 0, 240, 24}}, {100, FACING_RIGHT, 101, -1, {176, 0, 192, 24}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction);
		sounds->clear();
		NPCHAR *npc = Make(107, c.direction, c.state);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.next);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		EXPECT_EQ(sounds->size(), c.sound < 0 ? 0u : 1u);
		if (c.sound >= 0)
		{
			EXPECT_EQ(SoundsOf(c.sound), 1);
		}
	}

	NPCHAR *busy = Make(107, FACING_LEFT, 100);
	Run(busy);
	EXPECT_EQ(FramesOver(busy, 19), (std::vector<int>{6, 6, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 6}));
	busy->anim_frame = 9;
	Run(busy);
	EXPECT_TRUE(RectIs(busy->rect, {192, 0, 208, 24}));

	NPCHAR *npc = Make(107, FACING_LEFT, 110, 172);
	Run(npc);
	EXPECT_EQ(npc->state, 0);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 16);
	EXPECT_EQ(Carets(12), 1);
}

// --- the standing character ------------------------------------------------------

// Type 109 set to state 0 leaves it once action_wait, counted down, is not
// 0: a wait of 1 keeps it there one frame more.
TEST_F(NpcAct100Test, Type109StandsOnceItsWaitIsOver)
{
	const struct
	{
		int wait;
		std::vector<int> states;
	} cases[] = {{0, {1, 1}}, {1, {0, 1}}, {3, {1, 1}}};
	for (const auto &c : cases)
	{
		NPCHAR *npc = Make(109);
		npc->action_wait = c.wait;
		std::vector<int> states;
		for (size_t i = 0; i < c.states.size(); ++i)
		{
			Run(npc);
			states.push_back(npc->action_no);
		}
		EXPECT_EQ(states, c.states) << "wait " << c.wait;
	}
}

// It turns to a player within 0x4000 either side, 0x4000 above and 0x2000
// below (bounds excluded), facing right when level with him.
TEST_F(NpcAct100Test, Type109FacesAPlayerCloseBy)
{
	const struct
	{
		int dx, dy, start, expected;
	} cases[] = {{-0x3FFF, 0, FACING_RIGHT, FACING_LEFT}, {-0x4000, 0, FACING_RIGHT, FACING_RIGHT},
		{0x3FFF, -0x3FFF, FACING_LEFT, FACING_RIGHT}, {0x100, -0x4000, FACING_LEFT, FACING_LEFT},
		{0x100, 0x1FFF, FACING_LEFT, FACING_RIGHT}, {0x100, 0x2000, FACING_LEFT, FACING_LEFT},
		{0, 0, FACING_LEFT, FACING_RIGHT}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(109, c.start, 1);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->direction, c.expected);
	}
}

// It blinks (one picture for 9 frames), falls under 0x40 a frame up to
// 0x5FF but never moves sideways, and bursts into eight puffs of smoke on
// the script's word (state 10).
TEST_F(NpcAct100Test, Type109BlinksFallsAndBursts)
{
	msvc_srand(SeedForFirstDraw(0, 120, 10));
	NPCHAR *npc = Make(109);
	npc->vx = 0x300;
	std::vector<int> lefts;
	for (int i = 0; i < 10; ++i)
	{
		Run(npc);
		lefts.push_back(static_cast<int>(npc->rect.left));
	}
	EXPECT_EQ(lefts, (std::vector<int>{256, 256, 256, 256, 256, 256, 256, 256, 256, 240}));
	EXPECT_EQ(npc->rect.top, 0);
	EXPECT_EQ(npc->x, X0);
	Run(npc, 30);
	EXPECT_EQ(npc->vy, 0x5FF);

	NPCHAR *burst = Make(109, FACING_RIGHT, 10, 171);
	spawns->clear();
	sounds->clear();
	Run(burst);
	EXPECT_EQ(burst->action_no, 0);
	EXPECT_EQ(SoundsOf(12), 1);
	ASSERT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 8);
	for (const Spawn &s : *spawns)
	{
		EXPECT_EQ(s.x, X0);
		EXPECT_EQ(s.y, Y0);
	}
	EXPECT_EQ(burst->y, Y0 + 0x40);
	EXPECT_TRUE(RectIs(burst->rect, {240, 24, 256, 48}));
}

// --- the look-alikes of the player -------------------------------------------------

// Types 111 and 112 draw the player's rows, the alternate ones 32 pixels
// lower exactly while he wears the alternate sprite; the right row is drawn
// for every direction but left.
TEST_F(NpcAct100Test, LookAlikesFollowThePlayersAlternateSprite)
{
	const struct
	{
		int type, frames, direction;
		unsigned int equip;
		RECT rect;
	} cases[] = {{111, 1, FACING_LEFT, 0, {0, 0, 16, 16}}, {111, 1, FACING_RIGHT, 0, {0, 16, 16, 32}},
		{111, 1, FACING_LEFT, MY_EQUIP_ALT_SPRITE, {0, 32, 16, 48}},
		{111, 1, FACING_UP, MY_EQUIP_ALT_SPRITE, {0, 48, 16, 64}},
		{111, 1, FACING_LEFT, MY_EQUIP_AIR, {0, 0, 16, 16}},
		{111, 22, FACING_LEFT, MY_EQUIP_ALT_SPRITE | MY_EQUIP_AIR, {16, 32, 32, 48}},
		{112, 64, FACING_LEFT, 0, {0, 0, 16, 16}}, {112, 64, FACING_RIGHT, MY_EQUIP_ALT_SPRITE, {0, 48, 16, 64}},
		{112, 85, FACING_LEFT, MY_EQUIP_ALT_SPRITE, {16, 32, 32, 48}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " frames " << c.frames << " equip " << c.equip);
		gMC.equip = c.equip;
		NPCHAR *npc = Make(c.type, c.direction);
		Run(npc, c.frames);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
		gMC.equip = c.equip ^ MY_EQUIP_ALT_SPRITE;
		const RECT other = npc->rect;
		Run(npc);
		const int shift = (c.equip & MY_EQUIP_ALT_SPRITE) ? -32 : 32;
		EXPECT_EQ(npc->rect.top, other.top + shift) << "the next frame follows the equip at once";
	}
}

// Type 111 starts a tile above its place, hops on its 21st frame, marks its
// hit box lower while it comes down, and once landed waits 41 frames before
// it teleports away.
TEST_F(NpcAct100Test, Type111HopsLandsAndStartsToTeleport)
{
	NPCHAR *npc = Make(111, FACING_RIGHT);
	npc->hit_box.bottom = 0x1000;
	Run(npc);
	EXPECT_EQ(npc->action_no, 1);
	EXPECT_EQ(npc->y, Y0 - 0x2000 + 0x40);
	npc->vy = 0;
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 1);
	npc->vy = 0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 2);
	EXPECT_EQ(npc->anim_frame, 1);
	EXPECT_EQ(npc->vy, -0x2FF + 0x40) << "no cap on the fall, gravity after the hop";

	Run(npc, 6); // rising, vy still negative before each frame's gravity
	EXPECT_EQ(npc->hit_box.bottom, 0x1000);
	npc->vy = 0;
	Run(npc);
	EXPECT_EQ(npc->hit_box.bottom, 0x1000) << "vy 0 is not above 0";
	Run(npc);
	EXPECT_EQ(npc->hit_box.bottom, 0x2000);
	EXPECT_EQ(npc->action_no, 2);

	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(npc->anim_frame, 0);
	Run(npc, 40);
	EXPECT_EQ(npc->action_no, 3);
	EXPECT_EQ(SoundsOf(29), 0);
	Run(npc);
	EXPECT_EQ(npc->action_no, 4);
	EXPECT_EQ(npc->action_wait, 64);
	EXPECT_EQ(SoundsOf(29), 1);
	EXPECT_TRUE(RectIs(npc->rect, {0, 16, 16, 32})) << "whole on the frame it starts";
}

// Teleporting away, type 111 counts action_wait down and draws only its top
// action_wait / 4 lines, a pixel in from the left on frames whose count has
// the bit of value 2; the frame it counts down from 1 it is gone.
TEST_F(NpcAct100Test, Type111ShrinksFromBelowAndIsGone)
{
	const struct
	{
		int wait, direction;
		unsigned int equip;
		RECT rect; // after one frame, the count one less
	} cases[] = {{64, FACING_LEFT, 0, {1, 0, 16, 15}}, {10, FACING_LEFT, 0, {0, 0, 16, 2}},
		{7, FACING_RIGHT, 0, {1, 16, 16, 17}}, {2, FACING_LEFT, 0, {0, 0, 16, 0}},
		{64, FACING_RIGHT, MY_EQUIP_ALT_SPRITE, {1, 48, 16, 63}}, {33, FACING_LEFT, MY_EQUIP_ALT_SPRITE, {0, 32, 16, 40}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "wait " << c.wait << " direction " << c.direction);
		gMC.equip = c.equip;
		NPCHAR *npc = Make(111, c.direction, 4);
		npc->action_wait = c.wait;
		npc->anim_frame = 1;
		Run(npc);
		EXPECT_EQ(npc->action_wait, c.wait - 1);
		EXPECT_TRUE(RectIs(npc->rect, c.rect));
	}

	gMC.equip = 0;
	NPCHAR *npc = Make(111, FACING_LEFT, 4);
	npc->action_wait = 64;
	Run(npc, 63);
	EXPECT_TRUE(npc->state & STATE_ALIVE);
	Run(npc);
	EXPECT_EQ(npc->state, 0) << "gone on the 64th frame";
}

// Types 112 (state 0) and 113 (state 30) arrive by teleport half a tile
// below their place and a tile to one side, with the sound of it: their
// picture grows from the top for 63 frames, flickering, is whole on the
// 64th, and after 21 more they drop (frame 1, hit box bottom 0x1000) and
// stand once on the floor.
TEST_F(NpcAct100Test, TheTeleportArrivals)
{
	const struct
	{
		int type, start, dx, growing, dropping, standing;
		unsigned int equip;
		RECT at6, at63, whole;
	} cases[] = {
		{112, 0, 0x2000, 1, 3, 4, 0, {1, 0, 16, 1}, {1, 0, 16, 15}, {0, 0, 16, 16}},
		{112, 0, 0x2000, 1, 3, 4, MY_EQUIP_ALT_SPRITE, {1, 32, 16, 33}, {1, 32, 16, 47}, {0, 32, 16, 48}},
		{113, 30, -0x2000, 31, 33, 34, 0, {225, 0, 240, 1}, {225, 0, 240, 15}, {224, 0, 240, 16}},
		{113, 30, -0x2000, 31, 33, 34, MY_EQUIP_ALT_SPRITE, {225, 0, 240, 1}, {225, 0, 240, 15}, {224, 0, 240, 16}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " equip " << c.equip);
		sounds->clear();
		gMC.equip = c.equip;
		NPCHAR *npc = Make(c.type, FACING_LEFT, c.start);
		npc->hit_box.bottom = 0x800;
		Run(npc);
		EXPECT_EQ(npc->x, X0 + c.dx);
		EXPECT_EQ(npc->y, Y0 + 0x1000 + 0x40);
		EXPECT_EQ(npc->action_no, c.growing);
		EXPECT_EQ(SoundsOf(29), 1);
		EXPECT_EQ(npc->hit_box.bottom, c.type == 113 ? 0x2000 : 0x800);
		EXPECT_EQ(npc->rect.bottom, npc->rect.top) << "nothing drawn on the first frame";
		Run(npc, 5);
		EXPECT_TRUE(RectIs(npc->rect, c.at6));
		Run(npc, 57);
		EXPECT_TRUE(RectIs(npc->rect, c.at63));
		Run(npc);
		EXPECT_EQ(npc->action_no, c.growing + 1);
		EXPECT_TRUE(RectIs(npc->rect, c.whole));
		Run(npc, 20);
		EXPECT_EQ(npc->action_no, c.growing + 1);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.dropping) << "frame 85";
		EXPECT_EQ(npc->anim_frame, 1);
		EXPECT_EQ(npc->hit_box.bottom, 0x1000);
		Run(npc);
		EXPECT_EQ(npc->action_no, c.standing);
		EXPECT_EQ(npc->anim_frame, 0);
	}
}

// --- the scripted characters -----------------------------------------------------

// Types 113 and 117 walk (script state 3) 0x200 a frame toward their
// facing, their walking pictures five frames each after the first four.
TEST_F(NpcAct100Test, ScriptedCharactersWalk)
{
	const struct
	{
		int type, direction;
		std::vector<int> frames;
		RECT last;
	} cases[] = {{113, FACING_LEFT, {2, 2, 2, 2, 3, 3, 3, 3, 3, 4}, {272, 0, 288, 16}},
		{113, FACING_RIGHT, {2, 2, 2, 2, 3, 3, 3, 3, 3, 4}, {272, 16, 288, 32}},
		{117, FACING_LEFT, {1, 1, 1, 1, 2, 2, 2, 2, 2, 3}, {32, 96, 48, 112}},
		{117, FACING_RIGHT, {1, 1, 1, 1, 2, 2, 2, 2, 2, 3}, {32, 112, 48, 128}}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
		NPCHAR *npc = Make(c.type, c.direction, 3);
		EXPECT_EQ(FramesOver(npc, 10), c.frames);
		EXPECT_EQ(npc->action_no, 4);
		EXPECT_EQ(npc->x, X0 + (c.direction == FACING_LEFT ? -10 : 10) * 0x200);
		EXPECT_TRUE(RectIs(npc->rect, c.last));
	}

	NPCHAR *pose = Make(113, FACING_RIGHT, 5);
	Run(pose);
	EXPECT_TRUE(RectIs(pose->rect, {288, 16, 304, 32}));
}

// Type 117 walks up to the player (state 10): it faces him, steps 0x200 a
// frame and stops (state 0) once he is within 0x27FF of it, that distance
// included.
TEST_F(NpcAct100Test, Type117WalksUpToThePlayer)
{
	const struct
	{
		int dx, direction, frames;
	} cases[] = {{0x27FF + 3 * 0x200, FACING_RIGHT, 3}, {0x2800 + 3 * 0x200, FACING_RIGHT, 4},
		{-(0x27FF + 0x200), FACING_LEFT, 1}, {-(0x2800 + 0x200), FACING_LEFT, 2}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx);
		NPCHAR *npc = Make(117, c.direction == FACING_LEFT ? FACING_RIGHT : FACING_LEFT, 10);
		gMC.x = X0 + c.dx;
		gMC.y = Y0;
		Run(npc, c.frames - 1);
		if (c.frames > 1)
		{
			EXPECT_EQ(npc->action_no, 11);
		}
		Run(npc);
		EXPECT_EQ(npc->action_no, 0);
		EXPECT_EQ(npc->direction, c.direction);
		EXPECT_EQ(npc->x, X0 + (c.direction == FACING_LEFT ? -1 : 1) * c.frames * 0x200);
	}
}

// Type 117 falls only in states 0, 1, 3, 4, 31 and 32; elsewhere it keeps
// the vertical speed it has.
TEST_F(NpcAct100Test, Type117FallsOnlyWhereItStandsWalksOrIsKnockedBack)
{
	const struct
	{
		int state;
		bool falls;
	} cases[] = {{0, true}, {1, true}, {3, true}, {4, true}, {31, true}, {32, true}, {5, false}, {6, false},
		{10, false}, {11, false}, {20, false}, {21, false}, {70, false}, {71, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "state " << c.state);
		NPCHAR *npc = Make(117, FACING_LEFT, c.state);
		npc->vy = 0x100;
		Run(npc);
		const int vy = c.falls ? 0x140 : 0x100;
		EXPECT_EQ(npc->vy, vy);
		EXPECT_EQ(npc->y, Y0 + vy);
	}
	NPCHAR *npc = Make(117, FACING_LEFT, 1);
	Run(npc, 40);
	EXPECT_EQ(npc->vy, 0x5FF);
}

// Knocked back (state 30) it hops up at 0x400 and back at 0x200, lands from
// its second frame on and lies there; backing away (state 70) it steps
// 0x100 a frame against its facing; collapsing (state 5) it goes down in
// eight puffs of smoke; states 20 and 21 are two poses.
TEST_F(NpcAct100Test, Type117KnockedBackBacksAwayCollapsesAndPoses)
{
	const struct
	{
		int direction, sign, top;
	} sides[] = {{FACING_LEFT, 1, 96}, {FACING_RIGHT, -1, 112}};
	for (const auto &c : sides)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		NPCHAR *npc = Make(117, c.direction, 30);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 31) << "no landing on its first frame";
		EXPECT_EQ(npc->vy, -0x400 + 0x40);
		EXPECT_EQ(npc->vx, c.sign * 0x200);
		EXPECT_EQ(npc->x, X0 + c.sign * 0x200);
		EXPECT_TRUE(RectIs(npc->rect, {160, c.top, 176, c.top + 16}));
		Run(npc);
		EXPECT_EQ(npc->action_no, 32);
		Run(npc);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_TRUE(RectIs(npc->rect, {144, c.top, 160, c.top + 16}));

		NPCHAR *away = Make(117, c.direction, 70, 171);
		Run(away, 8);
		EXPECT_EQ(away->anim_frame, 1);
		Run(away);
		EXPECT_EQ(away->anim_frame, 2) << "nine frames a picture";
		EXPECT_EQ(away->x, X0 + c.sign * 9 * 0x100);
		EXPECT_EQ(away->y, Y0);
	}

	NPCHAR *down = Make(117, FACING_LEFT, 5, 172);
	down->view_box.back = 0x1000;
	Run(down);
	EXPECT_EQ(down->action_no, 6);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8);
	EXPECT_EQ(Carets(12), 1);
	EXPECT_TRUE(RectIs(down->rect, {176, 96, 192, 112}));
	Run(down);
	EXPECT_EQ(Alive(NPC_TYPE_SMOKE), 8) << "once";

	const struct
	{
		int state;
		RECT rect;
	} poses[] = {{20, {112, 96, 128, 112}}, {21, {48, 96, 64, 112}}};
	for (const auto &p : poses)
	{
		NPCHAR *npc = Make(117, FACING_LEFT, p.state, 173);
		npc->vx = 0x300;
		Run(npc);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_TRUE(RectIs(npc->rect, p.rect)) << "state " << p.state;
	}

	NPCHAR *turned = Make(117, FACING_TOWARD_PLAYER, 0, 174);
	gMC.x = X0 - 1;
	Run(turned);
	EXPECT_EQ(turned->direction, FACING_LEFT);
	NPCHAR *level = Make(117, FACING_TOWARD_PLAYER, 0, 175);
	gMC.x = X0;
	Run(level);
	EXPECT_EQ(level->direction, FACING_RIGHT);
}

// Type 113 stands and blinks as the standing character does: Random(0, 120)
// == 10 shows its blink picture for 9 frames, in the row of its facing.
TEST_F(NpcAct100Test, Type113BlinksForNineFrames)
{
	const struct
	{
		int direction, top;
	} cases[] = {{FACING_LEFT, 0}, {FACING_RIGHT, 16}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction);
		msvc_srand(SeedForFirstDraw(0, 120, 10));
		NPCHAR *npc = Make(113, c.direction);
		std::vector<int> lefts;
		for (int i = 0; i < 10; ++i)
		{
			Run(npc);
			lefts.push_back(static_cast<int>(npc->rect.left));
			EXPECT_EQ(npc->rect.top, c.top);
		}
		EXPECT_EQ(lefts, (std::vector<int>{240, 240, 240, 240, 240, 240, 240, 240, 240, 224}));
		EXPECT_EQ(npc->action_no, 1);
	}
}

// --- the crusher block ---------------------------------------------------------------

// Falling, type 114 deals 127 on contact and is not solid while it is above
// the player; level with him or below it is solid and harmless.
TEST_F(NpcAct100Test, Type114CrushesOnlyFromAbove)
{
	const struct
	{
		int dy, damage;
		bool solid;
	} cases[] = {{1, 127, false}, {0x3000, 127, false}, {0, 0, true}, {-0x1000, 0, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player " << c.dy << " below");
		NPCHAR *npc = Make(114, FACING_LEFT, 10);
		npc->attr_bits = c.solid ? 0 : NPC_ATTR_PUSH_HARD;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ((npc->attr_bits & NPC_ATTR_PUSH_HARD) != 0, c.solid);
	}
}

// It rests half a tile above its place while it has a floor and falls when
// it has none; landing after a full fall (picture 2, on the third frame of
// the fall) it makes four puffs of smoke, a thud and a quake of 10, after a
// short one nothing; either way it rests again, solid and harmless.
TEST_F(NpcAct100Test, Type114FallsAndLands)
{
	NPCHAR *resting = Make(114);
	resting->hit_flags = HIT_FLOOR;
	Run(resting, 3);
	EXPECT_EQ(resting->action_no, 1);
	EXPECT_EQ(resting->y, Y0 - 0x800 + 0x20 + 0x40 + 0x60);
	EXPECT_TRUE(RectIs(resting->rect, {144, 112, 160, 136}));

	const struct
	{
		int falling; // frames of the fall, the landing one included
		bool full;
	} cases[] = {{1, false}, {2, false}, {3, true}, {6, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "falling " << c.falling);
		spawns->clear();
		sounds->clear();
		ResetQuake();
		NPCHAR *npc = Make(114, FACING_LEFT, 1, 171);
		gMC.y = Y0 + 0x4000;
		Run(npc);
		EXPECT_EQ(npc->action_no, 10);
		EXPECT_TRUE(RectIs(npc->rect, {160, 112, 176, 136}));
		Run(npc, c.falling - 1);
		npc->hit_flags = HIT_FLOOR;
		Run(npc);
		EXPECT_EQ(npc->action_no, 1);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_TRUE(npc->attr_bits & NPC_ATTR_PUSH_HARD);
		EXPECT_TRUE(RectIs(npc->rect, {144, 112, 160, 136}));
		EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), c.full ? 4 : 0);
		EXPECT_EQ(SoundsOf(26), c.full ? 1 : 0);
		EXPECT_EQ(gFrame.quake, c.full ? 10 : 0);
	}
}

// --- the leaping enemy --------------------------------------------------------------

// Type 115 wakes with the player within 0xC000 either side, 0xC000 above
// and 0x4000 below (bounds excluded), or when it is hit.
TEST_F(NpcAct100Test, Type115WakesForANearPlayerOrAHit)
{
	const struct
	{
		int dx, dy, hurt;
		bool wakes;
	} cases[] = {{0xBFFF, 0, 0, true}, {0xC000, 0, 0, false}, {-0xBFFF, -0xBFFF, 0, true}, {0, -0xC000, 0, false},
		{0, 0x3FFF, 0, true}, {0, 0x4000, 0, false}, {FAR, 0, 5, true}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		NPCHAR *npc = Make(115);
		npc->hurt_timer = static_cast<unsigned char>(c.hurt);
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.wakes ? 10 : 1);
	}

	NPCHAR *npc = Make(115, FACING_LEFT, 10, 171);
	gMC.x = X0 + 0x100;
	gMC.y = Y0;
	Run(npc, 20);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_TRUE(RectIs(npc->rect, {24, 144, 48, 168}));
	Run(npc);
	EXPECT_EQ(npc->action_no, 20) << "on its 21st frame";
}

// It crouches for six frames and leaps at the player at 0x200 and 0x400 up;
// every third leap is long, at 0x400, with picture 4 and contact damage 5.
TEST_F(NpcAct100Test, Type115LeapsEveryThirdOneLong)
{
	const struct
	{
		int leaps, vx, frame, damage, sound, counted;
	} cases[] = {{0, -0x200, 3, 0, 30, 1}, {1, -0x200, 3, 0, 30, 2}, {2, -0x400, 4, 5, 102, 0}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "leaps before " << c.leaps);
		sounds->clear();
		NPCHAR *npc = Make(115, FACING_RIGHT, 20);
		npc->counter1 = c.leaps;
		npc->anim_frame = 1;
		npc->contact_damage = 9;
		gMC.x = X0 - 0x8000;
		gMC.y = Y0;
		Run(npc, 5);
		EXPECT_EQ(npc->action_no, 20);
		EXPECT_EQ(npc->contact_damage, 0);
		EXPECT_EQ(npc->x, X0);
		Run(npc);
		EXPECT_EQ(npc->action_no, 21);
		EXPECT_EQ(npc->direction, FACING_LEFT);
		EXPECT_EQ(npc->vx, c.vx);
		EXPECT_EQ(npc->x, X0 + c.vx);
		EXPECT_EQ(npc->vy, -0x400 + 0x40);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->contact_damage, c.damage);
		EXPECT_EQ(npc->counter1, c.counted);
		EXPECT_EQ(SoundsOf(c.sound), 1);
		EXPECT_EQ(npc->rect.left, 24 * c.frame);
	}
}

// Landing, it crouches again with the player within 0x12000 either side,
// 0x12000 above and 0x6000 below (bounds included), and goes back to sleep
// otherwise.
TEST_F(NpcAct100Test, Type115SleepsAgainWhenItLandsFarFromThePlayer)
{
	const struct
	{
		int dx, dy;
		bool stays;
	} cases[] = {{0x12000, 0, true}, {0x12001, 0, false}, {-0x12000, -0x12000, true}, {0, -0x12001, false},
		{0, 0x6000, true}, {0, 0x6001, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "player at " << c.dx << ", " << c.dy);
		sounds->clear();
		NPCHAR *npc = Make(115, FACING_LEFT, 21);
		npc->hit_flags = HIT_FLOOR;
		npc->contact_damage = 5;
		gMC.x = X0 + c.dx;
		gMC.y = Y0 + c.dy;
		Run(npc);
		EXPECT_EQ(npc->action_no, c.stays ? 20 : 0);
		EXPECT_EQ(SoundsOf(23), 1);
		EXPECT_EQ(npc->anim_frame, 1);
		EXPECT_EQ(npc->anim_wait, 0);
		EXPECT_EQ(npc->contact_damage, 0);
	}
}

// Knocked out by the script (state 50) it can no longer be shot or pushed,
// falls under 0x20 a frame and lies where it lands; state 30 makes it vanish
// in eight puffs of smoke and sleep.
TEST_F(NpcAct100Test, Type115KnockedOutOrGoneInSmoke)
{
	NPCHAR *npc = Make(115, FACING_LEFT, 50);
	npc->attr_bits = NPC_ATTR_SHOOTABLE | NPC_ATTR_PUSH_SOFT | NPC_ATTR_SPRING;
	npc->contact_damage = 5;
	Run(npc);
	EXPECT_EQ(npc->attr_bits, NPC_ATTR_SPRING);
	EXPECT_EQ(npc->contact_damage, 0);
	EXPECT_EQ(npc->vy, -0x200 + 0x20);
	EXPECT_EQ(SoundsOf(51), 1);
	EXPECT_TRUE(RectIs(npc->rect, {96, 120, 120, 144}));
	Run(npc);
	EXPECT_EQ(npc->vy, -0x200 + 0x40);
	npc->vx = 0x100;
	npc->hit_flags = HIT_FLOOR;
	Run(npc);
	EXPECT_EQ(npc->action_no, 52);
	EXPECT_EQ(npc->vx, 0);
	EXPECT_EQ(SoundsOf(23), 1);
	EXPECT_TRUE(RectIs(npc->rect, {120, 120, 144, 144}));
	const int vy = npc->vy;
	Run(npc);
	EXPECT_EQ(npc->vy, vy + 0x20);

	NPCHAR *smoke = Make(115, FACING_RIGHT, 30, 171);
	smoke->anim_frame = 3;
	Run(smoke);
	EXPECT_EQ(SpawnsOf(NPC_TYPE_SMOKE), 8);
	EXPECT_EQ(smoke->action_no, 0);
	EXPECT_TRUE(RectIs(smoke->rect, {0, 144, 24, 168}));
}

// --- the gunner ----------------------------------------------------------------------

// Set going (state 10), type 118 can be shot, turns to the player, waits
// Random(50, 100) frames, runs at him gaining 0x40 a frame up to 0x1FF and
// brakes by 8/9 a frame for 51 frames before it fires.
TEST_F(NpcAct100Test, Type118WaitsRunsAndBrakes)
{
	msvc_srand(SeedForFirstDraw(50, 100, 50));
	NPCHAR *npc = Make(118, FACING_LEFT, 10);
	npc->attr_bits = NPC_ATTR_BLOCK_SHOTS;
	gMC.x = X0 + 0x10000;
	gMC.y = Y0;
	Run(npc);
	EXPECT_EQ(npc->action_no, 11);
	EXPECT_EQ(npc->direction, FACING_RIGHT);
	EXPECT_EQ(npc->attr_bits, NPC_ATTR_SHOOTABLE);
	Run(npc, 48);
	EXPECT_EQ(npc->action_no, 11);
	Run(npc);
	EXPECT_EQ(npc->action_no, 13) << "after 50 frames";

	NPCHAR *run = Make(118, FACING_RIGHT, 14, 171);
	run->action_wait = 9;
	Run(run, 8);
	EXPECT_EQ(run->vx, 0x1FF);
	EXPECT_EQ(run->x, X0 + 0x40 * (1 + 2 + 3 + 4 + 5 + 6 + 7) + 0x1FF);
	EXPECT_EQ(SoundsOf(103), 0);
	Run(run);
	EXPECT_EQ(run->action_no, 20);
	EXPECT_EQ(SoundsOf(103), 1);
	EXPECT_TRUE(run->attr_bits & NPC_ATTR_SHOOTABLE);

	const struct
	{
		int vx, braked;
	} brakes[] = {{0x1FF, 0x1C6}, {-0x1FF, -0x1C6}, {8, 7}, {-1, 0}};
	for (const auto &b : brakes)
	{
		NPCHAR *brake = Make(118, FACING_RIGHT, 20, 172);
		brake->vx = b.vx;
		Run(brake);
		EXPECT_EQ(brake->vx, b.braked) << "vx " << b.vx;
		EXPECT_EQ(brake->x, X0 + b.braked);
	}
	NPCHAR *brake = Make(118, FACING_RIGHT, 20, 173);
	EXPECT_EQ(FramesOver(brake, 4), (std::vector<int>{1, 0, 1, 0}));
	Run(brake, 46);
	EXPECT_EQ(brake->action_no, 20);
	Run(brake);
	EXPECT_EQ(brake->action_no, 21) << "on its 51st frame";
}

// From its wait (state 13) it turns to the player and runs for a fresh
// Random(50, 100) frames, the first of them this frame.
TEST_F(NpcAct100Test, Type118RunsForADrawnTime)
{
	msvc_srand(SeedForFirstDraw(50, 100, 60));
	NPCHAR *npc = Make(118, FACING_LEFT, 13);
	gMC.x = X0 + 0x10000;
	gMC.y = Y0;
	Run(npc);
	const std::vector<int> started = {npc->action_no, npc->direction, npc->anim_frame, npc->vx};
	EXPECT_EQ(started, (std::vector<int>{14, FACING_RIGHT, 3, 0x40})) << "state, facing, frame and speed";
	EXPECT_TRUE(RectIs(npc->rect, {96, 56, 128, 80}));
	Run(npc, 58);
	EXPECT_EQ(npc->action_no, 14);
	Run(npc);
	EXPECT_EQ(npc->action_no, 20) << "on its 60th frame of running";
}

// Firing (state 21) it shoots type 123 on its 1st, 5th, ... 29th frame:
// ahead of it from its muzzle with a recoil of 0x200, or straight up over
// its head when the player is behind it; after 31 frames it starts over.
TEST_F(NpcAct100Test, Type118FiresAheadOrOverItsHead)
{
	const struct
	{
		int direction, player_dx;
		int dx, dy, shot_direction, frame, recoil;
	} cases[] = {{FACING_LEFT, -0x10000, -0x1000, 0x800, 0, 0, 0x200},
		{FACING_RIGHT, 0x10000, 0x1000, 0x800, 2, 0, -0x200}, {FACING_RIGHT, 0, 0x1000, 0x800, 2, 0, -0x200},
		{FACING_LEFT, 0x10000, 0, -0x1000, 1, 2, 0}, {FACING_RIGHT, -0x10000, 0, -0x1000, 1, 2, 0},
		{FACING_UP, -0x10000, 0x1000, 0x800, 2, 0, -0x200}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "direction " << c.direction << " player at " << c.player_dx);
		spawns->clear();
		NPCHAR *npc = Make(118, c.direction, 21);
		gMC.x = X0 + c.player_dx;
		gMC.y = Y0;
		Run(npc);
		ASSERT_EQ(spawns->size(), 1u);
		const Spawn &s = spawns->front();
		EXPECT_EQ(s.type, 123);
		EXPECT_EQ(s.x, X0 + c.dx);
		EXPECT_EQ(s.y, Y0 + c.dy);
		EXPECT_EQ(s.vx, 0);
		EXPECT_EQ(s.vy, 0);
		EXPECT_EQ(s.direction, c.shot_direction);
		EXPECT_EQ(s.parent, nullptr);
		EXPECT_EQ(s.start, 0x100);
		EXPECT_EQ(npc->anim_frame, c.frame);
		EXPECT_EQ(npc->x, X0 + c.recoil);
	}

	spawns->clear();
	NPCHAR *npc = Make(118, FACING_LEFT, 21, 171);
	gMC.x = X0 - 0x10000;
	Run(npc, 30);
	EXPECT_EQ(SpawnsOf(123), 8);
	EXPECT_EQ(npc->action_no, 21);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10);
	EXPECT_TRUE(RectIs(npc->rect, {0, 32, 32, 56}));
}

// While a bullet of the missile weapon (kinds 16 to 18) is alive, type 118
// in states 10 to 29 takes cover: it stops, blocks shots instead of taking
// them, shows pictures 7 and 8 by turns and starts over (state 10) on the
// 31st frame of its cover.
TEST_F(NpcAct100Test, Type118TakesCoverFromMissileExplosions)
{
	const struct
	{
		int kind, state;
		bool covers;
	} cases[] = {{16, 21, true}, {18, 14, true}, {17, 11, true}, {16, 20, true}, {15, 21, false}, {19, 21, false},
		{16, 1, false}, {16, 0, false}};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "bullet " << c.kind << " state " << c.state);
		InitBullet();
		LiveBullet(c.kind);
		NPCHAR *npc = Make(118, FACING_RIGHT, c.state);
		npc->attr_bits = NPC_ATTR_SHOOTABLE;
		npc->action_wait = 30;
		npc->vx = 0x180;
		Run(npc);
		EXPECT_EQ(npc->action_no == 30, c.covers);
		if (!c.covers)
			continue;
		EXPECT_EQ(npc->action_wait, 0);
		EXPECT_EQ(npc->vx, 0);
		EXPECT_EQ(npc->x, X0);
		EXPECT_EQ(npc->vy, 0x20);
		EXPECT_EQ(npc->attr_bits, NPC_ATTR_BLOCK_SHOTS);
		EXPECT_TRUE(RectIs(npc->rect, {0, 56, 32, 80}));
	}

	InitBullet();
	LiveBullet(17);
	NPCHAR *npc = Make(118, FACING_LEFT, 21, 171);
	Run(npc);
	ASSERT_EQ(npc->action_no, 30);
	EXPECT_TRUE(RectIs(npc->rect, {0, 32, 32, 56}));
	Run(npc);
	EXPECT_TRUE(RectIs(npc->rect, {160, 32, 192, 56}));
	EXPECT_EQ(FramesOver(npc, 3), (std::vector<int>{7, 8, 7}));
	Run(npc, 25);
	EXPECT_EQ(npc->action_no, 30) << "the bullet does not send it back while it is under cover";
	InitBullet();
	Run(npc);
	EXPECT_EQ(npc->action_no, 30);
	Run(npc);
	EXPECT_EQ(npc->action_no, 10) << "on its 31st frame under cover";
	EXPECT_EQ(npc->anim_frame, 0);
}

} // namespace
} // namespace npctest
