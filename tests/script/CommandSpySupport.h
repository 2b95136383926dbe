// Spies on the calls that the script commands make into other units. The
// linker routes those calls through the spies (see CMakeLists.txt); while a
// session runs, every call is recorded as a line of text ("SetNPCFlag 10",
// "SetNpChar 5 8192 16384 0 0 2 none 256"). In stub mode the spies answer in
// place of the real functions: getters give the session's answer for their
// name (0 / false when none is set), operations that report success succeed,
// and the modal screens report "closed" (1). A stubbed stage transfer that
// succeeds starts the event it was given, a stubbed profile load or new game
// the session's started_event, as the real ones do; a stubbed new game
// that fails shows the box the real one shows. Outside a session the
// calls go straight through.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace scripttest
{

struct SpySession
{
	bool stub = true;
	std::map<std::string, int> answers; // by function name
	int started_event = 0;              // started by a stubbed load or new game
	int chosen_event = 0;               // the teleporter screen's choice
	std::vector<std::string> calls;
};

// Starts recording (replacing any earlier session) and gives the session.
SpySession &StartSpying(bool stub = true);
void StopSpying();

int StartedEvent();
int ChosenEvent();

} // namespace scripttest
