// The whole program on the headless back end: in a frame of the opening demo
// the boss parts are drawn before every NPC, high parts first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Boss.h"
#include "Draw.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"

namespace
{

constexpr unsigned long kSetUpFrame = 10;

int Boot(const std::string &name)
{
	const std::string module = headless::MakeModuleFolder(name);
	EXPECT_FALSE(module.empty());
	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	return GameEntry(1, argv);
}

TEST(BossFrameOrder, BossPartsBeforeNpcs)
{
	headless::Reset();
	headless::SetEcho(false);

	// After a present of the demo: three boss parts and one NPC at the
	// player; the blits of the next frame from the two sheets are kept, by
	// sheet and in order.
	std::vector<std::pair<bool, long long>> blits; // (from the boss sheet, source left)
	headless::SetPresentHook([&blits](unsigned long frame) {
		if (frame == kSetUpFrame)
		{
			InitNpChar();
			NPCHAR &npc = gNPC[0];
			npc.state = STATE_ALIVE;
			npc.action_no = 1;
			npc.x = gMC.x;
			npc.y = gMC.y;
			npc.surface = SURF_NPC_REGULAR;
			for (int i = 0; i < 3; ++i)
			{
				NPCHAR &part = gBoss[i];
				part.state = STATE_ALIVE;
				part.attr_bits = NPC_ATTR_NO_MAP;
				part.x = gMC.x;
				part.y = gMC.y;
				part.rect = RECT{8 * i, 0, 8 * i + 8, 8};
			}
			headless::ClearDrawLog();
		}
		else if (frame == kSetUpFrame + 1)
		{
			for (const headless::DrawOp &op : headless::DrawLog())
			{
				if (op.kind != headless::DrawKind::Blit)
					continue;
				if (op.source == GetSurface(SURF_NPC_STAGE_2) || op.source == GetSurface(SURF_NPC_REGULAR))
					blits.push_back({op.source == GetSurface(SURF_NPC_STAGE_2), op.rect.left});
			}
		}
	});
	headless::ScheduleQuit(kSetUpFrame + 1);
	EXPECT_EQ(Boot("boss_frame_order"), 0);
	headless::SetPresentHook({});

	// Parts 2, 1, 0 (source rects magnified by 2), then the NPC.
	const std::vector<std::pair<bool, long long>> expected = {{true, 32}, {true, 16}, {true, 0}, {false, 0}};
	EXPECT_EQ(blits, expected);
}

} // namespace
