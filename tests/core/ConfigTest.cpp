// The settings file and the key assignment derived from it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Config.h"
#include "CoreTestSupport.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"

namespace
{

using coretest::Bytes;

// The two text arrays are compared over their full length, so a single leftover 0x5A behind a
// terminator is enough to give false.
bool IsAllZero(const CONFIGDATA &config)
{
	CONFIGDATA zero;
	std::memset(&zero, 0, sizeof(zero));
	// Compare field by field: the padding of the record is not ours to test.
	return std::memcmp(config.magic, zero.magic, sizeof(zero.magic)) == 0
		&& std::memcmp(config.font_name, zero.font_name, sizeof(zero.font_name)) == 0
		&& config.move_mode == 0 && config.attack_mode == 0 && config.ok_mode == 0 && config.display_mode == 0
		&& !config.pad_enabled
		&& config.pad_buttons[0] == 0 && config.pad_buttons[1] == 0 && config.pad_buttons[2] == 0 && config.pad_buttons[3] == 0
		&& config.pad_buttons[4] == 0 && config.pad_buttons[5] == 0 && config.pad_buttons[6] == 0 && config.pad_buttons[7] == 0;
}

// Gives a test its own module folder and a record full of 0x5A, so a zero found after loading was
// written by the loader and did not merely happen to be there.
class SettingsFile : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		folder = coretest::MakeModuleFolder("core_settings");
		// A fatal failure in SetUp makes GoogleTest skip the test body, so Load never builds
		// "/Config.dat" from an empty folder name.
		ASSERT_FALSE(folder.empty());
		std::memset(&config, 0x5A, sizeof(config)); // garbage that loading must overwrite
	}

	// Replaces any earlier Config.dat, so a test may call it repeatedly. The record is not
	// refilled with 0x5A in between: a later call starts from what the earlier one left.
	bool Load(const Bytes &bytes)
	{
		EXPECT_TRUE(coretest::WriteFile(folder + "/Config.dat", bytes));
		return LoadConfigData(&config);
	}

	std::string folder;
	CONFIGDATA config;
};

TEST_F(SettingsFile, MissingFileGivesFalseAndAZeroRecord)
{
	// Load is not called, so the new folder holds no Config.dat.
	EXPECT_FALSE(LoadConfigData(&config));
	EXPECT_TRUE(IsAllZero(config));
}

TEST_F(SettingsFile, FullFileIsReadFieldByField)
{
	coretest::ConfigFile file;
	file.move_mode = 1;
	file.attack_mode = 1;
	file.ok_mode = 0;
	file.display_mode = -1;
	file.pad_enabled = 2; // any value other than 0 enables the pad
	// The negative last value tests the widening: -8 is stored as F8 FF FF FF, and without sign
	// extension it would come back as 4294967288.
	const int32_t buttons[8] = {1, 2, 3, 4, 5, 6, 7, -8};
	std::memcpy(file.pad_buttons, buttons, sizeof(buttons));
	Bytes bytes = coretest::ConfigBytes(file);
	// 32 bytes of magic, 64 of font name, five 4-byte settings and eight 4-byte buttons: 32 + 64 +
	// 20 + 32 = 148.
	ASSERT_EQ(bytes.size(), 148u);
	// ConfigFile has no font field, so the name is patched in right behind the magic. The seven
	// letters need no terminator of their own because ConfigBytes fills the field with zeros.
	std::memcpy(&bytes[32], "Courier", 7);

	ASSERT_TRUE(Load(bytes));
	EXPECT_STREQ(config.magic, "VASHTIMO20041206");
	EXPECT_STREQ(config.font_name, "Courier");
	EXPECT_EQ(config.move_mode, 1);
	EXPECT_EQ(config.attack_mode, 1);
	EXPECT_EQ(config.ok_mode, 0);
	EXPECT_EQ(config.display_mode, -1); // sign-extended
	EXPECT_TRUE(config.pad_enabled);
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(config.pad_buttons[i], buttons[i]) << i;
}

