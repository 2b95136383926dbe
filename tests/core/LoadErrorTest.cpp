// Damaged and missing data files: each loader refuses them and says which
// file and what is wrong with it, as an error line and in error.log.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Back.h"
#include "CoreTestSupport.h"
#include "DataFormats.h"
#include "Draw.h"
#include "Font.h"
#include "Headless.h"
#include "Main.h"
#include "Map.h"
#include "NpChar.h"
#include "NpcTbl.h"
#include "TextScr.h"

namespace
{

using coretest::Bytes;

// Damaged contents of an exact length, for files where only the size or the lack of a valid format
// matters. Most calls sit on a boundary: 255 bytes of attributes are one too few, 20480 bytes of
// script one too many.
Bytes Repeat(size_t count, unsigned char value)
{
	return Bytes(count, value);
}

// `cells` is not derived from width and height, so a header can promise more than the file holds:
// MapFile("QVM", 4, 4, 15) states 16 cells and carries 15. Passing "QVX" gives a file whose only
// defect is its mark.
Bytes MapFile(const char *magic, int width, int height, size_t cells)
{
	// Width and height are stored low byte first, so 1000 (0x03E8) becomes E8 03. With the mark
	// and the zero byte this makes the 8-byte header.
	Bytes file = {static_cast<unsigned char>(magic[0]), static_cast<unsigned char>(magic[1]), static_cast<unsigned char>(magic[2]), 0,
		static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>((width >> 8) & 0xFF),
		static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>((height >> 8) & 0xFF)};
	file.resize(file.size() + cells, 1);
	return file;
}

// An entity file whose header counts `count` records, holding `records`
// records of NPC type `type`.
Bytes EntityFile(const char *magic, unsigned int count, size_t records, int type)
{
	// The count takes four bytes, low byte first: 343 (0x157) becomes 57 01 00 00. It comes from
	// the caller and not from `records`, so the two can disagree.
	Bytes file = {static_cast<unsigned char>(magic[0]), static_cast<unsigned char>(magic[1]), static_cast<unsigned char>(magic[2]), 0,
		static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>((count >> 8) & 0xFF),
		static_cast<unsigned char>((count >> 16) & 0xFF), static_cast<unsigned char>((count >> 24) & 0xFF)};
	for (size_t i = 0; i < records; ++i)
	{
		// A record is 12 bytes with the type in bytes 8 and 9, low byte first: 361 (0x169) becomes
		// 69 01. Two records after the 8-byte header make the 32 bytes that
		// EntitiesFewerThanCounted expects in its message, where three would need 44.
		const Bytes record = {1, 0, 1, 0, 0, 0, 0, 0, static_cast<unsigned char>(type & 0xFF), static_cast<unsigned char>((type >> 8) & 0xFF), 0, 0};
		file.insert(file.end(), record.begin(), record.end());
	}
	return file;
}

// An NPC table of `entries` zero entries, entry 5 using surface `surface`.
Bytes NpcTable(size_t entries, unsigned char surface)
{
	// Sized in whole entries, so a table of 360 is short by exactly one entry and has no partial
	// one at its end.
	Bytes file(entries * NPC_TABLE_ENTRY_SIZE, 0);
	// Columns: attr_bits (2 bytes an entry), life (2), then the surface byte.
	if (entries > 5)
		file[entries * 4 + 5] = surface;
	return file;
}

// Unlike the map and entity headers, the numbers here are stored high byte first. `count` is what
// the header claims and `entries` what follows it: a count of 3 with 2 entries gives 6 + 2 * 4 =
// 14 bytes, the size named in the message of FontMetricsShorterThanTheirCount.
Bytes FontMetrics(unsigned int width, unsigned int height, unsigned int count, size_t entries)
{
	Bytes file = {static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), static_cast<unsigned char>(height >> 8),
		static_cast<unsigned char>(height), static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count)};
	for (size_t i = 0; i < entries; ++i)
	{
		// Codes run upwards from 0x20, so no two entries share one. The largest table here, 40
		// entries, ends at 0x47 and still fits the low byte.
		const Bytes entry = {0, static_cast<unsigned char>(0x20 + i), 0, 6};
		file.insert(file.end(), entry.begin(), entry.end());
	}
	return file;
}

// Both names are taken relative to gDataPath. The font is not kept, since the cases only ask
// whether loading gave one.
bool LoadFont(const std::string &sheet, const std::string &metrics)
{
	Font *font = LoadBitmapFont((gDataPath + "/" + sheet).c_str(), (gDataPath + "/" + metrics).c_str());
	// Also reached after a refused load, then with a null pointer.
	UnloadFont(font);
	return font != nullptr;
}

