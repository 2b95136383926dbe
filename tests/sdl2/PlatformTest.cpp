// SDL2 platform back end under SDL's dummy video driver: events
// are pushed into SDL's queue and taken by Backend_SystemTask.

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/Platform.h"
#include "backends/sdl2/PlatformInternal.h"
#include "Sdl2TestSupport.h"

namespace
{

// The back end takes plain function pointers with no user data, so the callbacks record into these
// globals. SetUp empties them for each test of the fixture.
std::vector<bool> focus_calls;
std::vector<std::string> dropped_paths;

void OnFocus(bool focused)
{
	focus_calls.push_back(focused);
}

void OnDrop(const char *path)
{
	// Stores a copy of the text, which outlives the string held by the event.
	dropped_paths.push_back(path);
}

// Queues a key event as if SDL had produced it. Pushing does not change SDL's own keyboard state,
// so a key shows as held only if the back end handled the event. The scancode is unknown by
// default, which leaves the key code as the only thing to go by.
void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = type;
	event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
	event.key.repeat = repeat;
	event.key.keysym.sym = key;
	event.key.keysym.scancode = scancode;
	// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
	// number on failure.
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The window ID stays 0 because these tests create no window.
void PushWindowEvent(Uint8 window_event, Sint32 data1 = 0, Sint32 data2 = 0)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_WINDOWEVENT;
	event.window.event = window_event;
	event.window.data1 = data1;
	event.window.data2 = data2;
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit()
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_QUIT;
	ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

std::vector<bool> KeyboardState()
{
	bool state[BACKEND_KEYBOARD_KEYS];
	memset(state, 0xAA, sizeof(state)); // anything but a copy would show
	Backend_GetKeyboardState(state);
	return std::vector<bool>(state, state + BACKEND_KEYBOARD_KEYS);
}

// Lists the indices of the held keys in ascending order, whatever order they were pressed in.
// Comparing the whole list also catches an entry that was set by mistake.
std::vector<int> HeldKeys()
{
	std::vector<int> held;
	const std::vector<bool> state = KeyboardState();
	for (int i = 0; i < BACKEND_KEYBOARD_KEYS; ++i)
		if (state[i])
			held.push_back(i);
	return held;
}

// Starts the platform back end with recording callbacks and no window. A test pushes events, lets
// Backend_SystemTask take them, and then looks at the keyboard state or at the recorded calls.
class PlatformTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		UseDummyDrivers();
		focus_calls.clear();
		dropped_paths.clear();
		ASSERT_TRUE(Backend_Init(OnDrop, OnFocus));
		// Initialising SDL can queue events of its own. They are dropped here, after the init that
		// creates the queue, so that a test sees only what it pushes; a leftover would also end
		// the wait in the inactive test early.
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}

	void TearDown() override
	{
		Backend_Deinit();
	}
};

// The game's 75-key index, written out by hand.
struct KeyRow
{
	SDL_Keycode key;
	int index;
};

// Builds the expected index of every key: letters at 0-25, digits at 26-35, F1 to F12 at 36-47 and
// the 27 remaining keys at 48-74. That makes 26 + 10 + 12 + 27 = 75 rows. Letters and digits can
// be counted up because SDL's key codes for them are their ASCII values.
std::vector<KeyRow> ExpectedKeyTable()
{
	std::vector<KeyRow> rows;
	for (int i = 0; i < 26; ++i)
		rows.push_back({(SDL_Keycode)('a' + i), i});
	for (int i = 0; i < 10; ++i)
		rows.push_back({(SDL_Keycode)('0' + i), 26 + i});
	const SDL_Keycode function_keys[12] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
	for (int i = 0; i < 12; ++i)
		rows.push_back({function_keys[i], 36 + i});
	const KeyRow others[] = {
		{SDLK_UP, 48}, {SDLK_DOWN, 49}, {SDLK_LEFT, 50}, {SDLK_RIGHT, 51}, {SDLK_ESCAPE, 52},
		{SDLK_BACKQUOTE, 53}, {SDLK_TAB, 54}, {SDLK_CAPSLOCK, 55}, {SDLK_LSHIFT, 56}, {SDLK_LCTRL, 57},
		{SDLK_LALT, 58}, {SDLK_SPACE, 59}, {SDLK_RALT, 60}, {SDLK_RCTRL, 61}, {SDLK_RSHIFT, 62},
		{SDLK_RETURN, 63}, {SDLK_BACKSPACE, 64}, {SDLK_MINUS, 65}, {SDLK_EQUALS, 66}, {SDLK_LEFTBRACKET, 67},
		{SDLK_RIGHTBRACKET, 68}, {SDLK_BACKSLASH, 69}, {SDLK_SEMICOLON, 70}, {SDLK_QUOTE, 71}, {SDLK_COMMA, 72},
		{SDLK_PERIOD, 73}, {SDLK_SLASH, 74}};
	for (const KeyRow &row : others)
		rows.push_back(row);
	return rows;
}

} // namespace