TEST_F(SettingsFile, OnlyTheFirstSeventeenMagicBytesCount)
{
	struct MagicCase
	{
		const char *what;
		// Counted from 0, while the descriptions count from 1: offset 16 is the 17th byte, the
		// zero that ends the 16 letters and digits of the magic.
		int offset;
		unsigned char value;
		bool accepted;
	};
	const MagicCase cases[] = {
		{"bytes 17 to 31 are not looked at", 20, 'Z', true},
		{"last magic byte is not looked at", 31, 0xFF, true},
		{"17th byte must be zero", 16, '7', false},
		{"first byte", 0, 'W', false},
		{"16th byte", 15, '7', false},
	};
	for (const MagicCase &c : cases)
	{
		coretest::ConfigFile file;
		// A value other than 0 serves both outcomes: an accepted file shows its 2, and a refused
		// one must not leave it, nor the 2 that an earlier accepted case put into the same record.
		file.display_mode = 2;
		file.pad_enabled = 1;
		Bytes bytes = coretest::ConfigBytes(file);
		bytes[c.offset] = c.value;
		EXPECT_EQ(Load(bytes), c.accepted) << c.what;
		if (c.accepted)
			EXPECT_EQ(config.display_mode, 2) << c.what;
		else
			EXPECT_TRUE(IsAllZero(config)) << c.what; // nothing of a refused file stays
	}
}

TEST_F(SettingsFile, ShortFileReadsMissingFieldsAsZero)
{
	coretest::ConfigFile file;
	file.move_mode = 1;
	// Four equal bytes, so the cut at 102 = 96 + 4 + 2 leaves 01 01 of this field. With the
	// missing upper half read as zero that makes 0x0101.
	file.attack_mode = 0x01010101;
	file.ok_mode = 1;
	file.display_mode = 2;
	file.pad_enabled = 1;
	for (int32_t &button : file.pad_buttons)
		button = 3;
	const Bytes full = coretest::ConfigBytes(file);

	// Cut after the move mode and two bytes of the attack mode.
	ASSERT_TRUE(Load(Bytes(full.begin(), full.begin() + 102)));
	EXPECT_EQ(config.move_mode, 1);
	EXPECT_EQ(config.attack_mode, 0x0101); // the missing high bytes are 0
	EXPECT_EQ(config.ok_mode, 0);
	EXPECT_EQ(config.display_mode, 0);
	EXPECT_FALSE(config.pad_enabled);
	for (long long button : config.pad_buttons)
		EXPECT_EQ(button, 0);

	// Cut inside the pad buttons.
	ASSERT_TRUE(Load(Bytes(full.begin(), full.begin() + 124)));
	// The buttons start at 96 + 5 * 4 = 116, so 124 bytes hold buttons 0 and 1 whole and nothing
	// of button 2.
	EXPECT_TRUE(config.pad_enabled);
	EXPECT_EQ(config.pad_buttons[1], 3);
	EXPECT_EQ(config.pad_buttons[2], 0);
}

TEST_F(SettingsFile, MagicAloneIsARightFileOfZeros)
{
	// The magic's 17 bytes that count, and nothing after them.
	const Bytes bytes(reinterpret_cast<const unsigned char *>("VASHTIMO20041206"), reinterpret_cast<const unsigned char *>("VASHTIMO20041206") + 17);
	EXPECT_TRUE(Load(bytes));
	EXPECT_EQ(config.display_mode, 0);
	EXPECT_FALSE(config.pad_enabled);

	// Cut inside the magic's first 16 bytes: not the magic.
	EXPECT_FALSE(Load(Bytes(bytes.begin(), bytes.begin() + 10)));
	// This writes a file of zero length, which is a different case from the missing file above.
	EXPECT_FALSE(Load(Bytes()));
}

TEST(DefaultSettings, PadOnAndItsButtons)
{
	CONFIGDATA config;
	// The garbage makes the zero modes below meaningful: DefaultConfigData has to write them
	// itself.
	std::memset(&config, 0x5A, sizeof(config));
	DefaultConfigData(&config);
	EXPECT_EQ(config.move_mode, 0);
	EXPECT_EQ(config.attack_mode, 0);
	EXPECT_EQ(config.ok_mode, 0);
	EXPECT_EQ(config.display_mode, 0);
	EXPECT_TRUE(config.pad_enabled);
	// These are action numbers, not keys. DefaultPadButtons below shows what AssignKeys makes of
	// them.
	const long long buttons[8] = {2, 1, 5, 6, 3, 4, 6, 3};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(config.pad_buttons[i], buttons[i]) << i;
}

