// The stage table, row by row: every stage's files, background, NPC sheets,
// boss and name, typed here as text: number|parts|map|back_type|back|npc1|npc2|boss|name.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Stage.h"

namespace
{

// One line per stage, in table order, with nine fields split by '|'. A "0" in a file or sheet
// column is the literal text "0" that the table holds, not a missing value. "(empty)" in the name
// column stands for an empty string. Row 13, for example, reads as tile set "Grotto", map "Start",
// background kind 4 with picture "bg0", sheets "Grave" and "0", boss 0 and the name "Start Point".
const char kExpectedRows[] =
	"0|0|0|4|bg0|Visitor|0|0|Null\n"
	"1|Cabin|Cabin1|1|bgAzure|Visitor|0|0|Cabin\n"
	"2|Hatchery|Hatchery|1|bgMoss|Hatch1|Beast|0|Hatchery Hall\n"
	"3|Vault|Vault|4|bg0|Hatch1|0|0|Vault No. 00\n"
	"4|Pod|Pod6|4|bg0|Hatch1|0|0|Pod No. 06\n"
	"5|Depot|Watch|4|bg0|Hatch1|0|0|Watch Room\n"
	"6|Meadow|Meadow|1|bgAzure|Meadow|0|0|Meadowmere\n"
	"7|Hut|Lodge|4|bg0|Meadow|0|0|Lodge\n"
	"8|Hut|Cottage|1|bgAzure|Visitor|0|0|Cottage\n"
	"9|Warren|WarrenI|4|bg0|Warren|0|0|Warren I\n"
	"10|Dune|Dune|1|bgMoss|Dune|Burrow|1|Dunes\n"
	"11|Hamlet|Hamlet|1|bgAzure|Visitor|0|0|Hamlet\n"
	"12|Grotto|Grotto|4|bg0|Grave|0|0|Grotto\n"
	"13|Grotto|Start|4|bg0|Grave|0|0|Start Point\n"
	"14|Hamlet|Shack|4|bg0|Grave|Brute|0|Shack\n"
	"15|Hamlet|Pool|1|bgAzure|Visitor|0|0|Reservoir\n"
	"16|Hamlet|Grave|4|bg0|Grave|0|0|Graveyard\n"
	"17|Hamlet|Farm|1|bgMoss|Farm|0|0|Hill Farm\n"
	"18|Depot|Refuge|4|bg0|Hatch1|0|0|Shelter\n"
	"19|Cabin|Hall|1|bgAzure|Visitor|0|0|Assembly Hall\n"
	"20|Hamlet|HamSave|4|bg0|0|0|0|Save Point\n"
	"21|Depot|Annex1|4|bg0|0|0|0|Side Room\n"
	"22|Depot|Recluse|4|bg0|0|0|0|Recluse's Abode\n"
	"23|Pod|Pod1|4|bg0|Hatch1|0|0|Pod No. 01\n"
	"24|Cabin|Cabin2|1|bgAzure|Visitor|0|0|Cabin\n"
	"25|Hut|Power|1|bgAzure|Meadow|Brute|0|Power Room\n"
	"26|Hut|MeadowS|1|bgAzure|0|0|0|Save Point\n"
	"27|Depot|MeadowD|1|bgAzure|0|0|0|Execution Chamber\n"
	"28|Meadow|Bog|2|bgMoss|Meadow|Frog|2|Bog\n"
	"29|Dune|DuneHome|4|bg0|Dune|Ally|0|Dune Residence\n"
	"30|Cabin|MeadowB|1|bgAzure|Beast|0|0|Meadow Hut\n"
	"31|Canal|Torrent|5|bgAzure|Current|Swim|5|Torrent\n"
	"32|Cabin|DuneRoom|4|bg0|Dune|Ally|0|Small Room\n"
	"33|Hut|Manor1|4|bg0|Dune|Brute|0|Manor\n"
	"34|Dune|Ruin|1|bgNight|Dune|0|0|Deserted House\n"
	"35|Cellar|Cellar|1|bgCellar|Rampage|Brute|0|Dune Storehouse\n"
	"36|Hut|Manor2|4|bg0|Dune|Brute|0|Manor\n"
	"37|Dune|DuneE|1|bgMoss|Dune|Brute|0|Dunes\n"
	"38|Warren|WarrenH|4|bg0|Warren|0|0|Warren H\n"
	"39|Warren|WarrenW|1|bgWarren|Warren|Roller|3|Warren W\n"
	"40|Warren|WarrenO|4|bg0|Visitor|0|0|Camp\n"
	"41|Warren|WarrenD|4|bg0|Visitor|Shade|0|Ruined Clinic\n"
	"42|Depot|WarrenA|4|bg0|Warren|0|0|Warren Shop\n"
	"43|Warren|WarrenB|1|bgAzure|Warren|0|0|Warren B\n"
	"44|Warren|WarrenS|2|bgSlate|Warren|Brute|0|Boulder Hall\n"
	"45|Warren|WarrenM|1|bgEmber|Warren|0|0|Warren M\n"
	"46|Grotto|Drain|3|bgTide|Grave|0|0|Dim Place\n"
	"47|Reactor|Reactor|3|bgTide|Grave|Reac1|4|Reactor\n"
	"48|Canal|Canal|2|bgMoss|Meadow|0|0|Canal\n"
	"49|Hatchery|Hatchery2|1|bgMoss|Hatch2|0|0|Hatchery Hall?\n"
	"50|Depot|Recluse2|4|bg0|Hatch1|0|0|Recluse's Abode?\n"
	"51|Depot|Watch2|4|bg0|Hatch1|Twin|6|Watch Room?\n"
	"52|Vault|Vault2|4|bg0|Hatch1|0|0|Vault No. 00\n"
	"53|Cliff|Cliff|6|bgStars|Night|0|0|Cliffside\n"
	"54|Depot|Annex2|4|bg0|Hatch1|0|0|Side Room\n"
	"55|Depot|Storage|2|bgAzure|Visitor|0|0|Storehouse\n"
	"56|Terrace|Terrace|1|bgMoss|Visitor|Garden|0|Terraces\n"
	"57|Cells|Cells1|4|bg0|Visitor|Garden|0|Cell No. 1\n"
	"58|Cells|Hideout|4|bg0|Visitor|0|0|Hideout\n"
	"59|Cells|Lounge|4|bg0|Visitor|0|0|Rest Area\n"
	"60|Depot|TerraceW|4|bg0|Visitor|Garden|0|Teleporter\n"
	"61|Depot|Cells2|4|bg0|Visitor|Garden|0|Cell No. 2\n"
	"62|Keep|Ledge1|7|bgMist|Beast|Copter|0|Ledge\n"
	"63|Cells|Deep1|4|bgSlate|Crimson|0|0|Deep Cave\n"
	"64|Keep|Tower1|7|bgMist|Visitor|Witch|0|Throne Room\n"
	"65|Keep|Tower2|7|bgMist|Visitor|Sage|0|High Table\n"
	"66|Cabin|Prefab1|4|bg0|0|0|0|Prefab Building\n"
	"67|Cells|Deep2|4|bgSlate|Crimson|0|0|Deep Cave (Hidden)\n"
	"68|Keep|Tower3|4|bg0|Witch|Reac2|7|Void\n"
	"69|Cabin|Tiny|2|bgAzure|Visitor|0|0|Tiny House\n"
	"70|Keep|Ledge2|7|bgMist|Beast|Copter|0|Ledge\n"
	"71|Sky|Sky|1|bgClouds|Visitor|Copter|0|Sky\n"
	"72|Keep|Prologue|4|bg0|Hero|0|0|u\n"
	"73|Cabin|CanalHut|1|bgAzure|Visitor|0|0|Canal Hut\n"
	"74|Warren|e_Warren|1|bgWarren|Visitor|Warren|3|(empty)\n"
	"75|Hut|e_Manor|4|bg0|Dune|Brute|0|(empty)\n"
	"76|Hut|e_Power|1|bgAzure|Meadow|Brute|0|(empty)\n"
	"77|Hamlet|e_Grave|4|bg0|Farm|0|0|(empty)\n"
	"78|Sky|e_Sky|1|bgClouds|Visitor|Copter|0|(empty)\n"
	"79|Cabin|Prefab2|4|bg0|0|0|0|Prefab House\n"
	"80|Abyss|Abyss1|2|bgEmber|Abyss|0|0|Abyss - B1\n"
	"81|Abyss|Abyss2|2|bgEmber|Abyss|0|0|Abyss - B2\n"
	"82|Abyss|Abyss3|1|bgEmber|Abyss|Press|8|Abyss - B3\n"
	"83|Grotto|Storeroom|2|bg0|Grave|0|0|Storage\n"
	"84|Abyss|Abyss4|4|bg0|Abyss|0|0|Passage?\n"
	"85|Abyss|Abyss42|4|bg0|Abyss|Press|8|Passage?\n"
	"86|Abyss|Statue|1|bgAzure|0|Garden|0|Statue Hall\n"
	"87|Abyss|Seal1|2|bgAzure|Warden|Final|9|Seal Hall\n"
	"88|Keep|Stair|7|bgMist|0|0|0|Corridor\n"
	"89|Lab|e_Lab|4|bg0|Visitor|0|0|(empty)\n"
	"90|Grotto|Smithy|4|bg0|Visitor|0|0|Old Smithy\n"
	"91|0|Isle|4|bg0|Isle|0|0|(empty)\n"
	"92|Abyss|Seal2|2|bgAzure|Warden|Brute|9|Seal Hall\n"
	"93|Keep|e_Ledge|7|bgMist|Witch|0|9|(empty)\n"
	"94|Cliff|Clock|6|bgStars|Night|0|0|Clock Room\n";

// One parsed line of kExpectedRows. ParseRows fills it by position, so the members must stay in
// the order of the text's columns.
struct ExpectedRow
{
	int no;
	std::string parts, map;
	int back_type;
	std::string back, npc1, npc2;
	int boss_no;
	std::string name;
};

// Splits the text first by line and then by '|', so names keep their spaces. A malformed line is
// reported and left out, which also makes the row count in EveryRowMatches fall short.
std::vector<ExpectedRow> ParseRows()
{
	std::vector<ExpectedRow> rows;
	std::istringstream lines(kExpectedRows);
	std::string line;
	// The newline that ends the last row does not produce an extra empty line here.
	while (std::getline(lines, line))
	{
		std::vector<std::string> f;
		std::istringstream fields(line);
		std::string field;
		// getline yields no field after a trailing '|', so a row with a blank name would come out
		// with eight fields. That is why such names are spelled "(empty)" in the text.
		while (std::getline(fields, field, '|'))
			f.push_back(field);
		// Checked before the fields are indexed below, since f[8] must exist. ADD_FAILURE does not
		// end the function, so the remaining rows are still parsed.
		if (f.size() != 9)
		{
			ADD_FAILURE() << "bad expected row: " << line;
			continue;
		}
		// Only the ninth field turns "(empty)" back into an empty string. stoi throws on a field
		// that does not start with a number, which googletest reports as a failure of the running
		// test.
		rows.push_back(ExpectedRow{std::stoi(f[0]), f[1], f[2], std::stoi(f[3]), f[4], f[5], f[6], std::stoi(f[7]), f[8] == "(empty)" ? "" : f[8]});
	}
	return rows;
}

// The field as text, or a marker when it holds no terminating NUL.
template <size_t N>
std::string Field(const char (&text)[N])
{
	// strnlen looks at no more than N characters, so an array without a NUL is not read past its
	// end. In an array of 4, "bg0" has length 3 and is returned, while four letters give length 4
	// and the marker. N is deduced from the array, so a plain pointer does not compile here.
	const size_t length = strnlen(text, N);
	return length < N ? std::string(text, length) : std::string("<unterminated>");
}

// Compares the whole table with the typed text, column by column. Expectations inside a row do not
// stop the test, so one run lists every differing column.
TEST(StageTable, EveryRowMatches)
{
	const std::vector<ExpectedRow> rows = ParseRows();
	// Both sizes are asserted before the loop, which indexes gTMT by the parsed row number: a
	// wrong count ends the test instead of reading outside the table. The second check ties the
	// array's real length to the same number.
	ASSERT_EQ(rows.size(), static_cast<size_t>(STAGE_COUNT));
	ASSERT_EQ(sizeof(gTMT) / sizeof(gTMT[0]), rows.size());

	for (size_t i = 0; i < rows.size(); ++i)
	{
		const ExpectedRow &want = rows[i];
		const STAGE_RECORD &row = gTMT[i];
		// Adds the stage number to every failure of this pass, as the expectations below do not
		// name the row.
		SCOPED_TRACE("stage " + std::to_string(i));
		// A row out of place ends the test here, since from then on the comparisons would pair up
		// different stages.
		ASSERT_EQ(want.no, static_cast<int>(i));
		EXPECT_EQ(Field(row.parts), want.parts);
		EXPECT_EQ(Field(row.map), want.map);
		EXPECT_EQ(row.back_type, want.back_type);
		EXPECT_EQ(Field(row.back), want.back);
		EXPECT_EQ(Field(row.npc1), want.npc1);
		EXPECT_EQ(Field(row.npc2), want.npc2);
		EXPECT_EQ(row.boss_no, want.boss_no);
		EXPECT_EQ(Field(row.name), want.name);
	}
}

} // namespace