// One row of the table: what to write, what to run and which single complaint must come out of it.
// The test body has no code for particular cases, so a new kind of damage needs only a new row.
struct DamagedFile
{
	// Becomes part of the test's name and of its folder's name, so it has to be unique and made of
	// letters and digits.
	const char *name;
	// Files written below the data folder before the load.
	std::vector<std::pair<std::string, Bytes>> files;
	// Run after `files` are written. The lambdas read gDataPath when called, because the table is
	// built before any SetUp has run.
	std::function<bool()> load;
	bool loads;       // the load still succeeds (an empty script)
	// The file that must be blamed, which need not be the only one written: a glyph sheet too
	// small for its metrics is reported under the sheet's name, a bad glyph count under the
	// metrics' name.
	std::string file; // below the data folder
	// Compared as a whole, numbers included, so a changed limit or wording in a loader has to be
	// repeated here.
	std::string problem;
	// 0 in the rows where a file cannot be opened and 1 where its contents are wrong, except that
	// a sprite sheet without its end mark gives 0.
	int kind;       // the number error.log gives the line
	bool sheet_log; // error.log keeps the sprite sheets' own "<path>,<kind>" line
};

std::vector<DamagedFile> Cases()
{
	const Bytes good_attributes = Repeat(ATTRIBUTE_FILE_SIZE, 0);
	// A sheet of 60 x 40 has room for 10 columns and 3 rows of 6 x 12 cells, 30 glyphs. That is
	// enough for the rows where the metrics are at fault, and too few for the 40 glyphs of
	// FontSheetTooSmallForTheGlyphs.
	const Bytes white = coretest::Solid(60, 40, 3, 255, 255, 255);
	// Each row has one defect, and its companion files are good enough for the load to reach it.
	// Several sit just past a limit: 343 entities against 342, NPC type 361 where the last is 360,
	// surface 40 against 39, and 20000 + 480 = 20480 script bytes against 20479.
	return {
		{"MapMissing", {}, [] { return LoadMapData2("Stage/Gone.qvm"); }, false, "Stage/Gone.qvm", "the tile map cannot be opened", 0, false},
		{"MapWithoutItsMark", {{"Stage/A.qvm", MapFile("QVX", 2, 2, 4)}}, [] { return LoadMapData2("Stage/A.qvm"); }, false, "Stage/A.qvm", "not a tile map (no QVM mark)", 1, false},
		{"MapHeaderCutShort", {{"Stage/A.qvm", Bytes{'Q', 'V', 'M', 0, 2}}}, [] { return LoadMapData2("Stage/A.qvm"); }, false, "Stage/A.qvm", "the tile map is shorter than its 8-byte header", 1, false},
		{"MapOfNoWidth", {{"Stage/A.qvm", MapFile("QVM", 0, 5, 0)}}, [] { return LoadMapData2("Stage/A.qvm"); }, false, "Stage/A.qvm", "tile map size 0 x 5 is outside 1..307200 cells", 1, false},
		{"MapLargerThanTheBuffer", {{"Stage/A.qvm", MapFile("QVM", 1000, 1000, 0)}}, [] { return LoadMapData2("Stage/A.qvm"); }, false, "Stage/A.qvm", "tile map size 1000 x 1000 is outside 1..307200 cells", 1, false},
		{"MapShorterThanItsCells", {{"Stage/A.qvm", MapFile("QVM", 4, 4, 15)}}, [] { return LoadMapData2("Stage/A.qvm"); }, false, "Stage/A.qvm", "the tile map is shorter than its 4 x 4 cells", 1, false},
		{"AttributesMissing", {}, [] { return LoadAttributeData("Stage/Gone.qva"); }, false, "Stage/Gone.qva", "the tile attributes cannot be opened", 0, false},
		{"AttributesCutShort", {{"Stage/A.qva", Repeat(255, 0)}}, [] { return LoadAttributeData("Stage/A.qva"); }, false, "Stage/A.qva", "the tile attributes are shorter than 256 bytes", 1, false},
		{"EntitiesMissing", {}, [] { return LoadEvent("Stage/Gone.qve"); }, false, "Stage/Gone.qve", "the entity file cannot be opened", 0, false},
		{"EntitiesWithoutTheirMark", {{"Stage/A.qve", EntityFile("QVX", 0, 0, 0)}}, [] { return LoadEvent("Stage/A.qve"); }, false, "Stage/A.qve", "not an entity file (no QVE mark)", 1, false},
		{"EntitiesCountTooLarge", {{"Stage/A.qve", EntityFile("QVE", 343, 0, 0)}}, [] { return LoadEvent("Stage/A.qve"); }, false, "Stage/A.qve", "entity count 343 is outside 0..342", 1, false},
		{"EntitiesFewerThanCounted", {{"Stage/A.qve", EntityFile("QVE", 3, 2, 1)}}, [] { return LoadEvent("Stage/A.qve"); }, false, "Stage/A.qve", "32 bytes do not hold the 3 entities it counts", 1, false},
		{"EntityOfAnUnknownType", {{"Stage/A.qve", EntityFile("QVE", 2, 2, 361)}}, [] { return LoadEvent("Stage/A.qve"); }, false, "Stage/A.qve", "entity 0 has NPC type 361, outside the NPC table", 1, false},
		{"NpcTableMissing", {}, [] { return LoadNpcTable((gDataPath + "/gone.tbl").c_str()); }, false, "gone.tbl", "the NPC table cannot be opened", 0, false},
		{"NpcTableTooShort", {{"short.tbl", NpcTable(360, 0)}}, [] { return LoadNpcTable((gDataPath + "/short.tbl").c_str()); }, false, "short.tbl", "the NPC table holds 360 entries, fewer than 361", 1, false},
		{"NpcTableSurfaceOutOfRange", {{"bad.tbl", NpcTable(361, 40)}}, [] { return LoadNpcTable((gDataPath + "/bad.tbl").c_str()); }, false, "bad.tbl", "the NPC table entry 5 uses surface 40, outside 0..39", 1, false},
		{"ScriptMissing", {}, [] { return LoadTextScript2("Gone.tsc"); }, false, "Gone.tsc", "the script cannot be opened", 0, false},
		{"ScriptLargerThanTheBuffer", {{"Big.tsc", Repeat(20480, 'a')}}, [] { return LoadTextScript2("Big.tsc"); }, false, "Big.tsc", "the script's 20480 bytes do not fit the 20479 a script may take", 1, false},
		{"HeadScriptMissing", {{"Stage/A.tsc", Repeat(10, 'a')}}, [] { return LoadTextScript_Stage("Stage/A.tsc"); }, false, "Head.tsc", "the head script cannot be opened", 0, false},
		{"StageScriptMissing", {{"Head.tsc", Repeat(10, 'a')}}, [] { return LoadTextScript_Stage("Stage/Gone.tsc"); }, false, "Stage/Gone.tsc", "the stage script cannot be opened", 0, false},
		{"HeadAndStageTooLargeTogether", {{"Head.tsc", Repeat(20000, 'a')}, {"Stage/A.tsc", Repeat(480, 'a')}}, [] { return LoadTextScript_Stage("Stage/A.tsc"); }, false, "Stage/A.tsc", "the stage script's 480 bytes and the head script's 20000 do not fit the 20479 a script may take", 1, false},
		{"EmptyHeadScript", {{"Head.tsc", Bytes()}, {"Stage/A.tsc", Repeat(10, 'a')}}, [] { return LoadTextScript_Stage("Stage/A.tsc"); }, true, "Head.tsc", "the head script is empty", 1, false},
		{"EmptyStageScript", {{"Head.tsc", Repeat(10, 'a')}, {"Stage/A.tsc", Bytes()}}, [] { return LoadTextScript_Stage("Stage/A.tsc"); }, true, "Stage/A.tsc", "the stage script is empty", 1, false},
		{"FontSheetMissing", {{"f.dat", FontMetrics(6, 12, 1, 1)}}, [] { return LoadFont("gone.png", "f.dat"); }, false, "gone.png", "the font file cannot be opened", 0, false},
		{"FontSheetNotAPicture", {{"f.png", Repeat(40, 7)}, {"f.dat", FontMetrics(6, 12, 1, 1)}}, [] { return LoadFont("f.png", "f.dat"); }, false, "f.png", "the font's glyph sheet cannot be decoded (not a whole PNG)", 1, false},
		{"FontMetricsMissing", {{"f.png", coretest::EncodePng(60, 40, 3, white)}}, [] { return LoadFont("f.png", "gone.dat"); }, false, "gone.dat", "the font file cannot be opened", 0, false},
		{"FontMetricsWithoutGlyphs", {{"f.png", coretest::EncodePng(60, 40, 3, white)}, {"f.dat", FontMetrics(6, 12, 0, 0)}}, [] { return LoadFont("f.png", "f.dat"); }, false, "f.dat", "the font metrics hold no glyphs", 1, false},
		{"FontMetricsShorterThanTheirCount", {{"f.png", coretest::EncodePng(60, 40, 3, white)}, {"f.dat", FontMetrics(6, 12, 3, 2)}}, [] { return LoadFont("f.png", "f.dat"); }, false, "f.dat", "the font metrics are 14 bytes, too short for their 3 glyphs", 1, false},
		{"FontCellOfNoWidth", {{"f.png", coretest::EncodePng(60, 40, 3, white)}, {"f.dat", FontMetrics(0, 12, 1, 1)}}, [] { return LoadFont("f.png", "f.dat"); }, false, "f.dat", "the font's glyph cell of 0 x 12 pixels is empty", 1, false},
		{"FontSheetTooSmallForTheGlyphs", {{"f.png", coretest::EncodePng(60, 40, 3, white)}, {"f.dat", FontMetrics(6, 12, 40, 40)}}, [] { return LoadFont("f.png", "f.dat"); }, false, "f.png", "the font's glyph sheet of 60 x 40 pixels cannot hold 40 glyphs of 6 x 12", 1, false},
		{"SheetMissing", {}, [] { return MakeSurface_File("Gone", SURF_TITLE); }, false, "Gone.qbm", "the sprite sheet cannot be opened", 0, true},
		{"SheetWithoutItsEndMark", {{"Plain.qbm", coretest::EncodePng(4, 4, 3, coretest::CoordinatePattern(4, 4))}}, [] { return MakeSurface_File("Plain", SURF_TITLE); }, false, "Plain.qbm", "the sprite sheet lacks its end mark", 0, true},
		{"SheetThatIsNoPicture", {{"Junk.qbm", coretest::WithEndMark(Repeat(30, 9))}}, [] { return MakeSurface_File("Junk", SURF_TITLE); }, false, "Junk.qbm", "the sprite sheet's picture cannot be decoded (not a whole PNG or BMP)", 1, true},
		{"BackgroundMissing", {}, [] { return InitBack("bgGone", 1); }, false, "bgGone.qbm", "the background cannot be opened", 0, false},
		{"BackgroundNotABmp", {{"bgPng.qbm", coretest::WithEndMark(coretest::EncodePng(40, 40, 3, coretest::CoordinatePattern(40, 40)))}}, [] { return InitBack("bgPng", 1); }, false, "bgPng.qbm", "the background is not a BMP picture", 1, false},
	};
}

