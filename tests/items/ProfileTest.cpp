// The save profile: its byte layout, the round trip, refused files that leave
// the game as it was, a save that cannot be completed, and the new game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArmsItem.h"
#include "Flags.h"
#include "Game.h"
#include "Headless.h"
#include "ItemsSpySupport.h"
#include "Main.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "Profile.h"
#include "SelStage.h"
#include "Stage.h"

namespace
{

using Bytes = std::vector<unsigned char>;

// The state a test saves: every field differs from a fresh game's.
constexpr int kStage = 7;
constexpr int kSong = 9;
// Its bytes differ, so a wrong byte order would show: the file holds 45 23 01 00.
constexpr int kX = 0x12345;
// Negative, to cover the sign: the file holds 00 E0 FF FF.
constexpr int kY = -0x2000;
constexpr int kMaxLife = 17;
constexpr int kLife = 11;
constexpr int kStars = 2;
constexpr unsigned int kEquip = MY_EQUIP_MAP | MY_EQUIP_TIMER;
constexpr int kCounter = 123456;
// Code, level, experience, maximum and ammunition, in the order in which GoldenProfile writes
// them.
const ARMS_SLOT kArms[2] = {{2, 1, 5, 0, 0}, {5, 3, 40, 100, 37}};
const int kItems[4] = {1, 2, 7, 35};
const PERMIT_SLOT kPermit[2] = {{3, 1003}, {5, 1005}};
// Includes both ends of the saved map bytes: stage 127 is byte 408 + 127 = 535, right before the
// flag magic.
const int kMappedStages[3] = {0, 94, 127};
// The first bit of the flag bytes, the top bit of one in the middle, and the last bit of all.
const int kFlags[3] = {0, 431, 7999};

void FillLiveState()
{
	gStageNo = kStage;
	gMusicNo = kSong;
	// Has to come before the assignments to gMC, because it resets the record they fill in.
	InitMyChar();
	gMC.x = kX;
	gMC.y = kY;
	gMC.direction = FACING_LEFT;
	gMC.max_life = kMaxLife;
	gMC.life = kLife;
	gMC.stars = kStars;
	gMC.equip = kEquip;
	gMC.unit = 1;
	gSelectedArms = 1;
	gSelectedItem = 3;
	gCounter = kCounter;
	ClearArmsData();
	gArmsData[0] = kArms[0];
	gArmsData[1] = kArms[1];
	ClearItemData();
	for (int i = 0; i < 4; ++i)
		gItemData[i].item_code = kItems[i];
	// Saved whole, unused slots included, so leftovers of an earlier test would break the
	// comparison with GoldenProfile.
	memset(gPermitStage, 0, sizeof(gPermitStage));
	gPermitStage[0] = kPermit[0];
	gPermitStage[1] = kPermit[1];
	memset(gMapping, 0, sizeof(gMapping));
	for (int stage : kMappedStages)
		gMapping[stage] = 1;
	InitFlags();
	for (int flag : kFlags)
		SetNPCFlag(flag);
}

// Writes the low byte first. Going through an unsigned type gives negative values their two's
// complement bytes: -1 becomes FF FF FF FF. The caller must leave room for 4 bytes, as the index
// is not checked.
void Put32(Bytes *bytes, size_t offset, long long value)
{
	for (int i = 0; i < 4; ++i)
		(*bytes)[offset + i] = static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i));
}

// The 16-bit form of Put32: -32768 becomes 00 80.
void Put16(Bytes *bytes, size_t offset, long long value)
{
	for (int i = 0; i < 2; ++i)
		(*bytes)[offset + i] = static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i));
}

