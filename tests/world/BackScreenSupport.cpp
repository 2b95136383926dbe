#include "BackScreenSupport.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "DataFormats.h"
#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "backends/Platform.h"

namespace worldfx
{

namespace
{

struct BlankSlot
{
	int slot;
	int width;
	int height;
	bool render_target;
};

const BlankSlot kBlankSlots[] = {
	{SURF_BACKGROUND, 320, 240, false},
	{SURF_VALUE_VIEW, 40, 240, true},
	{SURF_TEXT_BOX, 244, 144, false},
	{SURF_EFFECTS, 320, 240, false},
	{SURF_FADE, 256, 16, false},
};

RECT ToRect(const RenderBackend_Rect &r)
{
	return RECT{static_cast<long long>(r.left), static_cast<long long>(r.top), static_cast<long long>(r.right), static_cast<long long>(r.bottom)};
}

std::vector<Blit> Blits(const RenderBackend_Surface *to, const RenderBackend_Surface *from)
{
	std::vector<Blit> blits;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Blit && op.source == from && op.destination == to)
			blits.push_back(Blit{op.x, op.y, ToRect(op.rect), op.colour_key});
	return blits;
}

void PutLE(Bytes *bytes, unsigned long value, int size)
{
	for (int i = 0; i < size; ++i)
		bytes->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

} // namespace

void ScreenTest::SetUp()
{
	headless::Reset();
	headless::SetEcho(false);
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	folder = headless::MakeModuleFolder(std::string("world_") + info->test_suite_name() + "_" + info->name(), false);
	ASSERT_FALSE(folder.empty());
	gModulePath = folder;
	gDataPath = folder + "/data";
	std::error_code error;
	std::filesystem::create_directories(gDataPath, error);
	ASSERT_FALSE(error) << error.message();
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("effects test", 320, 240, 0));
	for (const BlankSlot &blank : kBlankSlots)
		ASSERT_TRUE(MakeSurface_Generic(blank.width, blank.height, blank.slot, false, blank.render_target));
	headless::ClearDrawLog();
}

void ScreenTest::TearDown()
{
	EndDirectDraw();
	EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
}

std::vector<Blit> BlitsFrom(int from)
{
	return Blits(GetFramebuffer(), GetSurface(from));
}

std::vector<Blit> BlitsInto(int to, int from)
{
	return Blits(GetSurface(to), GetSurface(from));
}

std::vector<Fill> ScreenFills()
{
	std::vector<Fill> fills;
	for (const headless::DrawOp &op : headless::DrawLog())
		if (op.kind == headless::DrawKind::Fill && op.destination == GetFramebuffer())
			fills.push_back(Fill{ToRect(op.rect), op.red | (op.green << 8) | (static_cast<unsigned long>(op.blue) << 16)});
	return fills;
}

Bytes BmpSheet(int width, int height)
{
	const int row = (width * 3 + 3) / 4 * 4;
	const unsigned long pixels = static_cast<unsigned long>(row) * height;
	Bytes bytes = {'B', 'M'};
	PutLE(&bytes, 54 + pixels, 4);
	PutLE(&bytes, 0, 4);
	PutLE(&bytes, 54, 4);
	PutLE(&bytes, 40, 4);
	PutLE(&bytes, static_cast<unsigned long>(width), 4);
	PutLE(&bytes, static_cast<unsigned long>(height), 4);
	PutLE(&bytes, 1, 2);
	PutLE(&bytes, 24, 2);
	PutLE(&bytes, 0, 4);
	PutLE(&bytes, pixels, 4);
	PutLE(&bytes, 2835, 4);
	PutLE(&bytes, 2835, 4);
	PutLE(&bytes, 0, 4);
	PutLE(&bytes, 0, 4);
	for (unsigned long i = 0; i < pixels; ++i)
		bytes.push_back(0x40);
	bytes.insert(bytes.end(), kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	return bytes;
}

bool WriteBytes(const std::string &path, const Bytes &bytes)
{
	FILE *fp = fopen(path.c_str(), "wb");
	if (fp == nullptr)
		return false;
	const bool written = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
	return fclose(fp) == 0 && written;
}

bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace worldfx

std::ostream &operator<<(std::ostream &out, const RECT &r)
{
	return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