// --- Key assignment -----------------------------------------------------------

class KeyAssignment : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		folder = coretest::MakeModuleFolder("core_keys");
		ASSERT_FALSE(folder.empty());
		// The masks are globals, so each test begins from the same known values whatever ran
		// before it in the process.
		coretest::ResetKeyMasks();
		// An all-zero record selects mode 0 everywhere and gives the pad buttons no action, so a
		// test sets just the fields it is about.
		std::memset(&config, 0, sizeof(config));
	}

	void TearDown() override
	{
		coretest::ResetKeyMasks();
	}

	std::string folder;
	CONFIGDATA config;
};

struct ButtonModes
{
	int attack_mode;
	int ok_mode;
	// The expected masks after AssignKeys.
	long long jump, shot, ok, cancel;
};

class AttackAndOkModes : public KeyAssignment, public testing::WithParamInterface<ButtonModes>
{
};

constexpr long long kSentinel = 0x4000000; // a bit no key sets

TEST_P(AttackAndOkModes, SetJumpShotOkAndCancel)
{
	const ButtonModes c = GetParam();
	config.attack_mode = c.attack_mode;
	config.ok_mode = c.ok_mode;
	// A mask that AssignKeys leaves alone still holds the sentinel afterwards, so it cannot be
	// mistaken for an assigned key.
	gKeyJump = gKeyShot = gKeyOk = gKeyCancel = kSentinel;
	AssignKeys(&config);
	EXPECT_EQ(gKeyJump, c.jump);
	EXPECT_EQ(gKeyShot, c.shot);
	EXPECT_EQ(gKeyOk, c.ok);
	EXPECT_EQ(gKeyCancel, c.cancel);
}

// With OK mode 0, OK takes the jump key and cancel the shoot key; mode 1 swaps them. Attack mode 1
// with OK mode 1 gives jump X and shoot Z, hence OK Z and cancel X.
INSTANTIATE_TEST_SUITE_P(Modes, AttackAndOkModes,
	testing::Values(
		ButtonModes{0, 0, KEYBIT_Z, KEYBIT_X, KEYBIT_Z, KEYBIT_X},
		ButtonModes{1, 0, KEYBIT_X, KEYBIT_Z, KEYBIT_X, KEYBIT_Z}, // X jumps and confirms
		ButtonModes{0, 1, KEYBIT_Z, KEYBIT_X, KEYBIT_X, KEYBIT_Z}, // Z jumps and cancels
		ButtonModes{1, 1, KEYBIT_X, KEYBIT_Z, KEYBIT_Z, KEYBIT_X},
		// Other values leave the masks as they were; OK follows what jump and shot hold.
		ButtonModes{2, 0, kSentinel, kSentinel, kSentinel, kSentinel},
		ButtonModes{-1, 1, kSentinel, kSentinel, kSentinel, kSentinel},
		ButtonModes{1, 2, KEYBIT_X, KEYBIT_Z, kSentinel, kSentinel},
		ButtonModes{0, -1, KEYBIT_Z, KEYBIT_X, kSentinel, kSentinel}),
	[](const testing::TestParamInfo<ButtonModes> &info) {
		// Test names must be unique and may not hold a minus sign, so modes -1 and 1 become
		// "attack_m1_ok_1".
		return "attack_" + coretest::NamePart(info.param.attack_mode) + "_ok_" + coretest::NamePart(info.param.ok_mode);
	});

struct MoveMode
{
	int mode;
	long long left, up, right, down;
};

class MoveModes : public KeyAssignment, public testing::WithParamInterface<MoveMode>
{
};

TEST_P(MoveModes, SetTheDirectionMasks)
{
	const MoveMode c = GetParam();
	config.move_mode = c.mode;
	gKeyLeft = gKeyUp = gKeyRight = gKeyDown = kSentinel;
	AssignKeys(&config);
	EXPECT_EQ(gKeyLeft, c.left);
	EXPECT_EQ(gKeyUp, c.up);
	EXPECT_EQ(gKeyRight, c.right);
	EXPECT_EQ(gKeyDown, c.down);
}