// The file FillLiveState's state must give, field by field.
Bytes GoldenProfile()
{
	// The areas follow one another without gaps: 8 weapon slots of 20 bytes from 56, 32 items of 4
	// from 216, stage permits from 344, 128 map bytes from 408, the flag magic at 536 and 1000
	// flag bytes from 540, which end at 1540. Offsets are spelled out rather than taken from the
	// program's structures, so that a change of the saved layout makes the test fail.
	Bytes b(1540, 0);
	memcpy(b.data(), "Va041220", 8);
	Put32(&b, 8, kStage);
	Put32(&b, 12, kSong);
	Put32(&b, 16, kX);
	Put32(&b, 20, kY);
	Put32(&b, 24, 0); // facing left
	Put16(&b, 28, kMaxLife);
	Put16(&b, 30, kStars);
	Put16(&b, 32, kLife);
	Put16(&b, 34, 0);
	Put32(&b, 36, 1);
	Put32(&b, 40, 3);
	// A literal instead of kEquip, so that the values of the two equipment bits are pinned as
	// well.
	Put32(&b, 44, 0x102);
	Put32(&b, 48, 1);
	Put32(&b, 52, kCounter);
	for (int i = 0; i < 2; ++i)
	{
		Put32(&b, 56 + 20 * i, kArms[i].arms_code);
		Put32(&b, 60 + 20 * i, kArms[i].level);
		Put32(&b, 64 + 20 * i, kArms[i].exp);
		Put32(&b, 68 + 20 * i, kArms[i].ammo_max);
		Put32(&b, 72 + 20 * i, kArms[i].ammo);
	}
	for (int i = 0; i < 4; ++i)
		Put32(&b, 216 + 4 * i, kItems[i]);
	for (int i = 0; i < 2; ++i)
	{
		Put32(&b, 344 + 8 * i, kPermit[i].icon);
		Put32(&b, 348 + 8 * i, kPermit[i].event);
	}
	for (int stage : kMappedStages)
		b[408 + stage] = 1;
	memcpy(b.data() + 536, "FLAG", 4);
	b[540 + 0] = 0x01;   // flag 0
	b[540 + 53] = 0x80;  // flag 431 = 53 * 8 + 7
	// Flag n is bit n % 8 of byte n / 8: 7999 = 999 * 8 + 7.
	b[540 + 999] = 0x80; // flag 7999
	return b;
}

// A file that cannot be opened gives an empty vector, which then differs from any expected save.
Bytes ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string &path, const Bytes &bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

// What a load may change, for comparing before and after.
struct LiveState
{
	int x, y, direction, life, max_life, stars, unit;
	unsigned int equip;
	int state; // all fields of one width: no padding to compare
	int selected_arms, selected_item, counter, song;
	ARMS_SLOT arms[ARMS_MAX];
	ITEM_SLOT items[ITEM_MAX];
	PERMIT_SLOT permit[PERMIT_STAGE_MAX];
	unsigned char mapping[MAPPING_STAGES];
	unsigned char flags[NPC_FLAG_COUNT / 8];
};

// Copies the globals that a load may touch. gStageNo is not among them: the spied transfer never
// sets it, and the tests check the arguments of the transfer instead.
LiveState Snapshot()
{
	LiveState s;
	// Zeroes the bytes that no assignment below reaches, since the comparison looks at the raw
	// memory.
	memset(&s, 0, sizeof(s));
	s.x = gMC.x;
	s.y = gMC.y;
	s.direction = gMC.direction;
	s.life = gMC.life;
	s.max_life = gMC.max_life;
	s.stars = gMC.stars;
	s.unit = gMC.unit;
	s.equip = gMC.equip;
	s.state = gMC.state;
	s.selected_arms = gSelectedArms;
	s.selected_item = gSelectedItem;
	s.counter = gCounter;
	s.song = gMusicNo;
	memcpy(s.arms, gArmsData, sizeof(s.arms));
	memcpy(s.items, gItemData, sizeof(s.items));
	memcpy(s.permit, gPermitStage, sizeof(s.permit));
	memcpy(s.mapping, gMapping, sizeof(s.mapping));
	memcpy(s.flags, gFlagNPC, sizeof(s.flags));
	return s;
}

bool operator==(const LiveState &a, const LiveState &b)
{
	// Compares raw bytes, so LiveState must hold plain values and no pointers or strings. A field
	// added there must also be filled in Snapshot, or it will compare equal whatever the game
	// does.
	return memcmp(&a, &b, sizeof(a)) == 0;
}

