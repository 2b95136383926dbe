// The stage transfer: the order of its loads and resets, every load attempted
// after a failure, nothing rolled back, refused stage numbers; and the same
// on real files in a data folder.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "Map.h"
#include "MapTestSupport.h"
#include "MyChar.h"
#include "Stage.h"
#include "StageSpySupport.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace
{

using stagetest::Bytes;
using Calls = std::vector<std::string>;

// The loads of stage 13, in the order they must be attempted.
const Calls kStage13Loads = {
	"SetMyCharPosition 81920 65536",
	"ReloadBitmap_File Stage/PrtGrotto 2",
	"LoadAttributeData Stage/Grotto.qva",
	"LoadMapData2 Stage/Start.qvm",
	"LoadEvent Stage/Start.qve",
	"LoadTextScript_Stage Stage/Start.tsc",
	"InitBack bg0 4",
	"ReloadBitmap_File Npc/NpcGrave 21",
	"ReloadBitmap_File Npc/Npc0 22",
};

// The first list is taken by value, so appending to it leaves a constant such as kStage13Loads
// unchanged.
Calls Concat(Calls a, const Calls &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

class StageTransfer : public testing::Test
{
protected:
	void SetUp() override
	{
		// No test here transfers to stage 5, so finding 5 afterwards shows that the transfer did
		// not store a number.
		gStageNo = 5;
	}
	void TearDown() override
	{
		// Runs even when an assertion ends the test early, so later tests in the same process
		// reach the real functions again.
		stagetest::StopSpying();
	}
};

// The player's cell (10, 8) is multiplied by 0x2000, giving the 81920 and 65536 of the first
// expected line. The event number 200 appears unchanged in StartTextScript, and the banner name
// and boss come from row 13.
TEST_F(StageTransfer, LoadsThenResetsInOrder)
{
	const Calls resets = {
		"ReadyMapName Start Point",
		"StartTextScript 200",
		"SetFrameMyChar",
		"ClearBullet",
		"InitCaret",
		"ClearValueView",
		"ResetQuake",
		"InitBossChar 0",
		"ResetFlash",
	};
	// With stubs on, every load succeeds and no files are needed. The returned reference is the
	// live session, so its calls fill up during the transfer below.
	stagetest::SpySession &session = stagetest::StartSpying(true);
	EXPECT_TRUE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(session.calls, Concat(kStage13Loads, resets));
	EXPECT_EQ(gStageNo, 13);
}

// Rows whose columns differ from stage 13's: a boss, another background kind,
// an empty banner name, and tile set "0".
struct RowCase
{
	int stage;
	// The complete expected record, loads and resets together, since the whole list is compared.
	Calls calls;
};

// googletest finds this by argument-dependent lookup, so it must stay in RowCase's namespace;
// without it a failing case would print as raw bytes.
void PrintTo(const RowCase &c, std::ostream *out)
{
	*out << "stage " << c.stage;
}

class StageTransferRows : public StageTransfer, public testing::WithParamInterface<RowCase>
{
};

TEST_P(StageTransferRows, UsesEveryColumnOfTheRow)
{
	const RowCase &c = GetParam();
	stagetest::SpySession &session = stagetest::StartSpying(true);
	// 0x1234 is recorded in decimal, as the 4660 in the expected StartTextScript lines.
	EXPECT_TRUE(TransferStage(c.stage, 0x1234, 0, 0));
	EXPECT_EQ(session.calls, c.calls);
	EXPECT_EQ(gStageNo, c.stage);
}

// Row 91 has tile set "0", which is used like any other name and gives "Stage/Prt0" and
// "Stage/0.qva". Its banner name is empty, so "ReadyMapName " ends in a space that must stay. The
// lambda names the cases by stage, as in "stage87".
INSTANTIATE_TEST_SUITE_P(Rows, StageTransferRows, testing::Values(RowCase{87, {"SetMyCharPosition 0 0", "ReloadBitmap_File Stage/PrtAbyss 2", "LoadAttributeData Stage/Abyss.qva", "LoadMapData2 Stage/Seal1.qvm", "LoadEvent Stage/Seal1.qve", "LoadTextScript_Stage Stage/Seal1.tsc", "InitBack bgAzure 2", "ReloadBitmap_File Npc/NpcWarden 21", "ReloadBitmap_File Npc/NpcFinal 22", "ReadyMapName Seal Hall", "StartTextScript 4660", "SetFrameMyChar", "ClearBullet", "InitCaret", "ClearValueView", "ResetQuake", "InitBossChar 9", "ResetFlash"}}, RowCase{91, {"SetMyCharPosition 0 0", "ReloadBitmap_File Stage/Prt0 2", "LoadAttributeData Stage/0.qva", "LoadMapData2 Stage/Isle.qvm", "LoadEvent Stage/Isle.qve", "LoadTextScript_Stage Stage/Isle.tsc", "InitBack bg0 4", "ReloadBitmap_File Npc/NpcIsle 21", "ReloadBitmap_File Npc/Npc0 22", "ReadyMapName ", "StartTextScript 4660", "SetFrameMyChar", "ClearBullet", "InitCaret", "ClearValueView", "ResetQuake", "InitBossChar 0", "ResetFlash"}}, RowCase{94, {"SetMyCharPosition 0 0", "ReloadBitmap_File Stage/PrtCliff 2", "LoadAttributeData Stage/Cliff.qva", "LoadMapData2 Stage/Clock.qvm", "LoadEvent Stage/Clock.qve", "LoadTextScript_Stage Stage/Clock.tsc", "InitBack bgStars 6", "ReloadBitmap_File Npc/NpcNight 21", "ReloadBitmap_File Npc/Npc0 22", "ReadyMapName Clock Room", "StartTextScript 4660", "SetFrameMyChar", "ClearBullet", "InitCaret", "ClearValueView", "ResetQuake", "InitBossChar 0", "ResetFlash"}}),
	[](const testing::TestParamInfo<RowCase> &info) { return "stage" + std::to_string(info.param.stage); });

// Any one failing load: the others are still attempted in order, nothing
// after the loads runs, and the previous stage number stays.
class StageTransferFailures : public StageTransfer, public testing::WithParamInterface<size_t>
{
};

TEST_P(StageTransferFailures, AttemptsEveryLoadAndResetsNothing)
{
	const std::string failing = kStage13Loads[GetParam()];
	stagetest::SpySession &session = stagetest::StartSpying(true);
	// Must follow StartSpying, which empties the failing set.
	session.failing.insert(failing);
	EXPECT_FALSE(TransferStage(13, 200, 10, 8)) << failing;
	EXPECT_EQ(session.calls, kStage13Loads) << failing;
	EXPECT_EQ(gStageNo, 5);
}

// Gives the indices 1 to 8. Index 0 is SetMyCharPosition, which returns nothing and so cannot
// fail.
INSTANTIATE_TEST_SUITE_P(EachLoad, StageTransferFailures, testing::Range<size_t>(1, 9));

TEST_F(StageTransfer, EveryLoadFailing)
{
	stagetest::SpySession &session = stagetest::StartSpying(true);
	// The position line goes in too but has no effect, as its spy does not consult the failing
	// set.
	session.failing.insert(kStage13Loads.begin(), kStage13Loads.end());
	EXPECT_FALSE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(session.calls, kStage13Loads);
	EXPECT_EQ(gStageNo, 5);
}

// Negative cells are placed by multiplication, not by shifting.
TEST_F(StageTransfer, NegativeTilePosition)
{
	stagetest::SpySession &session = stagetest::StartSpying(true);
	EXPECT_TRUE(TransferStage(72, 100, -3, -1));
	ASSERT_FALSE(session.calls.empty());
	// -3 * 8192 is -24576 and -1 * 8192 is -8192.
	EXPECT_EQ(session.calls.front(), "SetMyCharPosition -24576 -8192");
}

class StageTransferRefused : public StageTransfer, public testing::WithParamInterface<int>
{
};

TEST_P(StageTransferRefused, BeforeAnythingMoves)
{
	// Marker values that show a position written directly, which the recorded calls alone would
	// not reveal.
	gMC.x = 111;
	gMC.y = 222;
	stagetest::SpySession &session = stagetest::StartSpying(true);
	EXPECT_FALSE(TransferStage(GetParam(), 200, 10, 8));
	EXPECT_EQ(session.calls, Calls());
	EXPECT_EQ(gStageNo, 5);
	EXPECT_EQ(gMC.x, 111);
	EXPECT_EQ(gMC.y, 222);
}

// The last row is 94, so 95 is the first number past the table and -1 the last one before it. The
// names go through NamePart because a test name may not contain a minus sign.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, StageTransferRefused, testing::Values(-1, 95, 96, 9999, INT_MIN, INT_MAX),
	[](const testing::TestParamInfo<int> &info) { return coretest::NamePart(info.param); });

// On real files: a transfer whose tile set image is missing still loads the
// map, the attributes and both NPC sheets, and keeps them.
class StageTransferFiles : public stagetest::MapTest
{
protected:
	// No spying is started in this fixture, so the transfer runs the real loaders. The slots for
	// the tile set, both stage NPC sheets and the background get blank surfaces before any
	// transfer loads pictures into them.
	void SetUp() override
	{
		MapTest::SetUp();
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		ASSERT_TRUE(StartDirectDraw("stage test", 320, 240, 0));
		started = true;
		ASSERT_TRUE(InitTextScript2());
		ASSERT_TRUE(MakeSurface_Generic(256, 256, SURF_TILESET, false, false));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_NPC_STAGE_1, false, false));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_NPC_STAGE_2, false, false));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_BACKGROUND, false, false));
		gStageNo = 5;
	}
	// Undoes SetUp in reverse: scripts, then the drawing layer if it came up, then the map buffer.
	void TearDown() override
	{
		EndTextScript();
		if (started)
			EndDirectDraw();
		MapTest::TearDown();
	}

	// BMP, since backgrounds must be BMP.
	static bool WriteSheet(const std::string &name)
	{
		const Bytes pixels = coretest::Solid(16, 16, 3, 40, 80, 120);
		return stagetest::WriteDataFile(name + ".qbm", coretest::WithEndMark(coretest::EncodeBmp(16, 16, 3, pixels)));
	}

	// A scrambled event script: every byte but the middle one, which is the
	// key, is stored plus the key.
	static bool WriteScript(const std::string &name, const std::string &text)
	{
		Bytes bytes(text.begin(), text.end());
		// The text must not be empty, as the key is read from its middle. For the 13 bytes of
		// "#0000\r\n<END\r\n" the key is byte 6, '\n' (10), so '#' (35) is stored as 45. Sums
		// above 255 wrap around.
		const unsigned char key = bytes[bytes.size() / 2];
		for (size_t i = 0; i < bytes.size(); ++i)
			if (i != bytes.size() / 2)
				bytes[i] = static_cast<unsigned char>(bytes[i] + key);
		return stagetest::WriteDataFile(name, bytes);
	}

	// Everything stage 13 names but the files listed.
	void WriteStage13Except(const std::vector<std::string> &missing)
	{
		// Names must be given as they are tested below: pictures without their extension,
		// attribute and map files with it. The event and script files are written regardless, so
		// listing them changes nothing.
		auto wanted = [&missing](const std::string &name) {
			for (const std::string &m : missing)
				if (m == name)
					return false;
			return true;
		};
		Bytes attributes(256, 0);
		// Only tile 7 gets a nonzero attribute, and the map below uses it once, in its last cell.
		// Cells run row by row, so in a map 3 wide index 5 is cell (2, 1), the one the tests look
		// up.
		attributes[7] = 0x41;
		if (wanted("Stage/PrtGrotto"))
		{
			ASSERT_TRUE(WriteSheet("Stage/PrtGrotto"));
		}
		if (wanted("Stage/Grotto.qva"))
		{
			ASSERT_TRUE(stagetest::WriteDataFile("Stage/Grotto.qva", attributes));
		}
		if (wanted("Stage/Start.qvm"))
		{
			ASSERT_TRUE(stagetest::WriteDataFile("Stage/Start.qvm", stagetest::MapFile(3, 2, {1, 2, 3, 4, 5, 7})));
		}
		ASSERT_TRUE(stagetest::WriteDataFile("Stage/Start.qve", {'Q', 'V', 'E', 0, 0, 0, 0, 0}));
		ASSERT_TRUE(WriteScript("Head.tsc", "#0000\r\n<END\r\n"));
		// Label 0200 matches the event number 200 that the tests pass to TransferStage.
		ASSERT_TRUE(WriteScript("Stage/Start.tsc", "#0200\r\n<END\r\n"));
		if (wanted("bg0"))
		{
			ASSERT_TRUE(WriteSheet("bg0"));
		}
		if (wanted("Npc/NpcGrave"))
		{
			ASSERT_TRUE(WriteSheet("Npc/NpcGrave"));
		}
		if (wanted("Npc/Npc0"))
		{
			ASSERT_TRUE(WriteSheet("Npc/Npc0"));
		}
	}

	static std::string SlotName(int slot)
	{
		// A slot without metadata gives an empty name, so the comparison fails instead of
		// dereferencing null.
		const SURFACE_METADATA *meta = GetSurfaceMetadata(slot);
		return meta == nullptr ? std::string() : std::string(meta->name);
	}

	bool started = false;
};

