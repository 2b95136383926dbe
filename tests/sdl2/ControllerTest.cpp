// SDL2 controller back end with SDL's virtual joysticks: pads
// are attached and detached, and the platform's event pump
// (Backend_SystemTask) hands the connection events to the back end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/Controller.h"
#include "backends/Platform.h"
#include "backends/sdl2/ControllerEvents.h"
#include "Sdl2TestSupport.h"

namespace
{

// A copy of one joystick query. When ok is false both lists stay empty, so a caller must check ok
// before it indexes them.
struct Status
{
	bool ok;
	std::vector<bool> buttons;
	std::vector<short> axes;
};

// The counts and pointers are read only after a successful query. The values are copied into
// vectors, so a status can still be compared after later queries.
Status GetStatus()
{
	bool *buttons = NULL;
	unsigned int button_count = 0;
	short *axes = NULL;
	unsigned int axis_count = 0;
	Status status;
	status.ok = ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count);
	if (status.ok)
	{
		status.buttons.assign(buttons, buttons + button_count);
		status.axes.assign(axes, axes + axis_count);
	}
	return status;
}

// Gives the indices of the set entries in ascending order, which is why the expected lists in the
// tests are sorted.
std::vector<int> Pressed(const Status &status)
{
	std::vector<int> pressed;
	for (size_t i = 0; i < status.buttons.size(); ++i)
		if (status.buttons[i])
			pressed.push_back((int)i);
	return pressed;
}

// Runs the controller back end on pads that exist only inside SDL. A test attaches a pad, calls
// Pump() so that the back end learns of it, moves its controls through the test's handle and reads
// the result with GetStatus(). The test and the back end open the same pad separately, so closing
// one handle does not close the other.
class ControllerTest : public ::testing::Test
{
protected:
	// The test's own handles on the virtual pads, used to move their controls.
	std::vector<SDL_Joystick *> handles;

	void SetUp() override
	{
		UseDummyDrivers();
		// No window exists here, but be sure SDL never drops pad input for lack of focus.
		SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
		ASSERT_TRUE(Backend_Init(NULL, NULL));
		ASSERT_TRUE(ControllerBackend_Init());
		// Handles whatever the start-up queued, so that a test begins with an empty queue.
		Pump();
	}

	void TearDown() override
	{
		// The test's handles must be closed while SDL's joystick system still runs, so this comes
		// before both shutdowns. It includes handles of pads that were detached during the test.
		for (SDL_Joystick *handle : handles)
			SDL_JoystickClose(handle);
		ControllerBackend_Deinit();
		Backend_Deinit();
	}

	// Attaches a virtual pad and opens the test's handle on it; its
	// joystick-added event waits in the queue until the next Pump().
	SDL_Joystick *Attach(int buttons, int axes, int hats, const char *name = "Virtual pad")
	{
		SDL_VirtualJoystickDesc desc;
		SDL_zero(desc);
		desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
		desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
		desc.nbuttons = (Uint16)buttons;
		desc.naxes = (Uint16)axes;
		desc.nhats = (Uint16)hats;
		desc.name = name;
		const int device_index = SDL_JoystickAttachVirtualEx(&desc);
		// EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
		// returns void.
		EXPECT_GE(device_index, 0) << SDL_GetError();
		SDL_Joystick *handle = SDL_JoystickOpen(device_index);
		EXPECT_NE(handle, nullptr) << SDL_GetError();
		handles.push_back(handle);
		return handle;
	}

	void Detach(SDL_Joystick *handle)
	{
		// SDL detaches by device index, and indices shift as pads come and go, so the index is
		// looked up from the instance ID, which stays with the pad. The handle remains in the list
		// for TearDown, and the removal event waits for the next Pump().
		const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
		for (int i = 0; i < SDL_NumJoysticks(); ++i)
			if (SDL_JoystickGetDeviceInstanceID(i) == id)
			{
				ASSERT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
				return;
			}
		ADD_FAILURE() << "pad not found";
	}

	static void Pump()
	{
		// The update lets SDL notice attached and detached pads and queue their events; the system
		// task then passes these to the back end. Without the first call there might be nothing to
		// handle yet.
		SDL_JoystickUpdate();
		ASSERT_TRUE(Backend_SystemTask(true));
	}