TEST_F(PlatformTest, EveryMappedKeySetsExactlyItsIndexAndReleasesIt)
{
	const std::vector<KeyRow> table = ExpectedKeyTable();
	// Without this a key missing from the table would go untested unnoticed.
	ASSERT_EQ(table.size(), (size_t)BACKEND_KEYBOARD_KEYS);

	for (const KeyRow &row : table)
	{
		SCOPED_TRACE("key " + std::string(SDL_GetKeyName(row.key)) + " -> index " + std::to_string(row.index));

		// Press and release are pumped separately; in one pump the release would cancel the press
		// before it could be seen.
		PushKey(SDL_KEYDOWN, row.key);
		ASSERT_TRUE(Backend_SystemTask(true));
		EXPECT_EQ(HeldKeys(), std::vector<int>{row.index});

		PushKey(SDL_KEYUP, row.key);
		ASSERT_TRUE(Backend_SystemTask(true));
		EXPECT_EQ(HeldKeys(), std::vector<int>{});
	}
}

TEST_F(PlatformTest, EdgeKeysOfTheIndex)
{
	// These are mainly the first and last keys of each run, where a wrong offset shows: '9' is 26
	// + 9 = 35 and F12 is 36 + 11 = 47.
	const KeyRow edges[] = {
		{SDLK_a, 0}, {SDLK_z, 25}, {SDLK_0, 26}, {SDLK_9, 35}, {SDLK_F1, 36}, {SDLK_F5, 40}, {SDLK_F12, 47},
		{SDLK_LSHIFT, 56}, {SDLK_RSHIFT, 62}, {SDLK_EQUALS, 66}, {SDLK_SLASH, 74}};
	for (const KeyRow &row : edges)
	{
		SCOPED_TRACE(SDL_GetKeyName(row.key));
		PushKey(SDL_KEYDOWN, row.key);
		ASSERT_TRUE(Backend_SystemTask(true));
		EXPECT_EQ(HeldKeys(), std::vector<int>{row.index});
		PushKey(SDL_KEYUP, row.key);
		ASSERT_TRUE(Backend_SystemTask(true));
	}
}

TEST_F(PlatformTest, UnmappedKeysAreIgnored)
{
	// Includes keypad and shifted characters that resemble mapped keys, capital 'A', whose code
	// differs from that of the A key, and a letter outside ASCII.
	const SDL_Keycode unmapped[] = {
		SDLK_UNKNOWN, SDLK_F13, SDLK_F24, SDLK_KP_1, SDLK_KP_ENTER, SDLK_KP_EQUALS, SDLK_INSERT, SDLK_DELETE,
		SDLK_HOME, SDLK_PAGEUP, SDLK_LGUI, SDLK_RGUI, SDLK_MENU, SDLK_NUMLOCKCLEAR, SDLK_PRINTSCREEN,
		SDLK_EXCLAIM, SDLK_AMPERSAND, SDLK_LESS, SDLK_AT, SDLK_CARET, (SDL_Keycode)'A', (SDL_Keycode)0xE9 /* e acute */
	};
	// No key is released, so one that was wrongly mapped would still be held at the check below.
	for (SDL_Keycode key : unmapped)
		PushKey(SDL_KEYDOWN, key);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{});
}