// The columns run left, up, right, down, so mode 1 has slash for right and period for down.
INSTANTIATE_TEST_SUITE_P(Modes, MoveModes,
	testing::Values(
		MoveMode{0, KEYBIT_ARROW_LEFT, KEYBIT_ARROW_UP, KEYBIT_ARROW_RIGHT, KEYBIT_ARROW_DOWN},
		// L or equals moves up.
		MoveMode{1, KEYBIT_COMMA, KEYBIT_L | KEYBIT_EQUALS, KEYBIT_SLASH, KEYBIT_PERIOD},
		MoveMode{2, kSentinel, kSentinel, kSentinel, kSentinel},
		MoveMode{-1, kSentinel, kSentinel, kSentinel, kSentinel}),
	[](const testing::TestParamInfo<MoveMode> &info) { return "mode_" + coretest::NamePart(info.param.mode); });

TEST_F(KeyAssignment, WeaponKeysAndTheReverseMarker)
{
	AssignKeys(&config);
	EXPECT_EQ(gKeyArms, KEYBIT_S);
	EXPECT_EQ(gKeyArmsRev, KEYBIT_A);

	// The marker counts by being there; its content is empty. Calling AssignKeys again in the same
	// test also shows that the folder is looked at on each call.
	ASSERT_TRUE(coretest::WriteFile(folder + "/s_reverse", Bytes()));
	AssignKeys(&config);
	EXPECT_EQ(gKeyArms, KEYBIT_A);
	EXPECT_EQ(gKeyArmsRev, KEYBIT_S);
}

TEST_F(KeyAssignment, InventoryAndMapKeysNeverChange)
{
	// Everything that moves other keys is switched on at once, so a dependence on one of them
	// would show.
	config.move_mode = 1;
	config.attack_mode = 1;
	config.ok_mode = 1;
	ASSERT_TRUE(coretest::WriteFile(folder + "/s_reverse", Bytes()));
	AssignKeys(&config);
	EXPECT_EQ(gKeyItem, KEYBIT_Q);
	EXPECT_EQ(gKeyMap, KEYBIT_W);
}

TEST_F(KeyAssignment, DefaultPadButtons)
{
	DefaultConfigData(&config);
	AssignKeys(&config);
	// With attack mode 0 the actions 1 to 6 are jump Z, shoot X, next weapon S, inventory Q, map W
	// and previous weapon A. The defaults 2, 1, 5, 6, 3, 4, 6, 3 therefore read X, Z, W, A, S, Q,
	// A, S.
	const int expected[8] = {KEYBIT_X, KEYBIT_Z, KEYBIT_W, KEYBIT_A, KEYBIT_S, KEYBIT_Q, KEYBIT_A, KEYBIT_S};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(gJoystickButtonTable[i], expected[i]) << "button " << i + 1;
}

TEST_F(KeyAssignment, PadSettingsOutsideOneToSixGiveNoAction)
{
	// 0 and 7 lie just outside the range, 1 and 6 are its ends. The good values stand between bad
	// ones, so a bad setting must not stop the buttons after it.
	const long long settings[8] = {0, 7, -1, 1, 6, 100, 2, 0};
	for (int i = 0; i < 8; ++i)
		config.pad_buttons[i] = settings[i];
	AssignKeys(&config);
	const int expected[8] = {0, 0, 0, KEYBIT_Z, KEYBIT_A, 0, KEYBIT_X, 0};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(gJoystickButtonTable[i], expected[i]) << "button " << i + 1;
}

TEST_F(KeyAssignment, PadButtonsFollowTheAttackModeAndTheReverseMarker)
{
	config.attack_mode = 1;
	// The buttons must get the masks that this same call assigns: action 1 gives X here, but Z in
	// attack mode 0.
	const long long settings[8] = {1, 2, 3, 6, 4, 5, 0, 0};
	for (int i = 0; i < 8; ++i)
		config.pad_buttons[i] = settings[i];
	ASSERT_TRUE(coretest::WriteFile(folder + "/s_reverse", Bytes()));
	AssignKeys(&config);
	// Jump is X and shoot Z; next weapon is A and previous weapon S.
	const int expected[8] = {KEYBIT_X, KEYBIT_Z, KEYBIT_A, KEYBIT_S, KEYBIT_Q, KEYBIT_W, 0, 0};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(gJoystickButtonTable[i], expected[i]) << "button " << i + 1;
}

} // namespace
