#include "ReplayTraceSupport.h"

#include <cstdlib>

#include "Credit.h"
#include "Game.h"
#include "MyChar.h"
#include "ReplaySupport.h"
#include "Stage.h"
#include "TextScr.h"

namespace replay
{

Trace::Trace()
{
	const char *path = std::getenv("DEMO_REPLAY_TRACE");
	if (path == nullptr || *path == '\0')
		return;
	path_ = path;
	file_ = std::fopen(path, "w");
	if (file_ != nullptr)
		std::fprintf(file_, "# frame stage tile_x tile_y x y vx vy hit life game_flags script_mode keys\n");
}

Trace::~Trace()
{
	if (file_ != nullptr)
		std::fclose(file_);
}

void Trace::Frame(unsigned long frame)
{
	if (file_ == nullptr)
		return;
	std::string keys;
	for (int key : HeldKeys())
		keys += " " + KeyName(key);
	// Tiles are 16 pixels; the tile of a position is the nearest centre.
	std::fprintf(file_, "%lu %d %d %d %d %d %d %d %04X %d %02X %d%s\n", frame, gStageNo, (gMC.x + 0x1000) / 0x2000,
		(gMC.y + 0x1000) / 0x2000, gMC.x, gMC.y, gMC.vx, gMC.vy, gMC.hit_flags, gMC.life, g_GameFlags, gTS.mode,
		keys.c_str());
}

bool CreditsRunning()
{
	return (g_GameFlags & GAMEFLAG_CREDITS_RUNNING) != 0;
}

bool CreditsFinished()
{
	// The stop command, or the reader past the script's last byte.
	return CreditsRunning() && Credit.buffer != nullptr
		&& ((Credit.mode == CREDIT_MODE_STOPPED && Credit.offset > 0) || Credit.offset >= Credit.size);
}

} // namespace replay