// Gives each test a folder of its own, named after it, and answers stage transfers from the spy
// session, so no stage data is needed.
class Profile : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
		folder = headless::MakeModuleFolder(std::string("items_") + info->test_suite_name() + "_" + info->name(), false);
		ASSERT_FALSE(folder.empty());
		// Set before anything is saved, because the default save and bare file names are placed in
		// the module folder.
		gModulePath = folder;
		gDataPath = folder + "/data";
		profile_path = folder + "/Profile.dat";
		spy = &itemstest::StartSpying();
	}

	void TearDown() override
	{
		itemstest::StopSpying();
	}

	// Empties everything a load fills, so that a load must bring it back.
	static void ForgetEverything()
	{
		InitMyChar();
		gStageNo = 0;
		gMusicNo = 0;
		gSelectedArms = 0;
		gSelectedItem = 0;
		gCounter = 0;
		ClearArmsData();
		ClearItemData();
		memset(gPermitStage, 0, sizeof(gPermitStage));
		memset(gMapping, 0, sizeof(gMapping));
		InitFlags();
	}

	std::string folder;
	std::string profile_path;
	itemstest::SpySession *spy = nullptr;
};

TEST_F(Profile, SavingWritesEveryFieldAtItsOffset)
{
	FillLiveState();
	EXPECT_FALSE(IsProfile());
	ASSERT_TRUE(SaveProfile(nullptr));
	EXPECT_TRUE(IsProfile());
	EXPECT_EQ(ReadBytes(profile_path), GoldenProfile());
	// The save is written under this temporary name first, and a finished save must not leave it
	// behind.
	EXPECT_FALSE(std::filesystem::exists(profile_path + ".tmp"));
}

TEST_F(Profile, LoadingRestoresTheGameAndStartsTheStagesEventZero)
{
	ASSERT_TRUE(WriteBytes(profile_path, GoldenProfile()));
	ForgetEverything();
	// Not 0, so the 0 checked below must come from the load.
	gAllyShoot_wait = 50;

	ASSERT_TRUE(LoadProfile(nullptr));

	ASSERT_EQ(spy->transfers.size(), 1u);
	// The transfer gets a fixed position, x 0 and y 1. The saved position has to be in gMC after
	// the load, as the next checks show.
	EXPECT_EQ(spy->transfers[0], (std::array<int, 4>{kStage, 0, 0, 1}));
	EXPECT_EQ(spy->songs, std::vector<int>{kSong});
	EXPECT_EQ(gMC.x, kX);
	EXPECT_EQ(gMC.y, kY);
	EXPECT_EQ(gMC.direction, FACING_LEFT);
	EXPECT_EQ(gMC.max_life, kMaxLife);
	EXPECT_EQ(gMC.life, kLife);
	// The file has no field for the shown life; it is set to the loaded life.
	EXPECT_EQ(gMC.life_shown, kLife);
	EXPECT_EQ(gMC.stars, kStars);
	EXPECT_EQ(gMC.equip, kEquip);
	EXPECT_EQ(gMC.unit, 1);
	EXPECT_EQ(gMC.state, STATE_ALIVE);
	EXPECT_EQ(gMC.air, 1000);
	// Weapon 5 is selected: column 5, row 0 of the weapon sheet.
	EXPECT_EQ(gMC.weapon_rect.left, 120);
	// One cell of the sheet is 24 wide and 16 high: column 5 runs from 5 * 24 = 120 to 144.
	EXPECT_EQ(gMC.weapon_rect.top, 0);
	EXPECT_EQ(gMC.weapon_rect.right, 144);
	EXPECT_EQ(gMC.weapon_rect.bottom, 16);
	EXPECT_EQ(gSelectedArms, 1);
	EXPECT_EQ(gSelectedItem, 3);
	EXPECT_EQ(gCounter, kCounter);
	EXPECT_EQ(gAllyShoot_wait, 0);

	// Loading gives what saving that state takes.
	const LiveState loaded = Snapshot();
	FillLiveState();
	// The state is not part of the file and the load sets it to alive, so it is set by hand here
	// before comparing.
	gMC.state = STATE_ALIVE;
	EXPECT_TRUE(loaded == Snapshot());
}

