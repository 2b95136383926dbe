// What every fuzz target shares: the whole game started once on the headless
// back end, on a private copy of the built data directory, as the action mode
// would leave it after a new game.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzzgame
{

// Starts the game once per process (later calls do nothing); false when
// something the targets need could not be started.
bool Boot(const char *name);

// Puts the game back into the state that Boot leaves: a new game's stage,
// cleared flags, weapons and items, the random generator at its seed, no
// save files and no credits. A target calls it before each input that it
// runs in the world, so that an input does the same alone as in a run.
void FreshStage();

// The part of FreshStage for targets that load a file and draw it without
// running the world (pictures, fonts, the best-time record): the random
// generator at its seed, no keys held, no save files and no credits; the
// stage that Boot entered stays as it is, since such a target never changes
// it.
void FreshStart();

// The module folder and its data folder of the running game.
const std::string &ModuleFolder();
const std::string &DataFolder();

// Writes `size` bytes to `path` (a path below the data folder).
bool WriteDataFile(const std::string &relative_path, const unsigned char *data, size_t size);

// Script text as the loaders find it in a file: every byte but the middle
// one shifted by the middle byte (or by the default key when that is 0).
std::vector<unsigned char> Scrambled(const unsigned char *data, size_t size);

// Modal screens (inventory, teleporter, minimap, credits ...) loop until a key
// or a closed window; a present hook closes the window after `frames`
// presents since the last call, so no input can keep a screen open.
void LimitPresents(unsigned long frames);

// Runs `frames` frames of the action mode's world and drawing passes (the
// player, NPCs, bosses, bullets, carets, the background, the map and the
// credits when they roll), without the modal screens and the script.
void RunWorldFrames(int frames);

// Copies a built data file over the live copy in the data folder (to undo a
// target's write before the next input).
bool RestoreDataFile(const std::string &relative_path);

} // namespace fuzzgame
