// Blank surfaces made on first use (ReserveSurface_Generic) against blank
// surfaces made at once (MakeSurface_Generic), and sheets uploaded on first
// use or in a frame's spare time against sheets uploaded as they load: the
// same random sequence of drawing calls on both must give the same
// pictures, return values, log lines and slots; and the cases around a
// surface that is not made, or a sheet that is not uploaded, yet.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Draw.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "Input.h"
#include "Main.h"
#include "backends/Platform.h"

namespace
{

// Slots the random calls pick from: the blanks, a sheet, a surface made at
// once (as the message box's text lines are), and an empty slot.
const int kSlots[] = {SURF_SCREEN_COPY, SURF_BACKGROUND, SURF_MINIMAP, SURF_CREDIT_CAST, SURF_TILESET, SURF_STAGE_NAME,
	SURF_VALUE_VIEW, SURF_NPC_STAGE_1, SURF_NPC_STAGE_2, SURF_CREDIT_TEXT, SURF_PLAYER, SURF_TEXT_LINE_0,
	SURF_TITLE, SURF_LOGO};

const BLANK_SURFACE *FindBlank(int slot)
{
	for (const BLANK_SURFACE &blank : gBlankSurfaces)
		if (blank.slot == slot)
			return &blank;
	return nullptr;
}

uint64_t Hash(const std::vector<unsigned char> &bytes)
{
	uint64_t h = 1469598103934665603ULL;
	for (unsigned char b : bytes)
		h = (h ^ b) * 1099511628211ULL;
	return h;
}

class ReservedSurfaces : public testing::TestWithParam<int>
{
protected:
	void Start()
	{
		if (started)
			EndDirectDraw();
		headless::Reset();
		headless::SetEcho(false);
		folder = coretest::MakeModuleFolder("core_reserved_surface");
		ASSERT_FALSE(folder.empty());
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		grcGame = RECT{0, 0, 320, 240};
		const int m = GetParam();
		ASSERT_TRUE(StartDirectDraw("reserved surface test", 320 * m, 240 * m, m == 1 ? 0 : 1));
		started = true;
		ASSERT_TRUE(coretest::WriteSheet("Sheet", 48, 40));
	}

	void TearDown() override
	{
		if (started)
			EndDirectDraw();
		started = false;
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
	}

	static bool MakeBlank(const BLANK_SURFACE &blank, bool reserve)
	{
		return reserve ? ReserveSurface_Generic(blank.width, blank.height, blank.slot, blank.system, blank.render_target)
					   : MakeSurface_Generic(blank.width, blank.height, blank.slot, blank.system, blank.render_target);
	}

	// Every observable result of a random sequence of calls, in order: the
	// calls' results, the drawing log without its surface pointers, the
	// framebuffer after each call, the error log, and at the end every slot
	// with its metadata, surface size, kind and pixels. With `sheets_at_once`
	// every sheet is uploaded as soon as it is made, as a load once did;
	// otherwise on first use, or when the calls give it spare time.
	std::vector<std::string> Run(bool reserve, unsigned int seed, bool sheets_at_once = false)
	{
		std::vector<std::string> out;
		Start();
		if (HasFailure())
			return out;

		std::mt19937 random(seed);
		auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned int>(n)); };
		auto slot = [&]() { return kSlots[pick(static_cast<int>(sizeof(kSlots) / sizeof(kSlots[0])))]; };
		auto rect = [&]() {
			const long long left = pick(340) - 10, top = pick(260) - 10;
			return RECT{left, top, left + pick(72), top + pick(72)};
		};

		auto upload_made = [sheets_at_once]() {
			while (sheets_at_once && UploadPendingSheet())
			{
			}
		};
		out.push_back("file " + std::to_string(MakeSurface_File("Sheet", SURF_PLAYER)));
		out.push_back("resource " + std::to_string(MakeSurface_Resource("TAMSK", SURF_LOGO)));
		upload_made();
		out.push_back("line " + std::to_string(MakeSurface_Generic(216, 16, SURF_TEXT_LINE_0, false, true)));
		for (const BLANK_SURFACE &blank : gBlankSurfaces)
			out.push_back("blank " + std::to_string(MakeBlank(blank, reserve)));

