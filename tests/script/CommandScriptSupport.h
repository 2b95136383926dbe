// Helpers of the command tests: the interpreter on the headless renderer with
// a script of the test's own loaded from its data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scripttest
{

using Calls = std::vector<std::string>;

// The script as a scrambled ".tsc" file: every byte but the middle one
// carries the middle byte's value on top.
std::vector<unsigned char> ScrambledScript(const std::string &text);

// A module folder of its own, the drawing layer at magnification 1 and the
// script buffer made; flags, weapons, items, the player and the game flags
// (world runs, player control) start cleared.
class ScriptTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes `text` as "Command.tsc" into the data folder and loads it.
	void LoadScript(const std::string &text);
	// Where reading starts in event `event` of the loaded text: after the
	// line end of its label "#nnnn\r\n".
	int EventStart(int event) const;

	std::string folder;
	std::string script;
	bool started = false;
};

} // namespace scripttest
