// Key edges, the keyboard-to-bit table, the game pad and the system task's
// wait while the window is inactive.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Config.h"
#include "CoreTestSupport.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"
#include "backends/Controller.h"
#include "backends/Platform.h"

namespace
{

class Input : public testing::Test
{
protected:
	void SetUp() override
	{
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_FALSE(coretest::MakeModuleFolder("core_input").empty());
		coretest::ResetKeyMasks();
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		bActive = true;

		// Rest values of the pad axes at 0.
		ASSERT_TRUE(ControllerBackend_Init());
		headless::SetPad({}, {0, 0});
		ResetJoystickStatus();
		headless::RemovePad();

		// Whatever an earlier test left: the system task's idea of the
		// keyboard (all up now), the bits the pad set, the previous key word.
		gbUseJoystick = true;
		ASSERT_TRUE(SystemTask());
		gbUseJoystick = false;
		gKey = 0;
		GetTrg();
		GetTrg();
	}

	void TearDown() override
	{
		gbUseJoystick = false;
		bActive = true;
		gKey = 0;
		gKeyTrg = 0;
		coretest::ResetKeyMasks();
	}

	// Keyboard state change, then one system task.
	void Key(int index, bool down)
	{
		headless::SetKey(index, down);
		ASSERT_TRUE(SystemTask());
	}

	// Pad with `count` buttons of which those in `down` are pressed.
	static void Pad(unsigned int count, std::vector<unsigned int> down, std::vector<short> axes = {0, 0})
	{
		std::vector<bool> buttons(count, false);
		for (unsigned int i : down)
			buttons[i] = true;
		headless::SetPad(buttons, axes);
	}

	void UsePadWithDefaultButtons()
	{
		CONFIGDATA config;
		DefaultConfigData(&config);
		AssignKeys(&config);
		gbUseJoystick = true;
	}
};

// The key that sets each bit; every other key of the 75 sets nothing.
const std::map<int, long long> kKeyBits = {
	{KEY_LEFT, 0x1}, {KEY_RIGHT, 0x2}, {KEY_UP, 0x4}, {KEY_DOWN, 0x8},
	{KEY_A + ('W' - 'A'), 0x10}, {KEY_A + ('X' - 'A'), 0x20}, {KEY_A + ('Z' - 'A'), 0x40},
	{KEY_A + ('S' - 'A'), 0x80}, {KEY_A, 0x100},
	{KEY_LEFT_SHIFT, 0x200}, {KEY_RIGHT_SHIFT, 0x200},
	{KEY_F1, 0x400}, {KEY_F2, 0x800}, {KEY_A + ('Q' - 'A'), 0x1000}, {KEY_ESCAPE, 0x8000},
	{KEY_COMMA, 0x10000}, {KEY_PERIOD, 0x20000}, {KEY_SLASH, 0x40000},
	{KEY_A + ('L' - 'A'), 0x80000}, {KEY_EQUALS, 0x100000}};

TEST_F(Input, EveryKeySetsItsBitOrNothing)
{
	for (int index = 0; index < BACKEND_KEYBOARD_KEYS; ++index)
	{
		const auto found = kKeyBits.find(index);
		const long long bit = found != kKeyBits.end() ? found->second : 0;

		Key(index, true);
		EXPECT_EQ(gKey, bit) << "key " << index;
		Key(index, false);
		EXPECT_EQ(gKey, 0) << "key " << index;
	}
	EXPECT_FALSE(gbUseJoystick); // F5 without a pad in use changes nothing
}

TEST_F(Input, HeldKeyShowsAsNewOnlyOnce)
{
	const int z = KEY_A + ('Z' - 'A');
	const int x = KEY_A + ('X' - 'A');

	Key(z, true);
	GetTrg();
	EXPECT_EQ(gKeyTrg, KEYBIT_Z);
	GetTrg();
	EXPECT_EQ(gKeyTrg, 0);

	Key(x, true);
	GetTrg();
	EXPECT_EQ(gKeyTrg, KEYBIT_X); // Z is still held, but not new
	EXPECT_EQ(gKey, KEYBIT_Z | KEYBIT_X);

	Key(z, false);
	GetTrg();
	EXPECT_EQ(gKeyTrg, 0);
	Key(z, true);
	GetTrg();
	EXPECT_EQ(gKeyTrg, KEYBIT_Z); // a new press after a release
}

TEST_F(Input, PressAndReleaseBetweenTwoFramesIsLost)
{
	const int z = KEY_A + ('Z' - 'A');
	GetTrg();
	Key(z, true);
	EXPECT_EQ(gKey, KEYBIT_Z); // the bit was set ...
	Key(z, false);
	EXPECT_EQ(gKey, 0); // ... and cleared again within the frame's wait
	GetTrg();
	EXPECT_EQ(gKeyTrg, 0);
}

TEST_F(Input, NewPressOfTheHighestKeyBit)
{
	Key(KEY_EQUALS, true);
	GetTrg();
	EXPECT_EQ(gKeyTrg, KEYBIT_EQUALS);
	GetTrg();
	EXPECT_EQ(gKeyTrg, 0);
}

TEST_F(Input, ReleasingEitherShiftClearsTheSharedBit)
{
	Key(KEY_LEFT_SHIFT, true);
	Key(KEY_RIGHT_SHIFT, true);
	EXPECT_EQ(gKey, KEYBIT_SHIFT);
	Key(KEY_LEFT_SHIFT, false);
	EXPECT_EQ(gKey, 0); // the right one is still held
	Key(KEY_RIGHT_SHIFT, false);
	EXPECT_EQ(gKey, 0);
	Key(KEY_RIGHT_SHIFT, true);
	EXPECT_EQ(gKey, KEYBIT_SHIFT);
}

TEST_F(Input, KeysHeldWhenNothingChangesStayHeld)
{
	Key(KEY_LEFT, true);
	for (int i = 0; i < 3; ++i)
		ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_ARROW_LEFT);
}

