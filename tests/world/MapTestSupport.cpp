/*
 * Builds the data files, fixtures and draw-log views that the map tests share. MapFile and
 * WriteSlotSheet turn numbers into file bytes, and WriteDataFile puts them under gDataPath, from
 * where the game's own loaders read them back. MapTest makes the folder and tile buffer first, and
 * MapScreenTest starts the drawing layer on top and undoes it in reverse. A test can then draw,
 * read the result with ScreenBlits, and pass its own expected blits through ClipToScreen before
 * comparing.
 */
#include "MapTestSupport.h"

#include <algorithm>
#include <ostream>

#include "CoreTestSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "Map.h"
#include "backends/Platform.h"

namespace stagetest
{

Bytes MapFile(int width, int height, const Bytes &cells, unsigned char version)
{
	// Width and height are stored low byte first: a width of 320 (0x140) becomes 0x40, 0x01.
	const unsigned char header[8] = {'Q', 'V', 'M', version,
		static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>((width >> 8) & 0xFF),
		static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>((height >> 8) & 0xFF)};
	Bytes bytes(sizeof(header) + cells.size());
	std::copy(header, header + sizeof(header), bytes.begin());
	std::copy(cells.begin(), cells.end(), bytes.begin() + sizeof(header));
	return bytes;
}

bool WriteDataFile(const std::string &name, const Bytes &bytes)
{
	return coretest::WriteFile(gDataPath + "/" + name, bytes);
}

void MapTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	folder = coretest::MakeModuleFolder("stage_map");
	ASSERT_FALSE(folder.empty());
	// Gives up any tile buffer from earlier before InitMapData2 makes a new one.
	EndMapData();
	ASSERT_TRUE(InitMapData2());
	ASSERT_NE(gMap.tiles, nullptr);
}

void MapTest::TearDown()
{
	EndMapData();
}

void MapTest::LoadMap(int width, int height, const Bytes &cells, const Bytes &attributes)
{
	ASSERT_TRUE(WriteDataFile("Stage/T.qvm", MapFile(width, height, cells)));
	ASSERT_TRUE(WriteDataFile("Stage/T.qva", attributes));
	ASSERT_TRUE(LoadMapData2("Stage/T.qvm"));
	ASSERT_TRUE(LoadAttributeData("Stage/T.qva"));
}

// Red repeats every 256 columns, so blue carries the rest: in slot 20, x = 44 and x = 300 both
// give red 44, but blue is 161 and 162.
void SheetPixel(int slot, int x, int y, unsigned char *r, unsigned char *g, unsigned char *b)
{
	// Never pure black, so nothing in the sheets is transparent.
	*r = static_cast<unsigned char>(x & 0xFF);
	*g = static_cast<unsigned char>(y & 0xFF);
	*b = static_cast<unsigned char>(slot * 8 + (x >> 8) + 1);
}

namespace
{

bool WriteSlotSheet(const std::string &name, int slot, int width, int height)
{
	Bytes pixels;
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			unsigned char r, g, b;
			SheetPixel(slot, x, y, &r, &g, &b);
			pixels.insert(pixels.end(), {r, g, b});
		}
	}
	return WriteDataFile(name + ".qbm", coretest::WithEndMark(coretest::EncodePng(width, height, 3, pixels)));
}

} // namespace

void MapScreenTest::SetUp()
{
	MapTest::SetUp();
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("map test", 320, 240, 0));
	// Set only once the layer is up, because googletest runs TearDown even after a failed SetUp.
	started = true;

	const struct
	{
		const char *name;
		int slot;
		int width, height;
	} sheets[] = {
		{"Stage/PrtTest", SURF_TILESET, 256, 256},
		{"Caret", SURF_EFFECTS, 320, 240},
		{"Npc/NpcSym", SURF_NPC_SHARED, 320, 240},
	};
	for (const auto &sheet : sheets)
	{
		ASSERT_TRUE(WriteSlotSheet(sheet.name, sheet.slot, sheet.width, sheet.height));
		ASSERT_TRUE(MakeSurface_File(sheet.name, sheet.slot)) << sheet.name;
	}
	// Drops whatever the setup drew, so a test sees only its own blits.
	headless::ClearDrawLog();
}

void MapScreenTest::TearDown()
{
	if (started)
	{
		EndDirectDraw();
		grcGame = RECT{0, 0, 320, 240};
		// The message is evaluated only on failure, so front() is not called on an empty list.
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
	}
	MapTest::TearDown();
}

bool operator==(const TileBlit &a, const TileBlit &b)
{
	return a.slot == b.slot && a.x == b.x && a.y == b.y && a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream &operator<<(std::ostream &out, const TileBlit &blit)
{
	return out << "slot " << blit.slot << " {" << blit.left << ", " << blit.top << ", " << blit.right << ", " << blit.bottom << "} at (" << blit.x << ", " << blit.y << ")";
}

bool ClipToScreen(TileBlit *blit)
{
	const long long width = blit->right - blit->left;
	const long long height = blit->bottom - blit->top;
	// Right and bottom go first, while x and y still match the width and height taken above. With
	// x = -8 and columns 0 to 330, right loses 2, then left becomes 8 and x 0, leaving 320
	// columns. Clipping the left first would make x 0 and cut 10 from the right.
	if (blit->x + width > 320)
		blit->right -= blit->x + width - 320;
	if (blit->y + height > 240)
		blit->bottom -= blit->y + height - 240;
	if (blit->x < 0)
	{
		blit->left -= blit->x;
		blit->x = 0;
	}
	if (blit->y < 0)
	{
		blit->top -= blit->y;
		blit->y = 0;
	}
	return blit->left < blit->right && blit->top < blit->bottom;
}

std::vector<TileBlit> ScreenBlits()
{
	std::vector<TileBlit> blits;
	for (const headless::DrawOp &op : headless::DrawLog())
	{
		if (op.kind != headless::DrawKind::Blit || op.destination != GetFramebuffer())
			continue;
		// Stays -1 when the source is in no slot, so such a blit still appears in the list.
		int slot = -1;
		for (int i = 0; i < SURFACE_ID_MAX; ++i)
			if (GetSurface(i) == op.source)
				slot = i;
		blits.push_back(TileBlit{slot, op.x, op.y, op.rect.left, op.rect.top, op.rect.right, op.rect.bottom});
	}
	return blits;
}

} // namespace stagetest