		for (int step = 0; step < 1000; ++step)
		{
			std::ostringstream line;
			const RECT r = rect();
			const int x = pick(340) - 10, y = pick(260) - 10;
			const int a = slot(), b = slot();
			headless::ClearDrawLog();
			switch (pick(13))
			{
			case 0:
				PutBitmap3(&grcGame, x, y, &r, a);
				break;
			case 1:
				PutBitmap4(&grcFull, x, y, &r, a);
				break;
			case 2:
				Surface2Surface(x, y, &r, a, b);
				break;
			case 3:
				CortBox2(&r, static_cast<unsigned long>(random() & 0xFFFFFF), a);
				break;
			case 4:
				BackupSurface(a, &r);
				break;
			case 5:
				CortBox(&r, static_cast<unsigned long>(random() & 0xFFFFFF));
				break;
			case 6:
				line << "reload " << ReloadBitmap_File("Sheet", a);
				break;
			case 7:
				line << "make " << MakeSurface_File("Sheet", a) << MakeSurface_Resource("TAMSK", b)
					 << MakeSurface_Generic(8, 8, a, false, false) << ReserveSurface_Generic(8, 8, a, false, false);
				upload_made();
				break;
			case 8:
				if (pick(8) == 0)
				{
					// Released and made again the same way, or left empty.
					ReleaseSurface(a);
					const BLANK_SURFACE *blank = FindBlank(a);
					if (blank != nullptr && pick(2) == 0)
						line << "again " << MakeBlank(*blank, reserve);
				}
				break;
			case 9:
				if (pick(20) == 0)
				{
					headless::LoseRenderTargets();
					line << "restored " << (RestoreSurfaces() != 0);
				}
				break;
			case 10:
			{
				const SURFACE_METADATA *meta = GetSurfaceMetadata(a);
				line << "meta " << meta->name << ' ' << meta->width << ' ' << meta->height << ' ' << meta->source << ' ' << meta->system;
				break;
			}
			case 11:
				// Spare time: a waiting sheet, if any, is uploaded.
				UploadPendingSheet();
				break;
			default:
				PutNumber4(x, y, pick(20000), pick(2) == 0);
				break;
			}
			for (const headless::DrawOp &op : headless::DrawLog())
				line << " op " << static_cast<int>(op.kind) << ' ' << op.rect.left << ',' << op.rect.top << ',' << op.rect.right << ','
					 << op.rect.bottom << ' ' << op.x << ',' << op.y << ' ' << op.colour_key << ' ' << int(op.red) << ',' << int(op.green)
					 << ',' << int(op.blue) << ' ' << (op.destination == headless::Framebuffer());
			// The framebuffer now and then: the drawing log says the rest.
			if (step % 25 == 24)
				line << " fb " << headless::FramebufferHash();
			out.push_back(line.str());
		}

		out.push_back("fb " + std::to_string(headless::FramebufferHash()));
		out.push_back("log " + coretest::ReadText(folder + "/error.log"));
		for (int i = 0; i < SURFACE_ID_MAX; ++i)
		{
			const SURFACE_METADATA *meta = GetSurfaceMetadata(i);
			std::ostringstream line;
			line << "slot " << i << ' ' << meta->name << ' ' << meta->width << ' ' << meta->height << ' ' << meta->source << ' '
				 << meta->system;
			RenderBackend_Surface *surface = GetSurface(i);
			size_t width = 0, height = 0;
			if (surface != nullptr && headless::SurfaceSize(surface, &width, &height))
				line << ' ' << width << 'x' << height << ' ' << headless::IsRenderTarget(surface) << ' '
					 << Hash(headless::SurfaceRGBA(surface));
			out.push_back(line.str());
		}
		return out;
	}

	std::string folder;
	bool started = false;
};

TEST_P(ReservedSurfaces, BehaveAsBlankSurfacesMadeAtOnce)
{
	for (unsigned int seed = 1; seed <= 4; ++seed)
	{
		const std::vector<std::string> made = Run(false, seed);
		const std::vector<std::string> reserved = Run(true, seed);
		ASSERT_EQ(made.size(), reserved.size()) << seed;
		for (size_t i = 0; i < made.size(); ++i)
			ASSERT_EQ(made[i], reserved[i]) << "seed " << seed << ", line " << i;
	}
}

TEST_P(ReservedSurfaces, SheetsUploadedLaterBehaveAsSheetsUploadedAsTheyLoad)
{
	for (unsigned int seed = 11; seed <= 14; ++seed)
	{
		for (const bool reserve : {false, true})
		{
			const std::vector<std::string> at_once = Run(reserve, seed, true);
			const std::vector<std::string> later = Run(reserve, seed);
			ASSERT_EQ(at_once.size(), later.size()) << seed;
			for (size_t i = 0; i < at_once.size(); ++i)
				ASSERT_EQ(at_once[i], later[i]) << "seed " << seed << ", reserve " << reserve << ", line " << i;
		}
	}
}