// --- The game pad ------------------------------------------------------------

TEST_F(Input, PadReplacesAllKeyboardKeysButEscapeF1AndF2)
{
	UsePadWithDefaultButtons();
	Pad(10, {});

	Key(KEY_A + ('Z' - 'A'), true);
	Key(KEY_LEFT, true);
	Key(KEY_A + ('Q' - 'A'), true);
	EXPECT_EQ(gKey, 0);

	Key(KEY_ESCAPE, true);
	Key(KEY_F1, true);
	Key(KEY_F2, true);
	EXPECT_EQ(gKey, KEYBIT_ESCAPE | KEYBIT_F1 | KEYBIT_F2);
}

TEST_F(Input, PadButtonsProduceTheirMasks)
{
	UsePadWithDefaultButtons();
	// Default actions: shoot, jump, minimap, previous weapon, next weapon,
	// inventory, previous weapon, next weapon.
	const long long expected[8] = {KEYBIT_X, KEYBIT_Z, KEYBIT_W, KEYBIT_A, KEYBIT_S, KEYBIT_Q, KEYBIT_A, KEYBIT_S};
	for (unsigned int button = 0; button < 8; ++button)
	{
		Pad(12, {button});
		ASSERT_TRUE(SystemTask());
		EXPECT_EQ(gKey, expected[button]) << "button " << button;
	}

	Pad(12, {0, 1});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_X | KEYBIT_Z);

	// Releasing a button clears its mask.
	Pad(12, {1});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_Z);
}

TEST_F(Input, PadButtonsFromTheNinthOnNeverMap)
{
	UsePadWithDefaultButtons();
	Pad(40, {8, 9, 10, 20, 31, 32, 39});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, 0);
}

TEST_F(Input, PadDirectionsUseTheMoveMasks)
{
	UsePadWithDefaultButtons();
	const struct
	{
		short x, y;
		long long bits;
	} cases[] = {
		{-20000, 0, KEYBIT_ARROW_LEFT}, {20000, 0, KEYBIT_ARROW_RIGHT},
		{0, -20000, KEYBIT_ARROW_UP}, {0, 20000, KEYBIT_ARROW_DOWN},
		{-20000, 20000, KEYBIT_ARROW_LEFT | KEYBIT_ARROW_DOWN}, {0, 0, 0}};
	for (const auto &c : cases)
	{
		Pad(8, {}, {c.x, c.y});
		ASSERT_TRUE(SystemTask());
		EXPECT_EQ(gKey, c.bits) << c.x << ", " << c.y;
	}

	// Move mode 1: the pad's left is the comma key's bit, up is L or equals.
	CONFIGDATA config;
	DefaultConfigData(&config);
	config.move_mode = 1;
	AssignKeys(&config);
	Pad(8, {}, {-20000, -20000});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_COMMA | KEYBIT_L | KEYBIT_EQUALS);
}

