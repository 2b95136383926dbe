// Spies on the sounds and events that the player code starts: every call is
// recorded while a test listens, and always passed on to the real function.
#pragma once

#include <vector>

namespace playertest
{

struct Heard
{
	std::vector<int> sounds; // sound numbers played (any mode but stop)
	std::vector<int> events; // events started
};

// Starts a fresh recording and returns it.
Heard &Listen();
void StopListening();

} // namespace playertest