TEST_F(PlatformTest, KeysFollowTheLayoutKeyCodeNotThePosition)
{
	// A layout where the key in Q's position types A.
	PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_Q);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{0});

	// And the key in A's position types Q.
	PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_Q);
	PushKey(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_A);
	ASSERT_TRUE(Backend_SystemTask(true));
	// Q is the 17th letter, so its index is 16. Index 0 is gone because the release is matched by
	// key code too.
	EXPECT_EQ(HeldKeys(), std::vector<int>{16});
}

TEST_F(PlatformTest, AutoRepeatKeepsTheKeyDown)
{
	PushKey(SDL_KEYDOWN, SDLK_z);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{25});

	for (int i = 0; i < 3; ++i)
	{
		// The last argument marks the event as an auto-repeat. It must leave the key held, not
		// toggle or release it.
		PushKey(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, 1);
		ASSERT_TRUE(Backend_SystemTask(true));
		EXPECT_EQ(HeldKeys(), std::vector<int>{25});
	}

	PushKey(SDL_KEYUP, SDLK_z);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{});
}

TEST_F(PlatformTest, BothShiftKeysAreSeparateEntries)
{
	PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
	PushKey(SDL_KEYDOWN, SDLK_RSHIFT);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), (std::vector<int>{56, 62}));

	PushKey(SDL_KEYUP, SDLK_LSHIFT);
	// Releasing the left key must not clear the right one, so the two cannot share an entry.
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{62});
}

// Events are applied in queue order and the state shows the end result: X goes down and up within
// the same pump and leaves no trace, while Left (50) and Escape (52) stay held.
TEST_F(PlatformTest, SeveralKeysInOnePumpAreAllApplied)
{
	PushKey(SDL_KEYDOWN, SDLK_LEFT);
	PushKey(SDL_KEYDOWN, SDLK_x);
	PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
	PushKey(SDL_KEYUP, SDLK_x);
	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), (std::vector<int>{50, 52}));
}

// A quit request ends the pump at once. A caller that goes on after the false result loses
// nothing, since the rest of the queue is still there.
TEST_F(PlatformTest, QuitReturnsFalseAndLeavesLaterEventsQueued)
{
	PushQuit();
	PushKey(SDL_KEYDOWN, SDLK_z);

	EXPECT_FALSE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{});

	// The key event behind the quit request is taken by the next call.
	EXPECT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(HeldKeys(), std::vector<int>{25});
}

TEST_F(PlatformTest, ActiveWithoutEventsReturnsTrueAtOnce)
{
	// When active the task only polls. If it waited with an empty queue, this test would hang.
	EXPECT_TRUE(Backend_SystemTask(true));
}

TEST_F(PlatformTest, InactiveWaitsUntilAnEventArrives)
{
	// Taken before the thread starts, so the measured time includes the whole 100 ms sleep.
	const auto start = std::chrono::steady_clock::now();
	std::thread pusher([] {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		PushQuit();
	});

	// Closing the window while it is inactive ends the wait with a quit.
	const bool result = Backend_SystemTask(false);
	// Joined before the checks, since destroying a thread that is still joinable ends the program.
	pusher.join();

	EXPECT_FALSE(result);
	// The limit is 90 rather than 100 to allow for small timer differences; a task that did not
	// wait would return far sooner.
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
}

TEST_F(PlatformTest, InactiveWithAFocusEventQueuedHandlesItAndReturnsTrue)
{
	// Queued before the call, so the inactive wait finds an event and returns without blocking.
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	EXPECT_TRUE(Backend_SystemTask(false));
	EXPECT_EQ(focus_calls, std::vector<bool>{true});
}

TEST_F(PlatformTest, FocusEventsCallTheFocusCallbackInOrder)
{
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	PushWindowEvent(SDL_WINDOWEVENT_SHOWN); // ignored
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
	ASSERT_TRUE(Backend_SystemTask(true));

	// Both losses of focus are reported, each in its place, so the callback runs once per event
	// and not once per pump.
	EXPECT_EQ(focus_calls, (std::vector<bool>{false, true, false}));
	EXPECT_TRUE(dropped_paths.empty());
}