	static void SetAxis(SDL_Joystick *handle, int axis, Sint16 value)
	{
		// SDL stores the new value on the virtual device and applies it at the next joystick
		// update, so the update below makes it visible to the following GetStatus(). No Pump() is
		// needed for a control change.
		ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, axis, value), 0) << SDL_GetError();
		SDL_JoystickUpdate();
	}

	static void SetButton(SDL_Joystick *handle, int button, bool down)
	{
		ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, button, down ? SDL_PRESSED : SDL_RELEASED), 0) << SDL_GetError();
		SDL_JoystickUpdate();
	}

	static void SetHat(SDL_Joystick *handle, int hat, Uint8 value)
	{
		ASSERT_EQ(SDL_JoystickSetVirtualHat(handle, hat, value), 0) << SDL_GetError();
		SDL_JoystickUpdate();
	}
};

} // namespace

TEST_F(ControllerTest, NoPadNoStatus)
{
	EXPECT_FALSE(GetStatus().ok);
}

TEST_F(ControllerTest, ListLayoutIsButtonsThenTwoPerAxisThenFourPerHat)
{
	// Capturing starts before the pad is attached so that its connection and selection lines are
	// both caught.
	testing::internal::CaptureStdout();
	SDL_Joystick *pad = Attach(6, 2, 1, "Test pad");
	Pump();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("INFO: Joystick #0 connected - Test pad\n"), std::string::npos) << out;
	EXPECT_NE(out.find("INFO: Joystick #0 selected\n"), std::string::npos) << out;

	Status status = GetStatus();
	ASSERT_TRUE(status.ok);
	EXPECT_EQ(status.buttons.size(), 14u); // 6 + 2 x 2 + 4 x 1
	EXPECT_EQ(status.axes, (std::vector<short>{0, 0}));
	EXPECT_EQ(Pressed(status), std::vector<int>{});

	// One set of controls to apply and the list entries it must set. The -1 marks let a row leave
	// out the button or the axis, while the hat is set in every row.
	struct Row
	{
		const char *what;
		int button; // -1: none
		int axis;   // -1: none
		Sint16 axis_value;
		Uint8 hat;
		std::vector<int> pressed;
	};
	// With 6 buttons, axis a has entries 6 + 2a (negative) and 7 + 2a (positive), and the hat
	// starts at 6 + 2 x 2 = 10 in the order up, right, down, left. A diagonal sets two hat
	// entries, so the last row gives button 2, axis 0 negative at 6, right at 11 and down at 12.
	const Row rows[] = {
		{"button 0", 0, -1, 0, SDL_HAT_CENTERED, {0}},
		{"button 5", 5, -1, 0, SDL_HAT_CENTERED, {5}},
		{"axis 0 negative", -1, 0, -20000, SDL_HAT_CENTERED, {6}},
		{"axis 0 positive", -1, 0, 20000, SDL_HAT_CENTERED, {7}},
		{"axis 1 negative", -1, 1, -32768, SDL_HAT_CENTERED, {8}},
		{"axis 1 positive", -1, 1, 32767, SDL_HAT_CENTERED, {9}},
		{"hat up", -1, -1, 0, SDL_HAT_UP, {10}},
		{"hat right", -1, -1, 0, SDL_HAT_RIGHT, {11}},
		{"hat down", -1, -1, 0, SDL_HAT_DOWN, {12}},
		{"hat left", -1, -1, 0, SDL_HAT_LEFT, {13}},
		{"hat up-right", -1, -1, 0, SDL_HAT_RIGHTUP, {10, 11}},
		{"hat down-left", -1, -1, 0, SDL_HAT_LEFTDOWN, {12, 13}},
		{"button 2, axis 0 negative, hat down-right", 2, 0, -30000, SDL_HAT_RIGHTDOWN, {2, 6, 11, 12}},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(row.what);
		if (row.button >= 0)
			SetButton(pad, row.button, true);
		if (row.axis >= 0)
			SetAxis(pad, row.axis, row.axis_value);
		SetHat(pad, 0, row.hat);

		status = GetStatus();
		ASSERT_TRUE(status.ok);
		EXPECT_EQ(Pressed(status), row.pressed);
		if (row.axis >= 0)
		{
			EXPECT_EQ(status.axes[row.axis], row.axis_value);
		}

		// Everything goes back to neutral so that the next row starts clean, and the check below
		// confirms that no entry sticks.
		if (row.button >= 0)
			SetButton(pad, row.button, false);
		if (row.axis >= 0)
			SetAxis(pad, row.axis, 0);
		SetHat(pad, 0, SDL_HAT_CENTERED);
		EXPECT_EQ(Pressed(GetStatus()), std::vector<int>{});
	}
}

