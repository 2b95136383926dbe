// A per-frame trace of a whole run, for writing and mending recordings: one
// line a frame with the stage, the player's position, speed and life, the
// game flags, the script's mode and the keys held.
#pragma once

#include <cstdio>
#include <string>

namespace replay
{

// Writes to the file named by the environment variable DEMO_REPLAY_TRACE;
// does nothing when it is not set.
class Trace
{
public:
	Trace();
	~Trace();
	Trace(const Trace &) = delete;
	Trace &operator=(const Trace &) = delete;
	void Frame(unsigned long frame);
	const std::string &Path() const { return path_; }

private:
	std::FILE *file_ = nullptr;
	std::string path_;
};

// Whether the credits run and their script has come to its stop command.
bool CreditsRunning();
bool CreditsFinished();

} // namespace replay