TEST_F(PlatformTest, DroppedFileCallsTheDropCallbackWithItsPath)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_DROPFILE;
	// SDL's rule is that the receiver frees the string of a drop event with SDL_free, so it must
	// come from SDL's allocator and not be a literal. The space in the path checks that it arrives
	// whole.
	event.drop.file = SDL_strdup("/tmp/some folder/Profile.dat"); // the back end frees it
	ASSERT_EQ(SDL_PushEvent(&event), 1);

	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_EQ(dropped_paths, std::vector<std::string>{"/tmp/some folder/Profile.dat"});
	EXPECT_TRUE(focus_calls.empty());
}

TEST_F(PlatformTest, DropBeginCompleteAndTextAreIgnored)
{
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_DROPBEGIN;
	ASSERT_EQ(SDL_PushEvent(&event), 1);
	event.type = SDL_DROPTEXT;
	event.drop.file = SDL_strdup("some text"); // freed by the back end (the sanitizer build checks)
	ASSERT_EQ(SDL_PushEvent(&event), 1);
	event.type = SDL_DROPCOMPLETE;
	// SDL_PushEvent copies the event, so one variable serves all three. The pointer is cleared
	// because the text event already owns that string, and a second event with it could free it
	// twice.
	event.drop.file = NULL;
	ASSERT_EQ(SDL_PushEvent(&event), 1);

	ASSERT_TRUE(Backend_SystemTask(true));
	EXPECT_TRUE(dropped_paths.empty());
}

// Stands outside the fixture because the fixture always registers callbacks. The dropped path is
// still allocated, so the event has to be handled even though there is nobody to tell.
TEST(PlatformWithoutCallbacksTest, FocusAndDropEventsWithNullCallbacksDoNothing)
{
	UseDummyDrivers();
	ASSERT_TRUE(Backend_Init(NULL, NULL));

	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	SDL_Event event;
	SDL_zero(event);
	event.type = SDL_DROPFILE;
	event.drop.file = SDL_strdup("/tmp/x");
	ASSERT_EQ(SDL_PushEvent(&event), 1);
	EXPECT_TRUE(Backend_SystemTask(true));

	Backend_Deinit();
}

TEST(PlatformInitTest, LogsTheVideoDriversAndTheSelectedOne)
{
	UseDummyDrivers();
	testing::internal::CaptureStdout();
	const bool result = Backend_Init(NULL, NULL);
	const std::string out = testing::internal::GetCapturedStdout();
	// Shut down before the checks, because a fatal one would leave the test and skip it.
	Backend_Deinit();

	ASSERT_TRUE(result);
	// rfind with position 0 can only match at the very start, so this means "begins with". The
	// leading newline in the next check makes sure that "dummy" has a line to itself.
	EXPECT_EQ(out.rfind("INFO: Available SDL video drivers:\n", 0), 0u) << out;
	EXPECT_NE(out.find("\nINFO: dummy\n"), std::string::npos) << out;
	EXPECT_NE(out.find("INFO: Selected SDL video driver: dummy\n"), std::string::npos) << out;
}

TEST(PlatformInitTest, AnUnknownVideoDriverFailsWithAMessageBoxLine)
{
	UseDummyDrivers();
	// Asks for a driver that SDL does not have, so that the video subsystem fails to start. The
	// setting belongs to the whole process and is put back before the checks, so that later tests
	// can initialise again.
	setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
	testing::internal::CaptureStdout();
	const bool result = Backend_Init(NULL, NULL);
	const std::string out = testing::internal::GetCapturedStdout();
	setenv("SDL_VIDEODRIVER", "dummy", 1);

	EXPECT_FALSE(result);
	EXPECT_EQ(out.rfind("INFO: ShowMessageBox - 'Fatal error' - 'Could not initialise SDL video subsystem: ", 0), 0u) << out;
}

// The text is logged before anything is shown, so it reaches standard output even when the box
// itself fails. That failure goes to standard error.
TEST_F(PlatformTest, MessageBoxWritesTheInfoLineAndDoesNotBlock)
{
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	Backend_ShowMessageBox("Error", "Couldn't read general purpose files");
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	// The format ends in "\n" and the newline is appended, so a blank line follows.
	EXPECT_EQ(out, "INFO: ShowMessageBox - 'Error' - 'Couldn't read general purpose files'\n\n");
	// Without a display SDL cannot show the box and says so.
	EXPECT_EQ(err.rfind("ERROR: Was also unable to display a message box containing the error: ", 0), 0u) << err;
	EXPECT_EQ(err.back(), '\n');
}