TEST_F(ControllerTest, EntryCountsForOtherPads)
{
	struct Row
	{
		int buttons, axes, hats;
		size_t entries;
	};
	// The total is buttons + 2 x axes + 4 x hats: 6 + 4 + 0 = 10, 10 + 8 + 8 = 26 and 32 + 12 + 4
	// = 48.
	const Row rows[] = {
		{6, 2, 0, 10},
		{10, 4, 2, 26},
		{32, 6, 1, 48},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(std::to_string(row.buttons) + " buttons, " + std::to_string(row.axes) + " axes, " + std::to_string(row.hats) + " hats");
		SDL_Joystick *pad = Attach(row.buttons, row.axes, row.hats);
		Pump();
		const Status status = GetStatus();
		ASSERT_TRUE(status.ok);
		EXPECT_EQ(status.buttons.size(), row.entries);
		EXPECT_EQ(status.axes.size(), (size_t)row.axes);

		// The last real button is the last entry before the axes.
		SetButton(pad, row.buttons - 1, true);
		EXPECT_EQ(Pressed(GetStatus()), std::vector<int>{row.buttons - 1});

		Detach(pad);
		// The removal must be handled before the next row, because a new pad is not taken while
		// another is in use.
		Pump();
		EXPECT_FALSE(GetStatus().ok);
	}
}

TEST_F(ControllerTest, AxisRestValueIsTheValueAtConnection)
{
	SDL_Joystick *pad = Attach(6, 2, 0);
	// This must come before Pump(), since the back end records the rest value when it opens the
	// pad there.
	SetAxis(pad, 0, 2000); // resting off-centre before the back end opens it
	Pump();

	struct Row
	{
		Sint16 value;
		bool negative, positive;
	};
	// Rest is 2000 and the margin is 10000, so the negative entry needs a value below -8000 and
	// the positive one a value above 12000. Both limits are tested on the boundary and one step
	// past it.
	const Row rows[] = {
		{2000, false, false},
		{-7999, false, false},
		{-8000, false, false}, // strict: below 2000 - 10000 only
		{-8001, true, false},
		{-32768, true, false},
		{12000, false, false},
		{12001, false, true},
		{32767, false, true},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(row.value);
		SetAxis(pad, 0, row.value);
		const Status status = GetStatus();
		ASSERT_TRUE(status.ok);
		EXPECT_EQ(status.buttons[6], row.negative);
		EXPECT_EQ(status.buttons[7], row.positive);
		// The axis list holds the raw value, not the distance from rest: at 2000 it reads 2000
		// although neither direction counts as pressed.
		EXPECT_EQ(status.axes[0], row.value);
	}
}

TEST_F(ControllerTest, PadsWithTooFewButtonsOrAxesAreNeverUsed)
{
	struct Row
	{
		int buttons, axes;
	};
	// The first two rows have fewer than 6 buttons and the last two fewer than 2 axes. More of one
	// does not make up for too few of the other: 12 buttons with no axis is still refused.
	const Row rows[] = {{4, 2}, {5, 4}, {6, 1}, {12, 0}};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(std::to_string(row.buttons) + " buttons, " + std::to_string(row.axes) + " axes");
		testing::internal::CaptureStdout();
		SDL_Joystick *pad = Attach(row.buttons, row.axes, 1, "Small pad");
		Pump();
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_NE(out.find("connected - Small pad\n"), std::string::npos) << out;
		EXPECT_EQ(out.find("selected"), std::string::npos) << out;

		// The press shows that the refused pad is not read even when it has something to report.
		SetButton(pad, 0, true);
		EXPECT_FALSE(GetStatus().ok);
		Detach(pad);
		Pump();
	}

	// A suitable pad plugged in afterwards is taken.
	Attach(6, 2, 0);
	Pump();
	EXPECT_TRUE(GetStatus().ok);
}