TEST_F(Input, F5TurnsThePadOffForGoodAndReleasesItsBits)
{
	UsePadWithDefaultButtons();
	Pad(8, {0}, {-20000, 0}); // shoot and left
	Key(KEY_ESCAPE, true);
	EXPECT_EQ(gKey, KEYBIT_X | KEYBIT_ARROW_LEFT | KEYBIT_ESCAPE);

	Key(KEY_F5, true);
	EXPECT_FALSE(gbUseJoystick);
	// What the pad held is released; the keyboard's Escape is still held.
	EXPECT_EQ(gKey, KEYBIT_ESCAPE);

	// The keyboard works again and the pad is ignored.
	Key(KEY_A + ('Z' - 'A'), true);
	EXPECT_EQ(gKey, KEYBIT_ESCAPE | KEYBIT_Z);
	Pad(8, {1, 2}, {20000, 20000});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_ESCAPE | KEYBIT_Z);

	// No key turns it back on, F5 included.
	Key(KEY_F5, false);
	Key(KEY_F5, true);
	EXPECT_FALSE(gbUseJoystick);
}

TEST_F(Input, UnpluggedPadReleasesItsBitsAndTheKeyboardTakesOver)
{
	UsePadWithDefaultButtons();
	Pad(8, {1}, {0, 20000}); // jump and down
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_Z | KEYBIT_ARROW_DOWN);

	headless::RemovePad();
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, 0);
	EXPECT_TRUE(gbUseJoystick); // still in use: it drives the keys again when it comes back

	Key(KEY_A + ('X' - 'A'), true);
	EXPECT_EQ(gKey, KEYBIT_X);

	Pad(8, {2});
	ASSERT_TRUE(SystemTask());
	EXPECT_EQ(gKey, KEYBIT_W);
}

TEST_F(Input, StatusReportsAtMostThirtyTwoButtons)
{
	std::vector<bool> buttons(40, false);
	buttons[0] = true;
	buttons[31] = true;
	for (size_t i = 32; i < 40; ++i)
		buttons[i] = true;
	headless::SetPad(buttons, {0, 0});

	DIRECTINPUTSTATUS status;
	ASSERT_TRUE(GetJoystickStatus(&status));
	for (size_t i = 0; i < 32; ++i)
		EXPECT_EQ(status.buttons[i], buttons[i]) << i;

	// Fewer buttons: the rest read as up.
	headless::SetPad({true, true, true}, {0, 0});
	ASSERT_TRUE(GetJoystickStatus(&status));
	for (size_t i = 0; i < 32; ++i)
		EXPECT_EQ(status.buttons[i], i < 3) << i;

	headless::RemovePad();
	EXPECT_FALSE(GetJoystickStatus(&status));
}

struct AxisCase
{
	short x, y;
	bool left, right, up, down;
};

TEST_F(Input, AxisThresholdsAroundTheRestValues)
{
	// Rest values 0.
	const AxisCase at_zero[] = {
		{-10000, -10000, false, false, false, false},
		{-10001, -10001, true, false, true, false},
		{10000, 10000, false, false, false, false},
		{10001, 10001, false, true, false, true},
		{-32768, 32767, true, false, false, true},
	};
	for (const AxisCase &c : at_zero)
	{
		headless::SetPad({}, {c.x, c.y});
		DIRECTINPUTSTATUS status;
		ASSERT_TRUE(GetJoystickStatus(&status));
		EXPECT_EQ(status.left, c.left) << c.x;
		EXPECT_EQ(status.right, c.right) << c.x;
		EXPECT_EQ(status.up, c.up) << c.y;
		EXPECT_EQ(status.down, c.down) << c.y;
	}

	// Rest values taken from the pad: (2000, -3000).
	headless::SetPad({}, {2000, -3000});
	ResetJoystickStatus();
	const AxisCase off_centre[] = {
		{-8000, -13000, false, false, false, false},
		{-8001, -13001, true, false, true, false},
		{12000, 7000, false, false, false, false},
		{12001, 7001, false, true, false, true},
		{0, 0, false, false, false, false},
	};
	for (const AxisCase &c : off_centre)
	{
		headless::SetPad({}, {c.x, c.y});
		DIRECTINPUTSTATUS status;
		ASSERT_TRUE(GetJoystickStatus(&status));
		EXPECT_EQ(status.left, c.left) << c.x;
		EXPECT_EQ(status.right, c.right) << c.x;
		EXPECT_EQ(status.up, c.up) << c.y;
		EXPECT_EQ(status.down, c.down) << c.y;
	}
}

TEST_F(Input, AxesThatThePadLacksReportNothing)
{
	DIRECTINPUTSTATUS status;
	headless::SetPad({false}, {-20000});
	ASSERT_TRUE(GetJoystickStatus(&status));
	EXPECT_TRUE(status.left);
	EXPECT_FALSE(status.up);
	EXPECT_FALSE(status.down);

	headless::SetPad({false}, {});
	ASSERT_TRUE(GetJoystickStatus(&status));
	EXPECT_FALSE(status.left || status.right || status.up || status.down);
}

