// Sheets decoded ahead on several threads (PrefetchSheets), or on a thread
// left running (StartSheetPrefetch), against sheets decoded by each load:
// the same loads over the same files, good and bad, some of them changed,
// damaged or removed after the decoding started, must give the same
// results, slots, pixels, error-log lines and messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "Input.h"
#include "Main.h"
#include "backends/Platform.h"

namespace
{

using coretest::Bytes;

uint64_t Hash(const std::vector<unsigned char> &bytes)
{
	uint64_t h = 1469598103934665603ULL;
	for (unsigned char b : bytes)
		h = (h ^ b) * 1099511628211ULL;
	return h;
}

// The kinds of sheet file a load may meet.
enum class File
{
	Good,
	Missing,
	NoMark,
	Damaged,
	TooWide,    // wider than any sheet may be
	TileSetMax, // fits the tile set's limit, and the others' width limit
	Bmp,
};

void WriteKind(const std::string &name, File kind, int seed)
{
	const std::string path = gDataPath + "/" + name + ".qbm";
	const int w = 4 + seed % 29, h = 3 + seed % 17;
	switch (kind)
	{
	case File::Good:
		ASSERT_TRUE(coretest::WriteFile(path, coretest::WithEndMark(coretest::EncodePng(w, h, 3, coretest::CoordinatePattern(w, h)))));
		break;
	case File::Missing:
		break;
	case File::NoMark:
		ASSERT_TRUE(coretest::WriteFile(path, coretest::EncodePng(w, h, 3, coretest::CoordinatePattern(w, h))));
		break;
	case File::Damaged:
	{
		Bytes png = coretest::EncodePng(w, h, 3, coretest::CoordinatePattern(w, h));
		png.resize(png.size() / 2);
		ASSERT_TRUE(coretest::WriteFile(path, coretest::WithEndMark(png)));
		break;
	}
	case File::TooWide:
		ASSERT_TRUE(coretest::WriteFile(path, coretest::WithEndMark(coretest::EncodePng(330, 4, 3, coretest::CoordinatePattern(330, 4)))));
		break;
	case File::TileSetMax:
		ASSERT_TRUE(coretest::WriteFile(path, coretest::WithEndMark(coretest::EncodePng(256, 250, 3, coretest::CoordinatePattern(256, 250)))));
		break;
	case File::Bmp:
		ASSERT_TRUE(coretest::WriteFile(path, coretest::WithEndMark(coretest::EncodeBmp(w, h, 3, coretest::CoordinatePattern(w, h)))));
		break;
	}
}

// How the sheets are decoded: by each load, ahead on several threads, or on
// a thread left running while the files may change.
enum class Ahead
{
	None,
	Now,
	OnThread,
};

class SheetPrefetch : public testing::TestWithParam<int>
{
protected:
	void TearDown() override
	{
		if (started)
			EndDirectDraw();
		started = false;
		EXPECT_TRUE(headless::Misuses().empty()) << headless::Misuses().front();
	}

	// A random set of sheets and loads (made, reloaded, into used, bad and
	// tile-set slots), run with or without decoding ahead; every observable
	// result in order.
	std::vector<std::string> Run(Ahead ahead, unsigned int seed)
	{
		std::vector<std::string> out;
		if (started)
			EndDirectDraw();
		started = false;
		headless::Reset();
		headless::SetEcho(false);
		const std::string folder = coretest::MakeModuleFolder("core_sheet_prefetch");
		EXPECT_FALSE(folder.empty());
		EXPECT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		const int m = GetParam();
		EXPECT_TRUE(StartDirectDraw("prefetch test", 320 * m, 240 * m, m == 1 ? 0 : 1));
		started = true;

		std::mt19937 random(seed);
		auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned int>(n)); };
		const int slots_to_use[] = {SURF_TITLE, SURF_TILESET, SURF_PLAYER, SURF_FACES, SURF_FADE, SURF_TEXT_BOX, -1, SURFACE_ID_MAX};
		const int count = 1 + pick(14);
		std::vector<std::string> names;
		std::vector<int> slots;
		for (int i = 0; i < count; ++i)
		{
			// Some names repeat, as a sheet may be asked for twice.
			const std::string name = (pick(2) ? "Npc/Sheet" : "Sheet") + std::to_string(pick(count));
			if (std::find(names.begin(), names.end(), name) == names.end())
				WriteKind(name, static_cast<File>(pick(7)), static_cast<int>(random() % 1000));
			names.push_back(name);
			slots.push_back(slots_to_use[pick(8)]);
		}
		if (pick(3) == 0)
		{
			EXPECT_TRUE(MakeSurface_Generic(64, 64, SURF_FACES, false, false));
		}