// A frame with time to spare uploads the waiting sheets, one at a time, and
// only while enough of it is left; the frame still ends when it is due.
TEST_P(ReservedSurfaces, FramesUploadWaitingSheetsInTheirSpareTime)
{
	Start();
	ASSERT_TRUE(Flip_SystemTask());
	const unsigned long due = Backend_GetTicks() + 20;
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_PLAYER));
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_TITLE));
	ASSERT_TRUE(MakeSurface_Resource("TAMSK", SURF_LOGO));
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(Backend_GetTicks(), due);
	EXPECT_FALSE(UploadPendingSheet()); // none left

	// Less than the margin left: the sheet waits for its first use.
	ReleaseSurface(SURF_TITLE);
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_TITLE));
	Backend_Delay(16);
	ASSERT_TRUE(Flip_SystemTask());
	EXPECT_EQ(Backend_GetTicks(), due + 20);
	EXPECT_TRUE(UploadPendingSheet());
	EXPECT_FALSE(UploadPendingSheet());

	// Released or ended before its upload: nothing is left over.
	ReleaseSurface(SURF_TITLE);
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_TITLE));
	ReleaseSurface(SURF_TITLE);
	EXPECT_FALSE(UploadPendingSheet());
	EXPECT_EQ(GetSurface(SURF_TITLE), nullptr);
	ASSERT_TRUE(MakeSurface_File("Sheet", SURF_TITLE));
	EndDirectDraw();
	started = false;
	EXPECT_EQ(headless::Window().surfaces_alive_at_deinit, 0u);
}

TEST_P(ReservedSurfaces, AreMadeOnFirstUseAtTheMagnifiedSize)
{
	const size_t m = static_cast<size_t>(GetParam());
	const RECT cell = {0, 0, 8, 8};
	// Each way of touching a slot makes its surface, once.
	struct Case
	{
		const char *what;
		void (*use)(int slot, const RECT &cell);
	};
	const Case cases[] = {
		{"drawn from", [](int slot, const RECT &r) { PutBitmap4(&grcFull, 0, 0, &r, slot); }},
		{"drawn to", [](int slot, const RECT &r) { Surface2Surface(0, 0, &r, slot, SURF_PLAYER); }},
		{"copied from", [](int slot, const RECT &r) { Surface2Surface(0, 0, &r, SURF_PLAYER, slot); }},
		{"filled", [](int slot, const RECT &r) { CortBox2(&r, 0xFF, slot); }},
		{"backed up", [](int slot, const RECT &r) { BackupSurface(slot, &r); }},
		{"reloaded", [](int slot, const RECT &) { EXPECT_TRUE(ReloadBitmap_File("Sheet", slot)); }},
		{"asked for", [](int slot, const RECT &) { EXPECT_NE(GetSurface(slot), nullptr); }},
	};
	for (const Case &c : cases)
	{
		Start();
		ASSERT_TRUE(MakeSurface_File("Sheet", SURF_PLAYER));
		ASSERT_TRUE(ReserveSurface_Generic(160, 16, SURF_STAGE_NAME, false, true));
		EXPECT_EQ(headless::LiveSurfaces(), 1u) << c.what;
		const SURFACE_METADATA *meta = GetSurfaceMetadata(SURF_STAGE_NAME);
		EXPECT_STREQ(meta->name, "generic");
		EXPECT_EQ(meta->width, 160u);
		EXPECT_EQ(meta->height, 16u);
		EXPECT_EQ(meta->source, SURFACE_SOURCE_GENERIC);
		EXPECT_FALSE(meta->system);

		c.use(SURF_STAGE_NAME, cell);
		EXPECT_EQ(headless::LiveSurfaces(), 2u) << c.what;
		c.use(SURF_STAGE_NAME, cell);
		EXPECT_EQ(headless::LiveSurfaces(), 2u) << c.what;
		size_t width = 0, height = 0;
		ASSERT_TRUE(headless::SurfaceSize(GetSurface(SURF_STAGE_NAME), &width, &height)) << c.what;
		EXPECT_EQ(width, 160 * m);
		EXPECT_EQ(height, 16 * m);
		EXPECT_TRUE(headless::IsRenderTarget(GetSurface(SURF_STAGE_NAME)));
	}
}