// Both functions format like printf and add the newline themselves; the error goes to standard
// error and the information line to standard output.
TEST(PlatformLogTest, PrintErrorAndPrintInfoUseTheirPrefixesAndStreams)
{
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	Backend_PrintError("Couldn't open joystick for use: %s", "broken");
	Backend_PrintInfo("Joystick #%d selected", 3);
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();

	EXPECT_EQ(err, "ERROR: Couldn't open joystick for use: broken\n");
	EXPECT_EQ(out, "INFO: Joystick #3 selected\n");
}

// The module path is the base path without its trailing slash, and the data path adds "/data" to
// that. For the root "/" the module path becomes empty and the data path "/data". A null or empty
// base fails.
TEST(PlatformPathsTest, BasePathRule)
{
	struct Row
	{
		const char *base;
		bool ok;
		const char *module;
		const char *data;
	};
	const Row rows[] = {
		{"/opt/game/", true, "/opt/game", "/opt/game/data"},
		{"/home/user/My Game/bin/", true, "/home/user/My Game/bin", "/home/user/My Game/bin/data"},
		{"/", true, "", "/data"},
		{"", false, "unchanged", "unchanged"},
		{NULL, false, "unchanged", "unchanged"},
	};
	for (const Row &row : rows)
	{
		SCOPED_TRACE(row.base != NULL ? row.base : "(null)");
		// A marker value, so that the failing rows can prove that the outputs were not touched.
		std::string module_path = "unchanged", data_path = "unchanged";
		EXPECT_EQ(Backend_SDL2_PathsFromBasePath(row.base, &module_path, &data_path), row.ok);
		EXPECT_EQ(module_path, row.module);
		EXPECT_EQ(data_path, row.data);
	}
}

TEST_F(PlatformTest, GetPathsGivesTheProgramsDirectory)
{
	char executable[PATH_MAX + 1];
	// readlink does not add a terminating NUL. The buffer is one byte longer than the limit passed
	// here, so the terminator fits even at full length.
	const ssize_t length = readlink("/proc/self/exe", executable, PATH_MAX);
	ASSERT_GT(length, 0);
	executable[length] = '\0';
	std::string directory = executable;
	// Cuts from the last slash on, so the directory has no trailing slash, as the module path must
	// not have one.
	directory.erase(directory.rfind('/'));

	std::string module_path, data_path;
	ASSERT_TRUE(Backend_GetPaths(&module_path, &data_path));
	EXPECT_EQ(module_path, directory);
	EXPECT_EQ(data_path, directory + "/data");
}

TEST_F(PlatformTest, TicksCountMillisecondsAndDelaySleeps)
{
	const unsigned long before = Backend_GetTicks();
	Backend_Delay(30);
	const unsigned long after = Backend_GetTicks();
	// The lower limit is exact, because a delay may run long but not short. The upper one is wide
	// enough for a busy machine and still catches ticks in a finer unit than milliseconds.
	EXPECT_GE(after, before + 30);
	EXPECT_LT(after, before + 5000);
}

TEST_F(PlatformTest, IconCursorAndHiddenMouseWithoutAWindowDoNotCrash)
{
	// 2 x 2 RGB icon and RGBA cursor. The cursor buffer is freed right after
	// the call, as the game does; the back end keeps its own copy.
	const unsigned char icon[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
	Backend_SetWindowIcon(icon, 2, 2);

	unsigned char *cursor = new unsigned char[2 * 2 * 4];
	memset(cursor, 0x80, 2 * 2 * 4);
	Backend_SetCursor(cursor, 2, 2);
	delete[] cursor;

	// Allocated and filled anew, since the first buffer is already gone; the back end has to
	// replace its stored cursor from this one.
	cursor = new unsigned char[2 * 2 * 4];
	memset(cursor, 0x40, 2 * 2 * 4);
	Backend_SetCursor(cursor, 2, 2); // a second cursor replaces the first
	delete[] cursor;

	Backend_HideMouse();
	Backend_EnableDragAndDrop();
	Backend_PostWindowCreation();
	// The event pump must still work after all these calls have run without a window.
	EXPECT_TRUE(Backend_SystemTask(true));
}