class LoadErrors : public testing::TestWithParam<DamagedFile>
{
protected:
	// The order matters: the folder comes first because all later paths lie below it, and the good
	// NPC table is loaded before the test starts to count log lines.
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		// A folder for each case keeps files and error.log apart. The test compares the whole of
		// error.log, so a line left by another case would fail it.
		folder = coretest::MakeModuleFolder(coretest::NamePart(GetParam().name));
		ASSERT_FALSE(folder.empty());
		// The error is dropped because a missing folder shows up at once in the asserted writes
		// that follow.
		std::error_code ignored;
		std::filesystem::create_directories(gDataPath + "/Stage", ignored);
		InitMapData2();
		InitTextScript2();
		// The entity loader checks types against a table of 361 plain entries.
		ASSERT_TRUE(coretest::WriteFile(gDataPath + "/good.tbl", NpcTable(361, 0)));
		// Also shows that 361 entries with surface 0 are accepted, so the refusals in the NPC
		// table rows come from their defects.
		ASSERT_TRUE(LoadNpcTable((gDataPath + "/good.tbl").c_str()));
	}

	// Googletest calls this after a failed ASSERT in SetUp too.
	void TearDown() override
	{
		ReleaseNpcTable();
		EndTextScript();
		EndMapData();
	}

	// Holds error.log; the data files are under gDataPath instead.
	std::string folder;
};

