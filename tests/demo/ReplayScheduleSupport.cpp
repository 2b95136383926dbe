// The headless side of the playthrough recordings: a recording's changes
// scheduled as key events, the keys held now, the committed recordings'
// folder. The file format itself (ReplaySupport.cpp) depends on no back end,
// so the real-window replay's preloaded shim shares it.
#include "ReplaySupport.h"

#include <algorithm>

#include "Headless.h"
#include "KeyControl.h"

namespace replay
{

void ScheduleRecording(const Recording &recording)
{
	std::vector<int> held;
	for (const KeyChange &change : recording.changes)
	{
		// Releases first, so that a key that moves between lines is never
		// lost (every line is the whole set).
		for (int key : held)
			if (!std::binary_search(change.keys.begin(), change.keys.end(), key))
				headless::ScheduleKey(change.frame, key, false);
		for (int key : change.keys)
			if (!std::binary_search(held.begin(), held.end(), key))
				headless::ScheduleKey(change.frame, key, true);
		held = change.keys;
	}
}

std::vector<int> HeldKeys()
{
	std::vector<int> keys;
	for (int index = 0; index < KEY_INDEX_COUNT; ++index)
		if (headless::KeyDown(index))
			keys.push_back(index);
	return keys;
}

std::string RecordingsDirectory()
{
	return DEMO_RECORDINGS_DIR;
}

} // namespace replay