TEST_F(Profile, AContinuedGamesClockStartsFromZero)
{
	// A clock that shows a minute, as after the title has read a best time.
	gMC.equip = MY_EQUIP_TIMER;
	g_GameFlags = GAMEFLAG_WORLD_RUNS | GAMEFLAG_PLAYER_CONTROL;
	// One minute of clock time: 3000 frames at 50 a second.
	for (int i = 0; i < 3000; ++i)
		PutTimeCounter(16, 8);
	// Leaves just the next drawing in the records, so that numbers[0] is its first number, the
	// minutes.
	spy->numbers.clear();
	PutTimeCounter(16, 8);
	ASSERT_FALSE(spy->numbers.empty());
	ASSERT_EQ(spy->numbers[0].value, 1); // minutes

	// The saved equipment includes MY_EQUIP_TIMER, so the clock is still drawn after the load and
	// its new value can be read.
	ASSERT_TRUE(WriteBytes(profile_path, GoldenProfile())); // with the clock
	ASSERT_TRUE(LoadProfile(nullptr));
	spy->numbers.clear();
	PutTimeCounter(16, 8);
	ASSERT_FALSE(spy->numbers.empty());
	EXPECT_EQ(spy->numbers[0].x, 16);
	EXPECT_EQ(spy->numbers[0].value, 0);
}

TEST_F(Profile, NamesAreModuleFilesWhenSavingAndFullPathsWhenLoading)
{
	FillLiveState();
	ASSERT_TRUE(SaveProfile("Slot2.dat"));
	// IsProfile looks for the default file, so a save under another name does not count.
	EXPECT_FALSE(IsProfile());
	EXPECT_EQ(ReadBytes(folder + "/Slot2.dat"), GoldenProfile());

	ForgetEverything();
	EXPECT_FALSE(LoadProfile("Slot2.dat")); // not looked for in the module folder
	EXPECT_TRUE(spy->transfers.empty());
	EXPECT_TRUE(LoadProfile((folder + "/Slot2.dat").c_str()));
	EXPECT_EQ(gCounter, kCounter);
}

TEST_F(Profile, AFileWithADamagedMagicOrCutShortChangesNothing)
{
	struct Damage
	{
		const char *what;
		size_t offset; // byte changed, or the length kept
		bool cut;
	};
	std::vector<Damage> damages;
	// Bytes 0 to 7 are the file magic and bytes 536 to 539 the flag magic.
	for (size_t i = 0; i < 8; ++i)
		damages.push_back({"file magic byte", i, false});
	for (size_t i = 536; i < 540; ++i)
		damages.push_back({"flag magic byte", i, false});
	// An empty file, the magic alone, everything before the flag magic, and one byte short of
	// complete.
	for (size_t length : {0, 8, 536, 1539})
		damages.push_back({"cut to", length, true});

	for (const Damage &damage : damages)
	{
		SCOPED_TRACE(std::string(damage.what) + " " + std::to_string(damage.offset));
		// A cut keeps the first `offset` bytes. Otherwise one bit is flipped, which makes the byte
		// wrong whatever it held.
		Bytes bytes = GoldenProfile();
		if (damage.cut)
			bytes.resize(damage.offset);
		else
			bytes[damage.offset] ^= 0x20;
		ASSERT_TRUE(WriteBytes(profile_path, bytes));
		ForgetEverything();
		// Neither the file's 11 nor a new game's 3, so both a partial load and a reset of the
		// player would show in the snapshot.
		gMC.life = 2;
		const LiveState before = Snapshot();

		EXPECT_FALSE(LoadProfile(nullptr));
		EXPECT_TRUE(before == Snapshot());
		EXPECT_TRUE(spy->transfers.empty());
		EXPECT_TRUE(spy->songs.empty());
	}
	EXPECT_FALSE(LoadProfile((folder + "/missing.dat").c_str()));
}