TEST_F(Input, RestValuesStartFromZeroForMissingAxes)
{
	headless::SetPad({}, {2000, -3000});
	ResetJoystickStatus();
	// A pad with one axis: the second rest value goes back to 0.
	headless::SetPad({}, {500});
	ResetJoystickStatus();

	DIRECTINPUTSTATUS status;
	headless::SetPad({}, {-9499, -10001});
	ASSERT_TRUE(GetJoystickStatus(&status));
	EXPECT_FALSE(status.left);
	EXPECT_TRUE(status.up);

	// Without a pad the rest values stay as they are.
	headless::RemovePad();
	ResetJoystickStatus();
	headless::SetPad({}, {-9501, 0});
	ASSERT_TRUE(GetJoystickStatus(&status));
	EXPECT_TRUE(status.left);
}

// --- Focus and the system task's wait ------------------------------------------------

TEST_F(Input, FocusCallbacksMoveTheActiveStateOnce)
{
	WindowFocusCallback(false);
	EXPECT_FALSE(bActive);
	WindowFocusCallback(false);
	EXPECT_FALSE(bActive);
	WindowFocusCallback(true);
	EXPECT_TRUE(bActive);
	WindowFocusCallback(true);
	EXPECT_TRUE(bActive);

	InactiveWindow();
	EXPECT_FALSE(bActive);
	ActiveWindow();
	EXPECT_TRUE(bActive);
}

TEST_F(Input, InactiveWindowBlocksUntilFocusReturns)
{
	const unsigned long frame = headless::Frame();
	const unsigned long before = headless::Clock();
	headless::ScheduleFocus(frame, false);
	headless::ScheduleFocus(frame, false);
	headless::ScheduleFocus(frame + 3, true);

	ASSERT_TRUE(SystemTask());
	EXPECT_TRUE(bActive);
	EXPECT_EQ(headless::PendingEvents(), 0u);
	// The wait let three frames' time pass inside this one system task.
	EXPECT_EQ(headless::Clock() - before, 60u);
}

TEST_F(Input, KeysChangedWhileInactiveAreSeenWhenFocusReturns)
{
	const unsigned long frame = headless::Frame();
	headless::ScheduleFocus(frame, false);
	headless::ScheduleKey(frame + 2, KEY_A + ('Z' - 'A'), true);
	headless::ScheduleFocus(frame + 4, true);

	ASSERT_TRUE(SystemTask());
	EXPECT_TRUE(bActive);
	EXPECT_EQ(gKey, KEYBIT_Z);
}

TEST_F(Input, QuitWhileInactiveEndsTheWait)
{
	const unsigned long frame = headless::Frame();
	headless::ScheduleFocus(frame, false);
	headless::ScheduleQuit(frame + 5);
	EXPECT_FALSE(SystemTask());

	// With nothing left to wait for, the wait fails as a quit request would.
	bActive = false;
	EXPECT_FALSE(SystemTask());
}

TEST_F(Input, QuitRequestEndsTheSystemTask)
{
	headless::ScheduleQuit(headless::Frame());
	EXPECT_FALSE(SystemTask());
	headless::ScheduleQuit(headless::Frame());
	EXPECT_FALSE(Flip_SystemTask());
}

// The pad layer is opened by InitDirectInput and closed by its counterpart,
// which the game itself never calls.
TEST_F(Input, ThePadLayerOpensAndCloses)
{
	const headless::ControllerRecord before = headless::Controller();
	ASSERT_TRUE(InitDirectInput());
	EXPECT_EQ(headless::Controller().init_calls, before.init_calls + 1);
	EXPECT_TRUE(headless::Controller().initialised);

	ReleaseDirectInput();
	EXPECT_EQ(headless::Controller().deinit_calls, before.deinit_calls + 1);
	EXPECT_FALSE(headless::Controller().initialised);
}

TEST(ModulePath, FromTheProgramPath)
{
	const struct
	{
		const char *program;
		const char *module;
	} cases[] = {
		{"bin/game", "bin"},
		{"/opt/game/bin/game", "/opt/game/bin"},
		{"dir\\sub\\game.exe", "dir\\sub"},
		{"a/b\\game", "a/b"},
		{"a\\b/game", "a\\b"},
		{"./game", "."},
		// No separator (or only a leading one): the current directory, never the root.
		{"game", "."},
		{"/game", "."},
		{"", "."},
	};
	for (const auto &c : cases)
		EXPECT_EQ(ModulePathFromProgramPath(c.program), c.module) << c.program;
	EXPECT_EQ(ModulePathFromProgramPath(nullptr), ".");
}

} // namespace
