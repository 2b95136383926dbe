// The GLFW 3 platform's key table: GLFW key codes to the game's 75-key index.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "backends/Platform.h"
#include "backends/glfw3/PlatformInternal.h"

namespace
{

// Two tests check the translation from both sides: one walks a table of expected pairs and also
// proves that table complete, the other feeds keys that must give -1. Both only call the lookup
// function, so no window or GLFW start-up is involved here.
struct KeyRow
{
	int key;
	int index;
};

// Rows follow the index, not GLFW's numbering: GLFW_KEY_0 is code 48 and GLFW_KEY_A is 65, yet A
// gets 0 and the digit 0 gets 26. The arrows run up, down, left, right, where GLFW numbers them
// right, left, down, up.
const KeyRow kMappedKeys[] = {
	{GLFW_KEY_A, 0}, {GLFW_KEY_B, 1}, {GLFW_KEY_C, 2}, {GLFW_KEY_D, 3}, {GLFW_KEY_E, 4},
	{GLFW_KEY_F, 5}, {GLFW_KEY_G, 6}, {GLFW_KEY_H, 7}, {GLFW_KEY_I, 8}, {GLFW_KEY_J, 9},
	{GLFW_KEY_K, 10}, {GLFW_KEY_L, 11}, {GLFW_KEY_M, 12}, {GLFW_KEY_N, 13}, {GLFW_KEY_O, 14},
	{GLFW_KEY_P, 15}, {GLFW_KEY_Q, 16}, {GLFW_KEY_R, 17}, {GLFW_KEY_S, 18}, {GLFW_KEY_T, 19},
	{GLFW_KEY_U, 20}, {GLFW_KEY_V, 21}, {GLFW_KEY_W, 22}, {GLFW_KEY_X, 23}, {GLFW_KEY_Y, 24},
	{GLFW_KEY_Z, 25},
	{GLFW_KEY_0, 26}, {GLFW_KEY_1, 27}, {GLFW_KEY_2, 28}, {GLFW_KEY_3, 29}, {GLFW_KEY_4, 30},
	{GLFW_KEY_5, 31}, {GLFW_KEY_6, 32}, {GLFW_KEY_7, 33}, {GLFW_KEY_8, 34}, {GLFW_KEY_9, 35},
	{GLFW_KEY_F1, 36}, {GLFW_KEY_F2, 37}, {GLFW_KEY_F3, 38}, {GLFW_KEY_F4, 39},
	{GLFW_KEY_F5, 40}, {GLFW_KEY_F6, 41}, {GLFW_KEY_F7, 42}, {GLFW_KEY_F8, 43},
	{GLFW_KEY_F9, 44}, {GLFW_KEY_F10, 45}, {GLFW_KEY_F11, 46}, {GLFW_KEY_F12, 47},
	{GLFW_KEY_UP, 48}, {GLFW_KEY_DOWN, 49}, {GLFW_KEY_LEFT, 50}, {GLFW_KEY_RIGHT, 51},
	{GLFW_KEY_ESCAPE, 52}, {GLFW_KEY_GRAVE_ACCENT, 53}, {GLFW_KEY_TAB, 54}, {GLFW_KEY_CAPS_LOCK, 55},
	{GLFW_KEY_LEFT_SHIFT, 56}, {GLFW_KEY_LEFT_CONTROL, 57}, {GLFW_KEY_LEFT_ALT, 58}, {GLFW_KEY_SPACE, 59},
	{GLFW_KEY_RIGHT_ALT, 60}, {GLFW_KEY_RIGHT_CONTROL, 61}, {GLFW_KEY_RIGHT_SHIFT, 62}, {GLFW_KEY_ENTER, 63},
	{GLFW_KEY_BACKSPACE, 64}, {GLFW_KEY_MINUS, 65}, {GLFW_KEY_EQUAL, 66}, {GLFW_KEY_LEFT_BRACKET, 67},
	{GLFW_KEY_RIGHT_BRACKET, 68}, {GLFW_KEY_BACKSLASH, 69}, {GLFW_KEY_SEMICOLON, 70}, {GLFW_KEY_APOSTROPHE, 71},
	{GLFW_KEY_COMMA, 72}, {GLFW_KEY_PERIOD, 73}, {GLFW_KEY_SLASH, 74}};

} // namespace

TEST(Glfw3KeyMapTest, EveryMappedKey)
{
	// Sized by the platform's constant, so raising it without adding a row leaves a count at 0 and
	// fails the test.
	std::vector<int> hits(BACKEND_KEYBOARD_KEYS, 0);

	for (const KeyRow &row : kMappedKeys)
	{
		SCOPED_TRACE("GLFW key " + std::to_string(row.key));
		EXPECT_EQ(Backend_GLFW3_KeyToIndex(row.key), row.index);
		// Counts the expected index, not the returned one, so a wrong result such as -1 cannot
		// write outside the vector.
		++hits[row.index];
	}

	// The table covers the whole index, each entry once.
	for (int index = 0; index < BACKEND_KEYBOARD_KEYS; ++index)
		EXPECT_EQ(hits[index], 1) << "index " << index;
}

// GLFW_KEY_UNKNOWN is itself -1 and GLFW_KEY_LAST + 1 is past the highest code, so the lookup must
// cope with input beyond both ends.
TEST(Glfw3KeyMapTest, UnmappedKeysAreIgnored)
{
	// Keypad keys, keys beyond the table's ranges and the unknown key.
	const int unmapped[] = {
		GLFW_KEY_UNKNOWN, GLFW_KEY_KP_0, GLFW_KEY_KP_9, GLFW_KEY_KP_ENTER, GLFW_KEY_KP_EQUAL,
		GLFW_KEY_KP_DECIMAL, GLFW_KEY_F13, GLFW_KEY_F25, GLFW_KEY_WORLD_1, GLFW_KEY_WORLD_2,
		GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER, GLFW_KEY_MENU, GLFW_KEY_INSERT, GLFW_KEY_DELETE,
		GLFW_KEY_HOME, GLFW_KEY_PAGE_UP, GLFW_KEY_NUM_LOCK, GLFW_KEY_PAUSE, GLFW_KEY_LAST + 1};

	for (int key : unmapped)
		EXPECT_EQ(Backend_GLFW3_KeyToIndex(key), -1) << "GLFW key " << key;
}