TEST_F(Profile, EveryFieldThatIndexesOrBreaksTheGameIsCheckedBeforeAnythingChanges)
{
	struct Field
	{
		const char *what;
		size_t offset;
		// Bytes to overwrite: 4 goes through Put32, 2 through Put16.
		int width;
		long long value;
		bool accepted;
	};
	// Limits are tested on both sides where they matter: stage 94 passes and 95 does not, song 41
	// passes and 42 does not, weapon code 13 passes and 14 does not. GoldenProfile holds two
	// weapons, so slot 2 at offset 60 + 40 is empty: its level may be 0 (as in the unchanged
	// profile) to 3, while a held weapon needs 1 to 3.
	const Field fields[] = {
		{"stage", 8, 4, -1, false},
		{"stage", 8, 4, 95, false},
		{"stage", 8, 4, 94, true},
		{"stage", 8, 4, 0, true},
		{"song", 12, 4, -1, false},
		{"song", 12, 4, 42, false},
		{"song", 12, 4, 41, true},
		{"direction", 24, 4, -1, false},
		{"direction", 24, 4, 10, false},
		{"direction", 24, 4, 2, true},
		{"max life", 28, 2, 0, false},
		{"max life", 28, 2, -5, false},
		{"max life", 28, 2, -1, false},
		{"max life", 28, 2, 1, true},
		// Raising the maximum at its cap still adds to life: life above
		// the maximum is a state the game reaches, up to the 16-bit top.
		{"max life below life", 28, 2, kLife - 1, true},
		{"max life equal to life", 28, 2, kLife, true},
		{"life", 32, 2, 0, false},
		{"life", 32, 2, -1, false},
		{"life", 32, 2, -32768, false},
		{"life above max", 32, 2, kMaxLife + 1, true},
		{"life at the 16-bit top", 32, 2, 32767, true},
		{"life equal to max", 32, 2, kMaxLife, true},
		{"selected weapon", 36, 4, -1, false},
		{"selected weapon", 36, 4, 8, false},
		{"selected weapon", 36, 4, 7, true},
		{"selected item", 40, 4, -1, false},
		{"selected item", 40, 4, 32, false},
		{"selected item", 40, 4, 31, true},
		{"weapon code slot 0", 56, 4, 14, false},
		{"weapon code slot 0", 56, 4, -1, false},
		{"weapon code slot 0", 56, 4, 13, true},
		{"weapon code slot 7", 56 + 7 * 20, 4, 14, false},
		{"weapon level slot 0", 60, 4, 0, false},
		{"weapon level slot 0", 60, 4, 4, false},
		{"weapon level slot 0", 60, 4, 3, true},
		{"level of an empty slot", 60 + 2 * 20, 4, 2, true},
		{"level of an empty slot", 60 + 2 * 20, 4, 4, false},
		{"level of an empty slot", 60 + 2 * 20, 4, -1, false},
	};

	for (const Field &field : fields)
	{
		SCOPED_TRACE(std::string(field.what) + " = " + std::to_string(field.value));
		Bytes bytes = GoldenProfile();
		if (field.width == 4)
			Put32(&bytes, field.offset, field.value);
		else
			Put16(&bytes, field.offset, field.value);
		ASSERT_TRUE(WriteBytes(profile_path, bytes));
		// An accepted load in the turn before has filled the globals, so each turn starts from the
		// empty state again.
		ForgetEverything();
		spy->transfers.clear();
		const LiveState before = Snapshot();

		EXPECT_EQ(LoadProfile(nullptr), field.accepted);
		// A refused file must not even reach the stage transfer, while an accepted one asks for it
		// once.
		EXPECT_EQ(spy->transfers.size(), field.accepted ? 1u : 0u);
		if (!field.accepted)
		{
			EXPECT_TRUE(before == Snapshot());
		}
	}
}

TEST_F(Profile, AStageThatCannotBeEnteredLeavesTheGameAsItWas)
{
	ASSERT_TRUE(WriteBytes(profile_path, GoldenProfile()));
	ForgetEverything();
	gMC.life = 2;
	gMC.x = 0x4000;
	const LiveState before = Snapshot();
	// Makes the spied TransferStage answer false, the failure that comes after the file itself has
	// been accepted.
	spy->transfer_succeeds = false;

	EXPECT_FALSE(LoadProfile(nullptr));
	// Shows that the load got as far as the transfer, so the refusal is not due to the file's
	// contents.
	ASSERT_EQ(spy->transfers.size(), 1u);
	// Neither the saved lists nor a fresh player record stay behind, and the
	// music goes on.
	EXPECT_TRUE(before == Snapshot());
	EXPECT_FALSE(GetNPCFlag(7999));
	EXPECT_EQ(CountHeldItems(), 0);
	EXPECT_EQ(gMC.life, 2);
	EXPECT_TRUE(spy->songs.empty());
}

