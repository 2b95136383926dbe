// What the parts of the headless back end tell each other.
#pragma once

#include <string>

namespace headless_internal
{

void ResetPlatform();
void ResetRenderer();
void ResetController();
void ResetSound();

// The virtual clock moved on to `now` (the sound device mixes in step).
void ClockAdvanced(unsigned long now);

// A call that no real back end would survive: recorded and logged.
void Misuse(const std::string &what);

} // namespace headless_internal
