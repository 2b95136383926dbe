// Backgrounds: loading and its refusals, each kind's placement on the
// headless renderer, the self-moving counters and the water in front.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Back.h"
#include "BackScreenSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "Main.h"

namespace
{

using worldfx::Blit;
using worldfx::BlitsFrom;
using worldfx::Bytes;

class Background : public worldfx::ScreenTest
{
protected:
	void SetUp() override
	{
		worldfx::ScreenTest::SetUp();
		memset(&gBack, 0, sizeof(gBack));
		gWaterY = 0;
	}

	static void Use(int type, int width, int height, int scroll = 0)
	{
		gBack.type = type;
		gBack.width = width;
		gBack.height = height;
		gBack.scroll = scroll;
	}

	bool Write(const std::string &name, const Bytes &bytes)
	{
		return worldfx::WriteBytes(gDataPath + "/" + name + ".qbm", bytes);
	}
};

// Where a tile's unclipped image would start: clipping to the left or top
// screen edge moves its source rectangle in by the same amount.
struct Origin
{
	long long x;
	long long y;
	bool operator==(const Origin &o) const
	{
		return x == o.x && y == o.y;
	}
};

std::ostream &operator<<(std::ostream &out, const Origin &o)
{
	return out << "(" << o.x << ", " << o.y << ")";
}

std::vector<Origin> TileOrigins()
{
	std::vector<Origin> origins;
	for (const Blit &blit : BlitsFrom(SURF_BACKGROUND))
		origins.push_back(Origin{blit.x - blit.rect.left, blit.y - blit.rect.top});
	return origins;
}

std::vector<Origin> Grid(long long x0, long long y0, long long width, long long height)
{
	std::vector<Origin> grid;
	for (long long y = y0; y < 240; y += height)
		for (long long x = x0; x < 320; x += width)
			if (x + width > 0 && y + height > 0) // wholly clipped tiles draw nothing
				grid.push_back(Origin{x, y});
	return grid;
}

struct TiledCase
{
	const char *name;
	int type;
	int width;
	int height;
	int camera_x;
	int camera_y;
	int scroll;
	long long x0;
	long long y0;
};

class BackgroundTiled : public Background, public testing::WithParamInterface<TiledCase>
{
};

TEST_P(BackgroundTiled, TilesStartAtTheKindsOffset)
{
	const TiledCase c = GetParam();
	Use(c.type, c.width, c.height, c.scroll);
	PutBack(c.camera_x, c.camera_y);
	EXPECT_EQ(TileOrigins(), Grid(c.x0, c.y0, c.width, c.height));
	for (const Blit &blit : BlitsFrom(SURF_BACKGROUND))
		EXPECT_FALSE(blit.colour_key);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackgroundTiled,
	testing::Values(
		TiledCase{"Fixed", 0, 100, 64, 0x123456, 0x654321, 0, 0, 0},
		TiledCase{"HalfSpeed", 1, 320, 240, 0x80000, 0, 0, -192, 0},
		TiledCase{"HalfSpeedBothAxes", 1, 48, 40, 1024 * 50, 1024 * 45, 0, -2, -5},
		TiledCase{"HalfSpeedTruncates", 1, 48, 40, 1023, -2047, 0, 0, 1},
		TiledCase{"FullSpeed", 2, 48, 40, 512 * 50, 512 * 45, 0, -2, -5},
		TiledCase{"FullSpeedNegativeCamera", 2, 48, 40, -512 * 50, -511, 0, 2, 0},
		TiledCase{"AutoScroll", 5, 64, 48, 0x400000, 0x400000, 512 * 70 + 511, -6, -48}),
	[](const testing::TestParamInfo<TiledCase> &info) { return std::string(info.param.name); });

TEST_F(Background, KindsThreeAndFourDrawNothingBehind)
{
	for (int type : {3, 4, 8, -1})
	{
		Use(type, 32, 48);
		PutBack(0, 0);
	}
	EXPECT_TRUE(BlitsFrom(SURF_BACKGROUND).empty());
}

TEST_F(Background, NoSizeDrawsNothing)
{
	for (int type = 0; type <= 7; ++type)
	{
		Use(type, 0, 0);
		PutBack(0x5000, 0x5000);
	}
	EXPECT_TRUE(BlitsFrom(SURF_BACKGROUND).empty());
}

struct BandCase
{
	int scroll;
	long long offsets[4]; // source x of bands 1..4
};

class BackgroundBands : public Background, public testing::WithParamInterface<BandCase>
{
};

TEST_P(BackgroundBands, FiveBandsWrapAround)
{
	const BandCase c = GetParam();
	const long long tops[5] = {0, 88, 123, 146, 176};
	const long long bottoms[5] = {88, 123, 146, 176, 240};

	for (int type : {6, 7})
	{
		headless::ClearDrawLog();
		Use(type, 320, 240, c.scroll);
		PutBack(0x9000, 0x9000);

		const std::vector<Blit> blits = BlitsFrom(SURF_BACKGROUND);
		std::vector<Blit> expected = {{0, 0, {0, 0, 320, 88}, false}};
		for (int band = 0; band < 4; ++band)
		{
			const long long o = c.offsets[band];
			const long long top = tops[band + 1];
			const long long bottom = bottoms[band + 1];
			// The second copy is cut at the screen's right edge.
			expected.push_back(Blit{0, top, {o, top, 320, bottom}, false});
			expected.push_back(Blit{320 - o, top, {0, top, o, bottom}, false});
		}

		std::vector<Blit> drawn;
		for (const Blit &blit : blits)
			if (blit.rect.right > blit.rect.left)
				drawn.push_back(blit);
		expected.erase(std::remove_if(expected.begin(), expected.end(), [](const Blit &b) { return b.rect.right <= b.rect.left; }), expected.end());

		ASSERT_EQ(drawn.size(), expected.size()) << "type " << type;
		for (size_t i = 0; i < drawn.size(); ++i)
		{
			EXPECT_EQ(drawn[i].x, expected[i].x) << "type " << type << " blit " << i;
			EXPECT_EQ(drawn[i].y, expected[i].y) << "type " << type << " blit " << i;
			EXPECT_TRUE(worldfx::SameRect(drawn[i].rect, expected[i].rect)) << "type " << type << " blit " << i << ": " << drawn[i].rect << " want " << expected[i].rect;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Scrolls, BackgroundBands,
	testing::Values(
		BandCase{0, {0, 0, 0, 0}},
		BandCase{1, {0, 1, 2, 4}},
		BandCase{100, {50, 100, 200, 80}},
		BandCase{639, {319, 319, 318, 316}}));

TEST_F(Background, ActBackAdvancesOnlyTheSelfMovingKinds)
{
	struct Step
	{
		int type;
		int width;
		int start;
		int frames;
		int expected;
	};
	const Step steps[] = {
		{0, 64, 5, 10, 5},
		{1, 64, 5, 10, 5},
		{3, 64, 5, 10, 5},
		{5, 64, 0, 1, 0xC00},
		// One image width of 64 pixels is 32768 units: the counter wraps.
		{5, 64, 0, 11, (11 * 0xC00) % (64 * 512)},
		{5, 64, 0, 100000, (100000LL * 0xC00) % (64 * 512)},
		{6, 320, 638, 1, 639},
		{6, 320, 639, 1, 0},
		{7, 320, 0, 1281, 1},
	};
	for (const Step &s : steps)
	{
		Use(s.type, s.width, 48, s.start);
		for (int i = 0; i < s.frames; ++i)
			ActBack();
		EXPECT_EQ(gBack.scroll, s.expected) << "type " << s.type << " after " << s.frames;
	}
}

TEST_F(Background, AutoScrollDrawsTheSameAfterAFullPeriod)
{
	Use(5, 64, 48);
	for (int i = 0; i < 3; ++i)
		ActBack();
	PutBack(0, 0);
	const std::vector<Origin> first = TileOrigins();
	headless::ClearDrawLog();
	// 32 frames move 192 pixels, three image widths.
	for (int i = 0; i < 32; ++i)
		ActBack();
	PutBack(0, 0);
	EXPECT_EQ(TileOrigins(), first);
}

struct WaterCase
{
	const char *name;
	int water_y;
	int camera_x;
	int camera_y;
	long long x0;
	long long first_row_y; // y of the first drawn row
	int rows;
	bool surface;
};

class BackgroundWater : public Background, public testing::WithParamInterface<WaterCase>
{
};

TEST_P(BackgroundWater, BodyRowsWithTheSurfaceOnTheFirst)
{
	const WaterCase c = GetParam();
	Use(3, 32, 48);
	gWaterY = c.water_y;
	PutFront(c.camera_x, c.camera_y);

	std::vector<Origin> expected_body;
	std::vector<Origin> expected_surface;
	// The eleventh column is off-screen unless the columns start left of it.
	const int columns = c.x0 < 0 ? 11 : 10;
	for (int row = 0; row < c.rows; ++row)
		for (int column = 0; column < columns; ++column)
			expected_body.push_back(Origin{c.x0 + 32 * column, c.first_row_y + 32 * row});
	if (c.surface)
		for (int column = 0; column < columns; ++column)
			expected_surface.push_back(Origin{c.x0 + 32 * column, c.first_row_y});

	std::vector<Origin> body;
	std::vector<Origin> surface;
	for (const Blit &blit : BlitsFrom(SURF_BACKGROUND))
	{
		EXPECT_TRUE(blit.colour_key);
		// Source rows 16..47 are the body, 0..15 the surface.
		if (blit.rect.bottom > 16)
			body.push_back(Origin{blit.x - blit.rect.left, blit.y - (blit.rect.top - 16)});
		else
			surface.push_back(Origin{blit.x - blit.rect.left, blit.y - blit.rect.top});
	}
	EXPECT_EQ(body, expected_body);
	EXPECT_EQ(surface, expected_surface);
}

INSTANTIATE_TEST_SUITE_P(Lines, BackgroundWater,
	testing::Values(
		// Columns aligned to 32 world pixels: camera x 40 pixels gives x0 32 - 40.
		WaterCase{"OnScreen", 100 * 512, 40 * 512, 0, -8, 100, 5, true},
		WaterCase{"AtScreenBottom", 239 * 512, 0, 0, 0, 239, 1, true},
		WaterCase{"BelowScreen", 241 * 512, 0, 0, 0, 0, 0, false},
		// 40 pixels above the screen: the surface row is skipped, the body
		// rows from y -8 on are drawn.
		WaterCase{"AboveScreen", 60 * 512, 0, 100 * 512, 0, -8, 8, false},
		WaterCase{"JustAboveScreen", 90 * 512, 0, 100 * 512, 0, -10, 8, true}),
	[](const testing::TestParamInfo<WaterCase> &info) { return std::string(info.param.name); });

TEST_F(Background, WaterOnlyForKindThree)
{
	Use(2, 32, 48);
	gWaterY = 0;
	PutFront(0, 0);
	EXPECT_TRUE(BlitsFrom(SURF_BACKGROUND).empty());
}

TEST_F(Background, InitBackLoadsABmpAndPutsTheWaterLineBelowTheStage)
{
	ASSERT_TRUE(Write("bkTest", worldfx::BmpSheet(64, 48)));
	gWaterY = 5;
	ASSERT_TRUE(InitBack("bkTest", 5));
	EXPECT_EQ(gBack.width, 64);
	EXPECT_EQ(gBack.height, 48);
	EXPECT_EQ(gBack.type, 5);
	EXPECT_EQ(gWaterY, 0x1E0000);
}

TEST_F(Background, InitBackRefusesWhatItCannotDraw)
{
	Bytes png = worldfx::BmpSheet(64, 48);
	png[0] = 0x89; // not a BMP, although the sheet loader might read it
	png[1] = 'P';

	auto sized = [](int width, int height) { return worldfx::BmpSheet(width, height); };
	struct Refusal
	{
		const char *why;
		Bytes bytes;
	};
	const std::vector<Refusal> refusals = {
		{"not BM", png},
		{"too wide", sized(321, 8)},
		{"too high", sized(8, 241)},
		{"no width", sized(0, 8)},
		{"short header", Bytes{'B', 'M', 0, 0}},
	};

	for (const Refusal &r : refusals)
	{
		memset(&gBack, 0, sizeof(gBack));
		gBack.type = 2;
		gWaterY = 7;
		ASSERT_TRUE(Write("bkBad", r.bytes)) << r.why;
		EXPECT_FALSE(InitBack("bkBad", 1)) << r.why;
		EXPECT_EQ(gBack.type, 2) << r.why;
		EXPECT_EQ(gWaterY, 7) << r.why;
		EXPECT_EQ(gBack.width, 0) << r.why;
	}

	EXPECT_FALSE(InitBack("bkMissing", 1));
	EXPECT_EQ(gBack.type, 2);
}

TEST_F(Background, NegativeHeightIsRefused)
{
	Bytes bytes = worldfx::BmpSheet(16, 16);
	bytes[22] = 0xF0; // height -16: rows stored from the top
	bytes[23] = 0xFF;
	bytes[24] = 0xFF;
	bytes[25] = 0xFF;
	ASSERT_TRUE(Write("bkTopDown", bytes));
	EXPECT_FALSE(InitBack("bkTopDown", 0));
}

TEST_F(Background, AFailedImageLoadKeepsKindAndWaterLine)
{
	Bytes bytes = worldfx::BmpSheet(16, 16);
	bytes.resize(40); // the header is whole, the picture is not
	ASSERT_TRUE(Write("bkCut", bytes));
	gBack.type = 2;
	gWaterY = 9;
	EXPECT_FALSE(InitBack("bkCut", 0));
	EXPECT_EQ(gBack.type, 2);
	EXPECT_EQ(gWaterY, 9);
}

} // namespace