		std::vector<const char *> pointers;
		for (const std::string &name : names)
			pointers.push_back(name.c_str());
		if (ahead == Ahead::Now)
			PrefetchSheets(pointers.data(), slots.data(), pointers.size());
		else if (ahead == Ahead::OnThread)
			StartSheetPrefetch(pointers.data(), slots.data(), pointers.size());
		// Files changed after the decoding ahead began (the same changes
		// whichever way the sheets are decoded): rewritten as another kind or
		// with other pixels, or removed.
		for (const std::string &name : names)
		{
			if (pick(4) != 0)
				continue;
			if (pick(3) == 0)
				std::remove((gDataPath + "/" + name + ".qbm").c_str());
			else
				WriteKind(name, static_cast<File>(pick(7)), static_cast<int>(random() % 1000));
		}
		for (size_t i = 0; i < names.size(); ++i)
		{
			if (pick(4) == 0)
				out.push_back("reload " + std::to_string(ReloadBitmap_File(pointers[i], slots[i])));
			else
				out.push_back("make " + std::to_string(MakeSurface_File(pointers[i], slots[i])));
		}
		if (ahead != Ahead::None)
			DropPrefetchedSheets();

		out.push_back("log " + coretest::ReadText(folder + "/error.log"));
		for (const headless::LogLine &line : headless::LogLines())
			out.push_back(std::string(line.error ? "error " : "info ") + line.text);
		for (int i = 0; i < SURFACE_ID_MAX; ++i)
		{
			const SURFACE_METADATA *meta = GetSurfaceMetadata(i);
			std::ostringstream line;
			line << "slot " << i << ' ' << meta->name << ' ' << meta->width << ' ' << meta->height << ' ' << meta->source;
			RenderBackend_Surface *surface = GetSurface(i);
			if (surface != nullptr)
				line << ' ' << Hash(headless::SurfaceRGBA(surface));
			out.push_back(line.str());
		}
		return out;
	}

	bool started = false;
};

TEST_P(SheetPrefetch, GivesTheSameLoadsAsDecodingEachSheetInTurn)
{
	for (unsigned int seed = 1; seed <= 60; ++seed)
	{
		const std::vector<std::string> plain = Run(Ahead::None, seed);
		ASSERT_EQ(plain, Run(Ahead::Now, seed)) << "seed " << seed;
		ASSERT_EQ(plain, Run(Ahead::OnThread, seed)) << "seed " << seed;
	}
}

TEST_P(SheetPrefetch, SheetsNotTakenAreFreedAndTheRestDecodeAsBefore)
{
	const std::vector<std::string> plain = Run(Ahead::None, 7);
	// Decoded ahead and dropped unused: nothing is left over, and the loads
	// then decode their sheets themselves.
	const char *names[] = {"Unused"};
	const int slots[] = {SURF_TITLE};
	WriteKind("Unused", File::Good, 3);
	PrefetchSheets(names, slots, 1);
	DropPrefetchedSheets();
	EXPECT_EQ(Run(Ahead::None, 7), plain);
	// Left decoding on its thread and dropped at once, as after a transfer
	// to another stage than the one guessed.
	StartSheetPrefetch(names, slots, 1);
	DropPrefetchedSheets();
	EXPECT_EQ(Run(Ahead::None, 7), plain);
}

TEST_P(SheetPrefetch, SheetsDecodedAheadLoadAsBeforeAfterTheMagnificationChanges)
{
	// A sheet decoded ahead while one magnification is in use
	// and loaded after the drawing restarted at this one, against the same
	// load decoded by the load itself.
	const int m = GetParam();
	auto load = [this, m](int listed_at) {
		if (started)
			EndDirectDraw();
		started = false;
		headless::Reset();
		headless::SetEcho(false);
		EXPECT_FALSE(coretest::MakeModuleFolder("core_sheet_prefetch").empty());
		EXPECT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;
		WriteKind("Npc/Sheet0", File::Good, 11);
		WriteKind("Sheet1", File::Good, 23);
		const char *names[] = {"Npc/Sheet0", "Sheet1"};
		const int slots[] = {SURF_PLAYER, SURF_TITLE};
		if (listed_at != 0)
		{
			EXPECT_TRUE(StartDirectDraw("prefetch test", 320 * listed_at, 240 * listed_at, listed_at == 1 ? 0 : 1));
			StartSheetPrefetch(names, slots, 2);
			EndDirectDraw();
		}
		EXPECT_TRUE(StartDirectDraw("prefetch test", 320 * m, 240 * m, m == 1 ? 0 : 1));
		started = true;
		std::vector<uint64_t> hashes;
		EXPECT_TRUE(MakeSurface_File(names[0], slots[0]));
		EXPECT_TRUE(MakeSurface_Generic(40, 30, slots[1], false, false));
		EXPECT_TRUE(ReloadBitmap_File(names[1], slots[1]));
		DropPrefetchedSheets();
		for (int slot : slots)
			hashes.push_back(Hash(headless::SurfaceRGBA(GetSurface(slot))));
		return hashes;
	};
	const std::vector<uint64_t> plain = load(0);
	for (int listed_at : {1, 2})
		EXPECT_EQ(load(listed_at), plain) << "listed at magnification " << listed_at;
}

INSTANTIATE_TEST_SUITE_P(Magnifications, SheetPrefetch, testing::Values(1, 2),
	[](const testing::TestParamInfo<int> &info) { return "Mag" + std::to_string(info.param); });

} // namespace