TEST_P(LoadErrors, NameTheFileAndWhatIsWrongWithIt)
{
	const DamagedFile &c = GetParam();
	for (const auto &file : c.files)
		ASSERT_TRUE(coretest::WriteFile(gDataPath + "/" + file.first, file.second));

	// Taken after the setup and the writes, so that only lines caused by the load itself are
	// compared.
	const size_t lines_before = headless::LogLines().size();
	// An empty script loads and still leaves an error line, so the result and the messages are
	// checked separately. EXPECT lets the message checks run even if the result is wrong.
	EXPECT_EQ(c.load(), c.loads);

	const std::string path = gDataPath + "/" + c.file;
	const std::string line = path + ": " + c.problem;
	std::vector<std::string> errors;
	for (size_t i = lines_before; i < headless::LogLines().size(); ++i)
		if (headless::LogLines()[i].error)
			errors.push_back(headless::LogLines()[i].text);
	// Comparing whole lists demands exactly one error line: a second complaint about the same
	// damage fails as surely as none. Lines not marked as errors are ignored.
	EXPECT_EQ(errors, std::vector<std::string>{line});

	const std::vector<std::string> log = coretest::Lines(coretest::ReadText(folder + "/error.log"));
	// A missing map gives "<path>: the tile map cannot be opened,0", a missing sprite sheet just
	// "<path>,0". For sheets the problem text therefore appears in the error line only.
	const std::string log_line = (c.sheet_log ? path : line) + "," + std::to_string(c.kind);
	EXPECT_EQ(log, std::vector<std::string>{log_line});
}

// Names each test after its row instead of its index, so a failure points to the damage and a
// single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Files, LoadErrors, testing::ValuesIn(Cases()),
	[](const testing::TestParamInfo<DamagedFile> &info) { return std::string(info.param.name); });

} // namespace
