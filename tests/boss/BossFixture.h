// Fixtures of the boss tests: clean boss parts, NPCs, bullets and player, and
// a headless screen with the sheets the boss drawing and the bars use.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Boss.h"
#include "BossSpySupport.h"
#include "Bullet.h"
#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "MyChar.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "ValueView.h"
#include "backends/Platform.h"

namespace bosstest
{

inline void ExpectBox(const SIDE_BOX &box, const SIDE_BOX &want, const char *what)
{
	EXPECT_EQ(box.front, want.front) << what;
	EXPECT_EQ(box.top, want.top) << what;
	EXPECT_EQ(box.back, want.back) << what;
	EXPECT_EQ(box.bottom, want.bottom) << what;
}

inline void ExpectRect(const RECT &rect, const RECT &want, const char *what)
{
	EXPECT_EQ(rect.left, want.left) << what;
	EXPECT_EQ(rect.top, want.top) << what;
	EXPECT_EQ(rect.right, want.right) << what;
	EXPECT_EQ(rect.bottom, want.bottom) << what;
}

// The alive NPCs of a type.
inline int CountNpcs(int type)
{
	int count = 0;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
			++count;
	return count;
}

// The alive NPCs of a type, by slot.
inline std::vector<const NPCHAR *> NpcsOf(int type)
{
	std::vector<const NPCHAR *> found;
	for (const NPCHAR &npc : gNPC)
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
			found.push_back(&npc);
	return found;
}

// How often the spies recorded `line` since the last ClearCalls().
inline int CallCount(const std::string &line)
{
	return static_cast<int>(std::count(Calls().begin(), Calls().end(), line));
}

inline bool Called(const std::string &line)
{
	return CallCount(line) > 0;
}

// A live bullet in slot 0 at (x, y) of `damage`, with one hit and a 4-pixel
// box for enemies and blocks alike.
inline BULLET &BulletAt(int x, int y, int damage)
{
	BULLET &bul = gBul[0];
	memset(&bul, 0, sizeof(bul));
	bul.state = STATE_ALIVE;
	bul.bullet_code = 4;
	bul.x = x;
	bul.y = y;
	bul.damage = damage;
	bul.hits_left = 1;
	bul.enemy_w = bul.enemy_h = 0x800;
	bul.block_w = bul.block_h = 0x800;
	return bul;
}

class BossTest : public testing::Test
{
protected:
	void SetUp() override
	{
		memset(gBoss, 0, sizeof(gBoss));
		InitNpChar();
		memset(&gMC, 0, sizeof(gMC));
		gMC.state = STATE_ALIVE;
		InitBullet();
		ClearValueView();
		StartSpying();
	}

	void TearDown() override { StopSpying(); }
};

// With a blank attribute table, so that what a boss spawns appears.
class SpawningBossTest : public BossTest
{
protected:
	void SetUp() override
	{
		BossTest::SetUp();
		static NPC_TABLE_ENTRY blank_table[NPC_TYPE_COUNT];
		gNpcTable = blank_table;
		gNpcTableCount = NPC_TYPE_COUNT;
	}

	void TearDown() override
	{
		gNpcTable = nullptr;
		gNpcTableCount = 0;
		BossTest::TearDown();
	}
};

class DrawingTest : public BossTest
{
protected:
	void SetUp() override
	{
		BossTest::SetUp();
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("boss test", 320, 240, 0));
		for (int surf : {SURF_PLAYER, SURF_NPC_STAGE_1, SURF_NPC_STAGE_2, SURF_TEXT_BOX})
			ASSERT_TRUE(MakeSurface_Generic(320, 240, surf, false, false));
		headless::ClearDrawLog();
	}

	void TearDown() override
	{
		EndDirectDraw();
		EXPECT_TRUE(headless::Misuses().empty());
		BossTest::TearDown();
	}

	// Blits from `surf` to the screen, oldest first.
	static std::vector<headless::DrawOp> BlitsFrom(int surf)
	{
		std::vector<headless::DrawOp> blits;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(surf) && op.destination == GetFramebuffer())
				blits.push_back(op);
		return blits;
	}
};

} // namespace bosstest