TEST_P(ReservedSurfaces, TakeTheirSlotUntilReleased)
{
	Start();
	ASSERT_TRUE(ReserveSurface_Generic(320, 240, SURF_BACKGROUND, false, false));

	// A taken slot refuses every way of making it, and is not made by it.
	EXPECT_FALSE(ReserveSurface_Generic(8, 8, SURF_BACKGROUND, false, false));
	EXPECT_FALSE(MakeSurface_Generic(8, 8, SURF_BACKGROUND, false, false));
	EXPECT_FALSE(MakeSurface_Resource("TAMSK", SURF_BACKGROUND));
	EXPECT_FALSE(MakeSurface_File("Sheet", SURF_BACKGROUND));
	EXPECT_EQ(coretest::Lines(coretest::ReadText(folder + "/error.log")),
		(std::vector<std::string>{"existing," + std::to_string(SURF_BACKGROUND)}));
	EXPECT_EQ(headless::LiveSurfaces(), 0u);

	// Bad slots and sizes are refused as MakeSurface_Generic refuses them.
	for (const int bad : {-1, SURFACE_ID_MAX})
		EXPECT_FALSE(ReserveSurface_Generic(8, 8, bad, false, false)) << bad;
	EXPECT_FALSE(ReserveSurface_Generic(0, 8, SURF_MINIMAP, false, false));
	EXPECT_FALSE(ReserveSurface_Generic(8, -1, SURF_MINIMAP, false, false));
	EXPECT_EQ(GetSurfaceMetadata(SURF_MINIMAP)->source, SURFACE_SOURCE_NONE);

	// Released before it was made: nothing to free, and the slot is empty.
	ReleaseSurface(SURF_BACKGROUND);
	EXPECT_EQ(GetSurfaceMetadata(SURF_BACKGROUND)->source, SURFACE_SOURCE_NONE);
	EXPECT_EQ(GetSurface(SURF_BACKGROUND), nullptr);
	EXPECT_EQ(headless::LiveSurfaces(), 0u);
	EXPECT_TRUE(MakeSurface_File("Sheet", SURF_BACKGROUND));

	// Ended before they were made: nothing is left.
	ASSERT_TRUE(ReserveSurface_Generic(320, 240, SURF_MINIMAP, true, true));
	EndDirectDraw();
	started = false;
	EXPECT_EQ(headless::Window().surfaces_alive_at_deinit, 0u);
	EXPECT_EQ(GetSurfaceMetadata(SURF_MINIMAP)->source, SURFACE_SOURCE_NONE);
}

TEST_P(ReservedSurfaces, OneTheRendererCannotMakeLeavesItsSlotEmpty)
{
	Start();
	ASSERT_TRUE(ReserveSurface_Generic(40, 240, SURF_VALUE_VIEW, false, true));
	const RECT cell = {0, 0, 8, 8};
	headless::SetCreateSurfaceFails(true);
	headless::ClearDrawLog();
	PutBitmap4(&grcFull, 0, 0, &cell, SURF_VALUE_VIEW);
	headless::SetCreateSurfaceFails(false);

	// As after a MakeSurface_Generic that failed: empty, drawing nothing.
	EXPECT_TRUE(headless::DrawLog().empty());
	EXPECT_EQ(GetSurfaceMetadata(SURF_VALUE_VIEW)->source, SURFACE_SOURCE_NONE);
	EXPECT_EQ(GetSurface(SURF_VALUE_VIEW), nullptr);
	CortBox2(&cell, 0xFF, SURF_VALUE_VIEW);
	EXPECT_TRUE(headless::DrawLog().empty());
	EXPECT_EQ(headless::LiveSurfaces(), 0u);
	EXPECT_TRUE(MakeSurface_Generic(40, 240, SURF_VALUE_VIEW, false, true));
}

TEST_P(ReservedSurfaces, PromisedRenderTargetsAreLostWithTheOthers)
{
	Start();
	ASSERT_TRUE(MakeSurface_Generic(216, 16, SURF_TEXT_LINE_0, false, true));
	ASSERT_TRUE(ReserveSurface_Generic(320, 240, SURF_CREDIT_TEXT, false, true));
	ASSERT_TRUE(ReserveSurface_Generic(320, 240, SURF_SCREEN_COPY, true, true));
	ASSERT_TRUE(ReserveSurface_Generic(320, 240, SURF_BACKGROUND, false, false));

	// No loss: nothing is made.
	EXPECT_EQ(RestoreSurfaces(), 0);
	EXPECT_EQ(headless::LiveSurfaces(), 1u);

	// The text line, the credit strips and the screen copy, as if all had
	// been made at the start; the background is no render target.
	headless::LoseRenderTargets();
	EXPECT_EQ(RestoreSurfaces(), 3);
	EXPECT_EQ(headless::LiveSurfaces(), 3u);
	// Cleared as the made blank is; the system surface is left as it is.
	EXPECT_EQ(headless::SurfacePixel(GetSurface(SURF_CREDIT_TEXT), 5, 5), headless::SurfacePixel(GetSurface(SURF_TEXT_LINE_0), 5, 5));
	EXPECT_EQ(headless::SurfacePixel(GetSurface(SURF_SCREEN_COPY), 5, 5), (headless::Pixel{0, 0, 0, 0}));
	EXPECT_EQ(RestoreSurfaces(), 0);
}

INSTANTIATE_TEST_SUITE_P(Magnifications, ReservedSurfaces, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "Mag" + std::to_string(info.param); });

} // namespace
