// The opening demo's stage on the built data: the transfer succeeds and one
// frame of the background and the two tile layers shows, pixel for pixel,
// what the map, the attributes and the tile set picture say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltStageSupport.h"
#include "Headless.h"
#include "Map.h"
#include "Stage.h"

namespace
{

using stagetest::Bytes;
using stagetest::FloorDiv;
using stagetest::Image;

class BuiltStages : public stagetest::BuiltDataTest<testing::Test>
{
protected:
	static Bytes Data(const std::string &name)
	{
		return stagetest::BuiltDataFile(name);
	}
};

TEST_F(BuiltStages, FirstFrameShowsTheTileLayers)
{
	ASSERT_TRUE(TransferStage(72, 100, 3, 3));
	EXPECT_EQ(gStageNo, 72);

	int fx, fy;
	stagetest::DrawStageLayers(&fx, &fy);

	// The files, read here on their own.
	Image tiles, shared;
	ASSERT_TRUE(tiles.Decode(Data("Stage/PrtKeep.qbm")));
	ASSERT_TRUE(shared.Decode(Data("Npc/NpcSym.qbm")));
	const Bytes map = Data("Stage/Prologue.qvm");
	const Bytes attributes = Data("Stage/Keep.qva");
	ASSERT_GE(map.size(), 8u);
	ASSERT_EQ(attributes.size(), 256u);
	const int width = map[4] | map[5] << 8;
	const int height = map[6] | map[7] << 8;
	ASSERT_EQ(map.size(), 8u + static_cast<size_t>(width) * height);
	ASSERT_LE(tiles.width, 256);
	ASSERT_LE(tiles.height, 256);

	// A screen pixel shows the world pixel (x + ox, y + oy); cell c covers
	// world pixels 16c - 8 to 16c + 7.
	const int ox = fx / 512;
	const int oy = fy / 512;
	size_t compared = 0, wrong = 0;
	bool saw_back = false, saw_front = false, saw_marker = false;
	for (int y = 0; y < 240; ++y)
	{
		for (int x = 0; x < 320; ++x)
		{
			const int cx = FloorDiv(x + ox + 8, 16);
			const int cy = FloorDiv(y + oy + 8, 16);
			if (cx < 0 || cy < 0 || cx >= width || cy >= height)
				continue;
			const int u = x + ox + 8 - cx * 16;
			const int v = y + oy + 8 - cy * 16;
			const unsigned char tile = map[8 + static_cast<size_t>(cy) * width + cx];
			const unsigned char attribute = attributes[tile];
			const int tx = (tile % 16) * 16 + u;
			const int ty = (tile / 16) * 16 + v;

			const unsigned char *want = nullptr;
			const unsigned char *pixel;
			if (attribute < 0x20 && tiles.Opaque(tx, ty, &pixel))
			{
				want = pixel;
				saw_back = true;
			}
			if (attribute >= 0x40 && attribute < 0x80 && tiles.Opaque(tx, ty, &pixel))
			{
				want = pixel;
				saw_front = true;
			}
			if (attribute == 0x43 && shared.Opaque(256 + u, 48 + v, &pixel))
			{
				want = pixel;
				saw_marker = true;
			}
			if (want == nullptr)
				continue; // background, or nothing drawn by the tile layers

			++compared;
			const headless::Pixel got = headless::FramebufferPixel(static_cast<size_t>(x), static_cast<size_t>(y));
			if (got.r != want[0] || got.g != want[1] || got.b != want[2])
			{
				if (++wrong <= 10)
					ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
								  << " want " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
			}
		}
	}
	// Kept for looking at, whether or not the comparison passed.
	headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/stage_demo_frame.png");
	EXPECT_EQ(wrong, 0u);
	EXPECT_GT(compared, 320u * 240u / 2);
	EXPECT_TRUE(saw_back);
	EXPECT_TRUE(saw_front);
	EXPECT_TRUE(saw_marker);
}

// The new game's stage loads from the built data as well.
TEST_F(BuiltStages, NewGameStageLoads)
{
	EXPECT_TRUE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(gStageNo, 13);
	EXPECT_EQ(GetAttribute(10, 8), 0x00u); // the player arrives in the open
	EXPECT_EQ(GetAttribute(10, 9), 0x41u); // above a plank
}

} // namespace