TEST_F(Profile, LifeAboveItsCappedMaximumComesBackFieldForField)
{
	FillLiveState();
	// Loading sets this state, so the snapshot taken before the save needs it too.
	gMC.state = STATE_ALIVE;
	gMC.max_life = 230;
	gMC.life = 230;
	// The maximum stops at its cap, 230 + 5 cut to 232, while life takes the full 5 and goes to
	// 235.
	AddMaxLifeMyChar(5);
	ASSERT_EQ(gMC.max_life, 232);
	ASSERT_EQ(gMC.life, 235);
	const LiveState saved = Snapshot();

	ASSERT_TRUE(SaveProfile(nullptr));
	ForgetEverything();
	ASSERT_TRUE(LoadProfile(nullptr));
	EXPECT_TRUE(saved == Snapshot());
	EXPECT_EQ(gMC.life, 235);
	EXPECT_EQ(gMC.max_life, 232);
	// The shown life follows the loaded 235 and is not cut to the maximum either.
	EXPECT_EQ(gMC.life_shown, 235);
}

// A folder or a named pipe where a save belongs is no save: it is refused
// before it is opened (a pipe would block the game until a writer came).
TEST_F(Profile, APathThatIsNotARegularFileIsNoSave)
{
	FillLiveState();
	struct Case
	{
		const char *what;
		bool fifo;
	};
	for (const Case &c : {Case{"folder", false}, Case{"named pipe", true}})
	{
		SCOPED_TRACE(c.what);
		// Removes the folder or pipe of the turn before; remove_all accepts a path that does not
		// exist.
		std::filesystem::remove_all(profile_path);
		// Stays -1 in the folder case, where there is nothing to close at the end.
		int writer = -1;
		if (c.fifo)
		{
			ASSERT_EQ(mkfifo(profile_path.c_str(), 0644), 0);
			// A writer that holds a whole valid save in the pipe: even then
			// the pipe is not taken for a save (and nothing here can block).
			writer = open(profile_path.c_str(), O_RDWR | O_NONBLOCK);
			ASSERT_GE(writer, 0);
			const Bytes golden = GoldenProfile();
			// Three copies, one for each call below that could read from the pipe: IsProfile and
			// the two loads.
			for (int copy = 0; copy < 3; ++copy)
				ASSERT_EQ(write(writer, golden.data(), golden.size()), static_cast<ssize_t>(golden.size()));
		}
		else
		{
			ASSERT_TRUE(std::filesystem::create_directory(profile_path));
		}

		EXPECT_FALSE(IsProfile());
		ForgetEverything();
		const LiveState before = Snapshot();
		// Tried under the default name and as an explicit path, since both ways must refuse it.
		EXPECT_FALSE(LoadProfile(nullptr));
		EXPECT_FALSE(LoadProfile(profile_path.c_str()));
		EXPECT_TRUE(before == Snapshot());
		EXPECT_TRUE(spy->transfers.empty());

		FillLiveState();
		EXPECT_FALSE(SaveProfile(nullptr));
		// A rename onto a pipe would succeed and replace it, so a failed save has to be seen
		// leaving the object in place.
		EXPECT_EQ(std::filesystem::is_fifo(profile_path), c.fifo);
		EXPECT_EQ(std::filesystem::is_directory(profile_path), !c.fifo);
		EXPECT_FALSE(std::filesystem::exists(profile_path + ".tmp"));
		if (writer >= 0)
			close(writer);
	}
}

// An unreadable save is moved to the first free name beside it; when none
// is free, it stays where it is and no save of the run replaces it.
TEST_F(Profile, AnUnreadableSaveIsKeptAside)
{
	// The two files differ in length and content, which shows which of them ended up under a name.
	const Bytes unreadable(100, 0x5A);
	const Bytes earlier(30, 0x33);
	struct Case
	{
		const char *what;
		int taken; // names already taken: .bad, .bad2, ...
		const char *kept_as;
	};
	// The names run .bad, .bad2 and so on up to .bad99. With 3 taken the next is .bad4, and with
	// 99 taken none is left.
	const Case cases[] = {{"first", 0, ".bad"}, {"after an earlier one", 1, ".bad2"}, {"after three", 3, ".bad4"}, {"no name free", 99, nullptr}};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Clears the files of the turn before, which would otherwise occupy names and shift the
		// expected one.
		std::filesystem::remove_all(folder);
		ASSERT_TRUE(std::filesystem::create_directory(folder));
		ASSERT_TRUE(WriteBytes(profile_path, unreadable));
		for (int n = 1; n <= c.taken; ++n)
			ASSERT_TRUE(WriteBytes(profile_path + ".bad" + (n == 1 ? std::string() : std::to_string(n)), earlier));

		std::string kept_as, why;
		const bool kept = KeepProfileAside(&kept_as, &why);
		EXPECT_EQ(kept, c.kept_as != nullptr) << why;
		FillLiveState();
		if (c.kept_as != nullptr)
		{
			EXPECT_EQ(kept_as, profile_path + c.kept_as);
			EXPECT_EQ(ReadBytes(kept_as), unreadable);
			EXPECT_FALSE(std::filesystem::exists(profile_path));
			if (c.taken > 0)
			{
				// The earlier file must not be overwritten by the newly kept one.
				EXPECT_EQ(ReadBytes(profile_path + ".bad"), earlier);
			}
			// Moving the old file away frees the default name, so saving works again.
			EXPECT_TRUE(SaveProfile(nullptr)) << GetProfileError();
		}
		else
		{
			EXPECT_NE(why.find(".bad99"), std::string::npos) << why;
			// The unreadable file still occupies the default name, and saving over it would
			// destroy the sole copy.
			EXPECT_FALSE(SaveProfile(nullptr));
			EXPECT_EQ(ReadBytes(profile_path), unreadable);
			EXPECT_NE(GetProfileError().find("kept"), std::string::npos) << GetProfileError();
			// Another name is not protected.
			EXPECT_TRUE(SaveProfile("Other.dat"));
		}
	}
}