TEST_F(StageTransferFiles, AllPresent)
{
	WriteStage13Except({});
	EXPECT_TRUE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(gStageNo, 13);
	EXPECT_EQ(SlotName(SURF_TILESET), "Stage/PrtGrotto");
}

TEST_F(StageTransferFiles, MissingTileSetKeepsTheOtherLoads)
{
	// The tile set is the first picture loaded, so everything found below was loaded after the
	// failure.
	WriteStage13Except({"Stage/PrtGrotto"});
	EXPECT_FALSE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(gStageNo, 5);
	EXPECT_EQ(gMC.x, 10 * 0x2000);
	EXPECT_EQ(gMC.y, 8 * 0x2000);
	EXPECT_EQ(gMap.width, 3);
	EXPECT_EQ(gMap.height, 2);
	// Needs both files: the map supplies tile 7 at this cell and the attribute file turns it into
	// 0x41.
	EXPECT_EQ(GetAttribute(2, 1), 0x41u);
	EXPECT_EQ(SlotName(SURF_NPC_STAGE_1), "Npc/NpcGrave");
	EXPECT_EQ(SlotName(SURF_NPC_STAGE_2), "Npc/Npc0");
}

TEST_F(StageTransferFiles, MissingLastSheetKeepsTheEarlierLoads)
{
	// This sheet is the last load, so the earlier ones have already taken effect when it fails,
	// and the checks show that they stay.
	WriteStage13Except({"Npc/Npc0"});
	EXPECT_FALSE(TransferStage(13, 200, 10, 8));
	EXPECT_EQ(gStageNo, 5);
	EXPECT_EQ(SlotName(SURF_TILESET), "Stage/PrtGrotto");
	EXPECT_EQ(gMap.width, 3);
	EXPECT_EQ(SlotName(SURF_NPC_STAGE_1), "Npc/NpcGrave");
}

} // namespace
