// Spies on the calls that the stage transfer and the map edits make into
// other units. The linker routes those calls through the spies (see
// CMakeLists.txt); while a spy session runs, every call is recorded as a line
// of text ("LoadMapData2 Stage/Start.qvm"). In stub mode the spies answer in
// place of the real functions: loads succeed unless their line is listed as
// failing. Outside a session the calls go straight through.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace stagetest
{

struct SpySession
{
	bool stub = false;
	std::set<std::string> failing; // lines whose load answers false (stub mode)
	std::vector<std::string> calls;
};

// Starts recording (replacing any earlier session) and gives the session.
SpySession &StartSpying(bool stub);
void StopSpying();

} // namespace stagetest