TEST_F(Profile, ASaveThatCannotBeCompletedLeavesTheOldFileWhole)
{
	FillLiveState();
	ASSERT_TRUE(SaveProfile(nullptr));
	const Bytes old_file = ReadBytes(profile_path);

	// A directory where the save's temporary file goes makes the write fail.
	gCounter = 999;
	ASSERT_TRUE(std::filesystem::create_directory(profile_path + ".tmp"));
	EXPECT_FALSE(SaveProfile(nullptr));
	EXPECT_EQ(ReadBytes(profile_path), old_file);

	// With the obstacle gone the same call succeeds, so one failed save does not block later ones.
	std::filesystem::remove(profile_path + ".tmp");
	EXPECT_TRUE(SaveProfile(nullptr));
	const Bytes new_file = ReadBytes(profile_path);
	ASSERT_EQ(new_file.size(), 1540u);
	// The play time is at offset 52, low byte first: 999 is 0x3E7, stored as E7 03.
	EXPECT_EQ(new_file[52], 999 & 0xFF);
	EXPECT_EQ(new_file[53], 999 >> 8);
	EXPECT_FALSE(std::filesystem::exists(profile_path + ".tmp"));

	// Here the temporary file has no folder to go into.
	gModulePath = folder + "/no such folder";
	EXPECT_FALSE(SaveProfile(nullptr));
}

TEST_F(Profile, ANewGameStartsEmptyOnItsFixedStage)
{
	// Starts from a full game, so that each emptied field shows the work of InitializeGame.
	FillLiveState();
	gAllyShoot_wait = 50;

	ASSERT_TRUE(InitializeGame());

	ASSERT_EQ(spy->transfers.size(), 1u);
	// Stage 13 with event 200, the player at x 10 and y 8.
	EXPECT_EQ(spy->transfers[0], (std::array<int, 4>{13, 200, 10, 8}));
	EXPECT_EQ(CountHeldArms(), 0);
	EXPECT_EQ(CountHeldItems(), 0);
	for (int flag : kFlags)
		EXPECT_FALSE(GetNPCFlag(flag)) << flag;
	EXPECT_EQ(gCounter, 0);
	EXPECT_EQ(gSelectedArms, 0);
	EXPECT_EQ(gSelectedItem, 0);
	EXPECT_EQ(gMC.life, 3);
	EXPECT_EQ(gMC.max_life, 3);
	EXPECT_EQ(gMC.equip, 0u);
	EXPECT_EQ(gAllyShoot_wait, 0);
	EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(Profile, ANewGameWhoseStageFailsSaysSo)
{
	spy->transfer_succeeds = false;
	EXPECT_FALSE(InitializeGame());
	ASSERT_EQ(headless::MessageBoxes().size(), 1u);
	// The title reads "Error" and the text says that loading the stage failed.
	EXPECT_EQ(headless::MessageBoxes()[0].title, "エラー");
	EXPECT_EQ(headless::MessageBoxes()[0].text, "ステージの読み込みに失敗");
}

} // namespace