TEST_F(ControllerTest, UnplugEndsTheStatusAndReplugTakesNewRestValues)
{
	SDL_Joystick *pad = Attach(6, 2, 1);
	Pump();
	ASSERT_TRUE(GetStatus().ok);
	SetButton(pad, 1, true);
	EXPECT_EQ(Pressed(GetStatus()), std::vector<int>{1});

	// The disconnection line names the pad by its instance ID, not by its device index, so the ID
	// is needed for the text expected below.
	const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
	Detach(pad);
	// Gone from SDL already, before the removal event is handled.
	EXPECT_FALSE(GetStatus().ok);

	testing::internal::CaptureStdout();
	Pump();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("INFO: Joystick #" + std::to_string(id) + " disconnected\n"), std::string::npos) << out;
	EXPECT_FALSE(GetStatus().ok);
	// Asked twice, because the first failed query must not change what the next one returns.
	EXPECT_FALSE(GetStatus().ok);

	// The pad comes back resting at 5000: -5001 is now below its rest value
	// by more than 10000, which it was not for the old rest value 0.
	SDL_Joystick *again = Attach(6, 2, 1);
	SetAxis(again, 1, 5000);
	Pump();
	Status status = GetStatus();
	ASSERT_TRUE(status.ok);
	EXPECT_EQ(Pressed(status), std::vector<int>{});

	// The rest value is 5000, so the limit is 5000 - 10000 = -5000 and the comparison is strict:
	// -5001 presses entry 6 + 2 x 1 = 8, and -5000 releases it.
	SetAxis(again, 1, -5001);
	status = GetStatus();
	ASSERT_TRUE(status.ok);
	EXPECT_EQ(Pressed(status), std::vector<int>{8});
	SetAxis(again, 1, -5000);
	EXPECT_EQ(Pressed(GetStatus()), std::vector<int>{});
}

// The pad in use is fixed at connection. The two pads differ in button count, so the list length
// tells which one is being read: 6 + 4 = 10 for the first, where the second would give 8 + 4 = 12.
TEST_F(ControllerTest, ASecondPadIsOnlyLoggedAndNotTakenWhenTheFirstGoes)
{
	SDL_Joystick *first = Attach(6, 2, 0, "First");
	Pump();

	testing::internal::CaptureStdout();
	SDL_Joystick *second = Attach(8, 2, 0, "Second");
	Pump();
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("connected - Second\n"), std::string::npos) << out;
	EXPECT_EQ(out.find("selected"), std::string::npos) << out;

	// Still the first pad: 6 + 4 entries.
	SetButton(second, 7, true);
	Status status = GetStatus();
	ASSERT_TRUE(status.ok);
	EXPECT_EQ(status.buttons.size(), 10u);
	EXPECT_EQ(Pressed(status), std::vector<int>{});

	// Removing the second pad leaves the first in use.
	Detach(second);
	Pump();
	SetButton(first, 3, true);
	EXPECT_EQ(Pressed(GetStatus()), std::vector<int>{3});

	// After the first goes, a pad still plugged in is not taken until it is connected again.
	SDL_Joystick *third = Attach(7, 2, 0, "Third");
	Pump();
	Detach(first);
	Pump();
	// The third pad was connected while the first was in use, so its press has no effect and there
	// is no status at all.
	SetButton(third, 0, true);
	EXPECT_FALSE(GetStatus().ok);
}

TEST_F(ControllerTest, DeinitClosesThePad)
{
	Attach(6, 2, 0);
	Pump();
	ASSERT_TRUE(GetStatus().ok);
	// SDL counts how often a pad is opened. Closing the test's handles first leaves the back end's
	// own as the remaining one, so its shutdown is what really closes the pad.
	for (SDL_Joystick *handle : handles)
		SDL_JoystickClose(handle);
	// Keeps TearDown from closing the same handles a second time.
	handles.clear();
	ControllerBackend_Deinit();
	EXPECT_FALSE(GetStatus().ok);
	ASSERT_TRUE(ControllerBackend_Init()); // for TearDown
}

// Calls the two event handlers directly with numbers that match no pad. A failed name lookup must
// not stop the connection line, which falls back to "Name unknown"; the failed open is then
// reported as an error and leaves no pad in use.
TEST(ControllerWithoutInitTest, ConnectionEventsForUnknownPadsAreHarmless)
{
	UseDummyDrivers();
	ASSERT_TRUE(Backend_Init(NULL, NULL));
	ASSERT_TRUE(ControllerBackend_Init());

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	ControllerBackend_JoystickConnect(7);     // no such device
	ControllerBackend_JoystickDisconnect(42); // no pad open
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_NE(err.find("ERROR: Couldn't get joystick name: "), std::string::npos) << err;
	EXPECT_NE(out.find("INFO: Joystick #7 connected - Name unknown\n"), std::string::npos) << out;
	EXPECT_NE(err.find("ERROR: Couldn't open joystick for use: "), std::string::npos) << err;
	// Left unset on purpose of the call: they are outputs, and nothing reads them because the
	// query must return false.
	bool *buttons;
	unsigned int button_count;
	short *axes;
	unsigned int axis_count;
	EXPECT_FALSE(ControllerBackend_GetJoystickStatus(&buttons, &button_count, &axes, &axis_count));

	ControllerBackend_Deinit();
	Backend_Deinit();
}
