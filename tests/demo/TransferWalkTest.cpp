// Every place the demo's scripts can send the player: the built scripts are
// read back, each stage transfer found (the teleporter's destinations are
// events of the same script, named by its learn commands), and in the
// running game each destination loads its stage, has its arrival event and
// sets the player down inside the map, clear of solid or harmful tiles. The
// two stages the engine starts by itself (the opening demo and the new game)
// are walked too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "EventScript.h"
#include "Headless.h"
#include "Map.h"
#include "Stage.h"

#include "DemoSupport.h"

namespace
{

struct Destination
{
	int stage, event, x, y;
	std::string from; // the script and event that name it
	bool operator<(const Destination &o) const
	{
		return std::tie(stage, event, x, y) < std::tie(o.stage, o.event, o.x, o.y);
	}
};

// One script read back: its labels and, per event, its text.
struct Script
{
	std::map<int, std::string> events;
};

bool ReadScript(const std::string &path, Script *script)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	DescrambleScript(&bytes);
	const std::string text = ScriptSourceText(bytes);
	int current = -1;
	for (size_t i = 0; i < text.size(); ++i)
	{
		if (text[i] == '#' && i + 5 <= text.size())
		{
			current = std::stoi(text.substr(i + 1, 4));
			script->events[current];
			i += 4;
		}
		else if (current >= 0)
			script->events[current] += text[i];
	}
	return true;
}

// The four-digit arguments after each occurrence of `command` in `body`.
std::vector<std::vector<int>> Arguments(const std::string &body, const std::string &command, int count)
{
	std::vector<std::vector<int>> found;
	for (size_t at = body.find(command); at != std::string::npos; at = body.find(command, at + 1))
	{
		std::vector<int> args;
		for (int k = 0; k < count; ++k)
		{
			const size_t start = at + command.size() + 5 * k;
			args.push_back(start + 4 <= body.size() ? std::atoi(body.substr(start, 4).c_str()) : -1);
		}
		found.push_back(args);
	}
	return found;
}

std::vector<std::string> StageScripts(const std::string &folder)
{
	std::vector<std::string> names;
	if (DIR *dir = opendir(folder.c_str()))
	{
		while (const dirent *entry = readdir(dir))
		{
			const std::string name = entry->d_name;
			if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tsc") == 0)
				names.push_back(name.substr(0, name.size() - 4));
		}
		closedir(dir);
	}
	return names;
}

bool Harmful(unsigned int attribute)
{
	static const std::set<unsigned int> kBad = {0x05, 0x41, 0x42, 0x43, 0x46, 0x61, 0x62};
	return kBad.count(attribute) != 0;
}

struct Outcome
{
	bool loaded = false;
	bool inside = false;
	unsigned int attribute = 0;
};

} // namespace

TEST(TransferWalk, EveryTransferOfTheScriptsLeadsToAStageThatLoads)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	const std::string data = module + "/data";

	std::map<std::string, Script> scripts; // by stage map name
	for (const std::string &name : StageScripts(data + "/Stage"))
		ASSERT_TRUE(ReadScript(data + "/Stage/" + name + ".tsc", &scripts[name])) << name;
	Script head;
	ASSERT_TRUE(ReadScript(data + "/Head.tsc", &head));
	ASSERT_TRUE(scripts.count("Start") && scripts.count("Prologue"));

	std::set<Destination> destinations = {{13, 200, 10, 8, "a new game"}, {72, 100, 3, 3, "the opening demo"}};
	std::vector<std::string> problems;
	const auto collect = [&](const std::string &file, const Script &script) {
		for (const auto &[event, body] : script.events)
		{
			const std::string where = file + " event " + std::to_string(event);
			for (const std::vector<int> &a : Arguments(body, "<TRA", 4))
				destinations.insert({a[0], a[1], a[2], a[3], where});
			// The teleporter screen runs the learnt events in this script.
			for (const std::vector<int> &a : Arguments(body, "<PS+", 2))
				if (!script.events.count(a[1]))
					problems.push_back(where + " teleports to missing event " + std::to_string(a[1]));
		}
	};
	collect("Head", head);
	for (const auto &[name, script] : scripts)
		collect(name, script);
	ASSERT_GT(destinations.size(), 2u) << "no transfer found in the scripts";

	std::map<Destination, Outcome> outcomes;
	bool walked = false;
	headless::SetPresentHook([&](unsigned long frame) {
		if (walked || !demo::PlayerInControl(13))
			return;
		walked = true;
		for (const Destination &d : destinations)
		{
			Outcome &o = outcomes[d];
			o.loaded = TransferStage(d.stage, d.event, d.x, d.y);
			o.inside = d.x >= 0 && d.y >= 0 && d.x < gMap.width && d.y < gMap.height;
			o.attribute = o.inside ? GetAttribute(d.x, d.y) : 0;
		}
		headless::ScheduleQuit(frame + 1);
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 600), 0);
	headless::SetPresentHook({});
	ASSERT_TRUE(walked) << "the new game never gave control";

	for (const Destination &d : destinations)
	{
		const std::string what = d.from + ": stage " + std::to_string(d.stage) + " event " + std::to_string(d.event) + " at (" + std::to_string(d.x) + ", " + std::to_string(d.y) + ")";
		const Outcome &o = outcomes[d];
		if (!o.loaded)
		{
			problems.push_back(what + " does not load");
			continue;
		}
		const auto script = scripts.find(gTMT[d.stage].map);
		if (script == scripts.end() || !script->second.events.count(d.event))
			problems.push_back(what + " has no such arrival event");
		if (!o.inside)
			problems.push_back(what + " lies outside the map");
		else if (Harmful(o.attribute))
			problems.push_back(what + " is a solid or harmful tile");
	}
	EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
	EXPECT_TRUE(headless::MessageBoxes().empty());
}
