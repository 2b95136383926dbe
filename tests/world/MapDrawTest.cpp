// The three tile layers on the headless renderer: which attributes each layer
// draws, from which sheet rectangle, at which screen position for a camera,
// and the moving stripes of current cells.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Draw.h"
#include "Headless.h"
#include "Map.h"
#include "MapTestSupport.h"

namespace
{

using stagetest::Bytes;
using stagetest::TileBlit;

enum Layer
{
	BACK,
	CURRENT,
	FRONT
};

std::vector<TileBlit> DrawLayer(Layer layer, int fx, int fy)
{
	headless::ClearDrawLog();
	switch (layer)
	{
	case BACK:
		PutStage_Back(fx, fy);
		break;
	case CURRENT:
		PutMapDataVector(fx, fy);
		break;
	case FRONT:
		PutStage_Front(fx, fy);
		break;
	}
	return stagetest::ScreenBlits();
}

// The stripe offset that a current blit shows, from its rectangle.
int StripeOffset(int direction, const TileBlit &blit)
{
	switch (direction)
	{
	case 0:
		return static_cast<int>(blit.left - 224);
	case 1:
		return static_cast<int>(blit.top - 48);
	case 2:
		return static_cast<int>(240 - blit.left);
	default:
		return static_cast<int>(64 - blit.top);
	}
}

TileBlit Stripe(int direction, int c, long long x, long long y)
{
	switch (direction)
	{
	case 0:
		return TileBlit{SURF_EFFECTS, x, y, 224 + c, 48, 240 + c, 64};
	case 1:
		return TileBlit{SURF_EFFECTS, x, y, 224, 48 + c, 240, 64 + c};
	case 2:
		return TileBlit{SURF_EFFECTS, x, y, 240 - c, 48, 256 - c, 64};
	default:
		return TileBlit{SURF_EFFECTS, x, y, 224, 64 - c, 240, 80 - c};
	}
}

// A camera half a cell up and left of the origin puts cell (0, 0) at screen
// position (0, 0), so nothing of it is clipped.
constexpr int kCameraAtCellCorner = -8 * 512;

// One cell holding tile 21 (sheet rectangle {80, 16, 96, 32}) with the
// attribute under test.
struct AttributeCase
{
	unsigned char attribute;
	bool back, front, marker;
	int current; // stripe direction, -1 for none
};

void PrintTo(const AttributeCase &c, std::ostream *out)
{
	*out << "attribute " << int(c.attribute);
}

class TileLayers : public stagetest::MapScreenTest, public testing::WithParamInterface<AttributeCase>
{
};

TEST_P(TileLayers, DrawTheCellByItsAttribute)
{
	const AttributeCase &c = GetParam();
	Bytes attributes(256, 0x20);
	attributes[21] = c.attribute;
	LoadMap(1, 1, {21}, attributes);

	const int f = kCameraAtCellCorner;
	const TileBlit tile = {SURF_TILESET, 0, 0, 80, 16, 96, 32};
	const TileBlit marker = {SURF_NPC_SHARED, 0, 0, 256, 48, 272, 64};

	EXPECT_EQ(DrawLayer(BACK, f, f), c.back ? std::vector<TileBlit>{tile} : std::vector<TileBlit>{});

	std::vector<TileBlit> front;
	if (c.front)
		front.push_back(tile);
	if (c.marker)
		front.push_back(marker);
	EXPECT_EQ(DrawLayer(FRONT, f, f), front);

	const std::vector<TileBlit> current = DrawLayer(CURRENT, f, f);
	if (c.current < 0)
	{
		EXPECT_TRUE(current.empty());
		return;
	}
	ASSERT_EQ(current.size(), 1u);
	const int offset = StripeOffset(c.current, current[0]);
	EXPECT_TRUE(offset >= 0 && offset < 16 && offset % 2 == 0) << offset;
	EXPECT_EQ(current[0], Stripe(c.current, offset, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Attributes, TileLayers, testing::Values(AttributeCase{0x00, true, false, false, -1}, AttributeCase{0x02, true, false, false, -1}, AttributeCase{0x1F, true, false, false, -1}, AttributeCase{0x20, false, false, false, -1}, AttributeCase{0x3F, false, false, false, -1}, AttributeCase{0x40, false, true, false, -1}, AttributeCase{0x41, false, true, false, -1}, AttributeCase{0x42, false, true, false, -1}, AttributeCase{0x43, false, true, true, -1}, AttributeCase{0x44, false, true, false, -1}, AttributeCase{0x63, false, true, false, -1}, AttributeCase{0x7F, false, true, false, -1}, AttributeCase{0x80, false, false, false, 0}, AttributeCase{0x81, false, false, false, 1}, AttributeCase{0x82, false, false, false, 2}, AttributeCase{0x83, false, false, false, 3}, AttributeCase{0xA0, false, false, false, 0}, AttributeCase{0xA1, false, false, false, 1}, AttributeCase{0xA2, false, false, false, 2}, AttributeCase{0xA3, false, false, false, 3}, AttributeCase{0x84, false, false, false, -1}, AttributeCase{0x90, false, false, false, -1}, AttributeCase{0xC0, false, false, false, -1}, AttributeCase{0xE3, false, false, false, -1}, AttributeCase{0xFF, false, false, false, -1}),
	[](const testing::TestParamInfo<AttributeCase> &info) {
		static const char digits[] = "0123456789ABCDEF";
		return std::string("attr") + digits[info.param.attribute >> 4] + digits[info.param.attribute & 15];
	});

// The visible cells for a camera on a 40 x 30 map of back tiles; the tile of
// cell (x, y) is (y % 16) * 16 + x % 16, so its sheet rectangle tells the cell.
struct CameraCase
{
	const char *label;
	int fx, fy;
	int first_column, columns;
	int first_row, rows;
	long long first_x, first_y; // screen position of the first cell
};

void PrintTo(const CameraCase &c, std::ostream *out)
{
	*out << c.label;
}

class TileLayerCamera : public stagetest::MapScreenTest, public testing::WithParamInterface<CameraCase>
{
};

TEST_P(TileLayerCamera, DrawsTheVisibleCells)
{
	const CameraCase &c = GetParam();
	Bytes cells;
	for (int y = 0; y < 30; ++y)
		for (int x = 0; x < 40; ++x)
			cells.push_back(static_cast<unsigned char>((y % 16) * 16 + x % 16));
	LoadMap(40, 30, cells, Bytes(256, 0x00));

	// The renderer receives each blit clipped to the game view; cells wholly
	// outside it reach the renderer not at all.
	std::vector<TileBlit> want;
	for (int row = 0; row < c.rows; ++row)
	{
		for (int column = 0; column < c.columns; ++column)
		{
			const int x = c.first_column + column;
			const int y = c.first_row + row;
			const long long left = (x % 16) * 16;
			const long long top = (y % 16) * 16;
			TileBlit blit = {SURF_TILESET, c.first_x + column * 16, c.first_y + row * 16, left, top, left + 16, top + 16};
			if (stagetest::ClipToScreen(&blit))
				want.push_back(blit);
		}
	}
	EXPECT_EQ(DrawLayer(BACK, c.fx, c.fy), want);
}

INSTANTIATE_TEST_SUITE_P(Cameras, TileLayerCamera, testing::Values(CameraCase{"origin", 0, 0, 0, 21, 0, 16, -8, -8}, CameraCase{"seven_pixels", 7 * 512, 7 * 512, 0, 21, 0, 16, -15, -15}, CameraCase{"eight_pixels", 8 * 512, 8 * 512, 1, 21, 1, 16, 0, 0}, CameraCase{"fractions_truncate", 100 * 512 + 511, 50 * 512 + 511, 6, 21, 3, 16, -12, -10}, CameraCase{"below_one_pixel_left", -511, -511, 0, 21, 0, 16, -8, -8}, CameraCase{"left_of_and_above_the_map", -20 * 512, -30 * 512, 0, 21, 0, 15, 12, 22}, CameraCase{"far_left_of_the_map", -100 * 512, 0, 0, 16, 0, 16, 92, -8}, CameraCase{"right_edge", 480 * 512, 300 * 512, 30, 10, 19, 11, -8, -4}),
	[](const testing::TestParamInfo<CameraCase> &info) { return std::string(info.param.label); });

class CurrentStripes : public stagetest::MapScreenTest
{
};

// Four current cells side by side, one per direction: every call moves the
// stripes of all four on by 2 pixels, repeating after 8 calls.
TEST_F(CurrentStripes, MoveTwoPixelsACall)
{
	Bytes attributes(256, 0x20);
	attributes[1] = 0x80;
	attributes[2] = 0xA1;
	attributes[3] = 0x82;
	attributes[4] = 0xA3;
	LoadMap(4, 1, {1, 2, 3, 4}, attributes);

	int first = -1;
	for (int call = 0; call < 10; ++call)
	{
		const std::vector<TileBlit> blits = DrawLayer(CURRENT, kCameraAtCellCorner, kCameraAtCellCorner);
		ASSERT_EQ(blits.size(), 4u);
		if (first < 0)
			first = StripeOffset(0, blits[0]);
		const int c = (first + 2 * call) & 15;
		for (int direction = 0; direction < 4; ++direction)
			EXPECT_EQ(blits[direction], Stripe(direction, c, 16 * direction, 0)) << "call " << call;
	}
	EXPECT_EQ(first % 2, 0);
}

} // namespace
