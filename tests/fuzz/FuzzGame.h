// What every fuzz target shares: the whole game started once on the headless
// back end, on a private copy of the built data directory, as the action mode
// would leave it after a new game.
#pragma once

#include <cstddef>
#include <string>

namespace fuzzgame
{

// Starts the game once per process (later calls do nothing); false when
// something the targets need could not be started.
bool Boot(const char *name);

// The module folder and its data folder of the running game.
const std::string &ModuleFolder();
const std::string &DataFolder();

// Writes `size` bytes to `path` (a path below the data folder).
bool WriteDataFile(const std::string &relative_path, const unsigned char *data, size_t size);

// Modal screens (inventory, teleporter, minimap, credits ...) loop until a key
// or a closed window; a present hook closes the window after `frames`
// presents since the last call, so no input can keep a screen open.
void LimitPresents(unsigned long frames);

} // namespace fuzzgame
