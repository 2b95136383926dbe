// The whole program on the headless back end and the built demo data, at
// magnification 2: a new game enters the grotto, then before every frame
// the free slots are refilled: all 512 NPC slots (the grotto's types 2 and
// 5, on a 20 by 16 tile patch around the player), 64 missiles flying
// through them, 64 carets, and a fade that never stops. Between two presents
// the game runs one complete action frame (logic, drawing, the script and
// the HUD); the refilling and the counting of the pools happen with the
// timer paused.
//
// The counters npcs, shootable, bullets and carets are the records alive at
// the end of each timed frame, averaged: the kills, smoke and drops of the
// frame leave about 506 NPCs of which about 307 are shootable, about 60
// bullets and about 59 carets (counted right after the refill they would
// be 512, 313, 64 and 64).
//
// The headless renderer writes every pixel in plain C++, a test double far
// slower than any real renderer, so the renderer's pixel work is measured
// apart: the program is linked with the headless blit, fill and glyph
// wrapped (-Wl,--wrap), and while gSkipPixels is set those calls return as
// soon as they arrive. Everything up to the renderer interface still runs.
//
// BM_ActionFrame/game: time per action frame without the headless pixel
// work; the counter "budget_fraction" is that time over the 20 ms budget.
// BM_ActionFrame/with_pixels: the same frame with the headless renderer's
// pixel work included.
// BM_StageFrame: a plain frame on the grotto, the baseline of the transfer.
// BM_StageTransfer: from the transfer command to the next presented frame
// (the music change's wait runs on the virtual clock, so it costs nothing).
//
// With BENCH_DUMP_FRAME=<file> set, one busy frame's drawing operations and
// the pixels of every surface they read are written to <file> for
// bench_sdl2_replay, and the program exits.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Bullet.h"
#include "Caret.h"
#include "Draw.h"
#include "Fade.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"

bool gSkipPixels = false;

extern "C" {
void __real__Z18RenderBackend_BlitP21RenderBackend_SurfacePK18RenderBackend_RectS0_llb(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key);
void __real__Z24RenderBackend_ColourFillP21RenderBackend_SurfacePK18RenderBackend_Recthhh(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue);
void __real__Z23RenderBackend_DrawGlyphllmmmm(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height);

void __wrap__Z18RenderBackend_BlitP21RenderBackend_SurfacePK18RenderBackend_RectS0_llb(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key)
{
	if (!gSkipPixels)
		__real__Z18RenderBackend_BlitP21RenderBackend_SurfacePK18RenderBackend_RectS0_llb(source_surface, rect, destination_surface, x, y, colour_key);
}
void __wrap__Z24RenderBackend_ColourFillP21RenderBackend_SurfacePK18RenderBackend_Recthhh(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue)
{
	if (!gSkipPixels)
		__real__Z24RenderBackend_ColourFillP21RenderBackend_SurfacePK18RenderBackend_Recthhh(surface, rect, red, green, blue);
}
void __wrap__Z23RenderBackend_DrawGlyphllmmmm(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height)
{
	if (!gSkipPixels)
		__real__Z23RenderBackend_DrawGlyphllmmmm(x, y, glyph_x, glyph_y, glyph_width, glyph_height);
}
}

namespace
{

constexpr int kStage = 13;
constexpr int kStageEvent = 200;
constexpr int kStageX = 10;
constexpr int kStageY = 8;
constexpr unsigned long kNewGamePressFrame = 40;
constexpr unsigned long kSettleFrames = 60;
constexpr int kZ = KEY_A + ('Z' - 'A');
constexpr double kFrameBudgetSeconds = 0.020;

// Types placed on the grotto itself, drawn from its own sheet.
const int kNpcTypes[] = {2, 5};
constexpr int kBulletKind = 13;
const int kCaretKinds[] = {1, 2, 3, 11, 12};

struct Scenario
{
	unsigned long stage_frames = 0;
	bool transferred = false;
	bool busy = false;
};

int BootGame(const std::string &name)
{
	const std::string module = headless::MakeModuleFolder(name);
	if (module.empty())
		return -1;
	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	return GameEntry(1, argv);
}

// Cells around the player, 20 by 16 of them, two NPCs to a cell.
void PlaceAround(int index, int *x, int *y)
{
	const int cell = index / 2;
	*x = gMC.x + ((cell % 20) - 10) * 0x2000 + (index % 2) * 0x1000;
	*y = gMC.y + (((cell / 20) % 16) - 8) * 0x2000;
}

// Fills every free slot of the three pools and keeps the fade running and
// the player alive.
void Refill()
{
	for (int slot = 0; slot < NPC_MAX; ++slot)
	{
		if (gNPC[slot].state & STATE_ALIVE)
			continue;
		int x, y;
		PlaceAround(slot, &x, &y);
		SetNpChar(kNpcTypes[slot % 2], x, y, 0, 0, slot % 2 ? 2 : 0, nullptr, slot);
	}

	for (int slot = 0; slot < BULLET_MAX; ++slot)
	{
		if (gBul[slot].state & STATE_ALIVE)
			continue;
		const int x = gMC.x + ((slot % 16) - 8) * 0x2800;
		const int y = gMC.y + ((slot / 16) - 2) * 0x2000;
		SetBullet(kBulletKind, x, y, slot % 2 ? 2 : 0);
	}

	for (int slot = 0; slot < CARET_MAX; ++slot)
	{
		if (gCrt[slot].state & STATE_ALIVE)
			continue;
		const int x = gMC.x + ((slot % 16) - 8) * 0x2400;
		const int y = gMC.y + ((slot / 16) - 2) * 0x1800;
		SetCaret(x, y, kCaretKinds[slot % 5], slot % 4);
	}

	if (!GetFadeActive())
	{
		static bool out = true;
		if (out)
			StartFadeOut(0);
		else
			StartFadeIn(0);
		out = !out;
	}

	gMC.life = gMC.max_life;
}

// Runs `step` at each present once the new game stands in the grotto and
// has settled; the hook returns false when the game should quit.
template <typename Step>
int RunScenario(const std::string &name, Step step)
{
	headless::Reset();
	headless::SetEcho(false);
	headless::SetDrawLogCapacity(0);
	// Skip the opening demo with a held OK, let go on the title, and a new
	// press there starts a new game.
	headless::ScheduleKey(0, kZ, true);
	headless::ScheduleKey(30, kZ, false);
	headless::ScheduleKey(kNewGamePressFrame, kZ, true);
	headless::ScheduleKey(kNewGamePressFrame + 2, kZ, false);

	Scenario scenario;
	bool quitting = false;
	headless::SetPresentHook([&](unsigned long frame) {
		if (quitting)
			return;
		// In the action mode: the new game enters the grotto by itself, or
		// is sent there.
		if (frame > kNewGamePressFrame && (g_GameFlags & GAMEFLAG_WORLD_RUNS) && !scenario.transferred)
		{
			scenario.transferred = true;
			if (gStageNo != kStage)
				TransferStage(kStage, kStageEvent, kStageX, kStageY);
		}
		if (!scenario.busy)
		{
			if (!scenario.transferred || gStageNo != kStage || !(g_GameFlags & GAMEFLAG_WORLD_RUNS))
				return;
			if (++scenario.stage_frames < kSettleFrames)
				return;
			scenario.busy = true;
		}
		if (!step(frame))
		{
			quitting = true;
			headless::ScheduleQuit(frame);
		}
	});
	// A safety net: the game quits on its own well after any run.
	headless::ScheduleQuit(2000000);
	const int code = BootGame(name);
	headless::SetPresentHook({});
	if (!quitting)
		std::fprintf(stderr, "%s: the game ended by itself after %lu frames (%lu busy), stage %d, flags %d, exit code %d, %zu message boxes\n", name.c_str(), headless::Frame(), scenario.stage_frames, gStageNo, g_GameFlags, code, headless::MessageBoxes().size());
	return code;
}

void BM_ActionFrame(benchmark::State &state)
{
	long alive = 0, shootable = 0, bullets = 0, carets = 0, frames = 0;
	bool started = false;
	gSkipPixels = state.range(0) == 0;
	RunScenario("bench_action_frame", [&](unsigned long) {
		// Each call but the first ends a timed frame: its pools are
		// counted as that frame left them, then refilled for the next.
		if (started)
		{
			state.PauseTiming();
			for (const NPCHAR &npc : gNPC)
			{
				alive += (npc.state & STATE_ALIVE) != 0;
				shootable += (npc.state & STATE_ALIVE) && (npc.attr_bits & NPC_ATTR_SHOOTABLE);
			}
			for (const BULLET &bullet : gBul)
				bullets += (bullet.state & STATE_ALIVE) != 0;
			for (const CARET &caret : gCrt)
				carets += (caret.state & STATE_ALIVE) != 0;
			++frames;
		}
		Refill();
		if (started)
			state.ResumeTiming();
		started = true;
		return state.KeepRunning();
	});
	if (frames > 0)
	{
		state.counters["npcs"] = static_cast<double>(alive) / frames;
		state.counters["shootable"] = static_cast<double>(shootable) / frames;
		state.counters["bullets"] = static_cast<double>(bullets) / frames;
		state.counters["carets"] = static_cast<double>(carets) / frames;
	}
	state.counters["budget_fraction"] = benchmark::Counter(kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	state.counters["magnification"] = mag;
	state.SetLabel(gSkipPixels ? "game" : "with_pixels");
	gSkipPixels = false;
}

void BM_StageTransfer(benchmark::State &state)
{
	// Back and forth between the grotto and stage 12: each iteration is a
	// transfer command and the rest of its frame up to the present.
	bool to_other = true;
	gSkipPixels = true;
	RunScenario("bench_stage_transfer", [&](unsigned long) {
		if (!state.KeepRunning())
			return false;
		if (!TransferStage(to_other ? 12 : kStage, kStageEvent, kStageX, kStageY))
			state.SkipWithError("TransferStage failed");
		to_other = !to_other;
		return true;
	});
	gSkipPixels = false;
}

void BM_StageFrame(benchmark::State &state)
{
	gSkipPixels = true;
	RunScenario("bench_stage_frame", [&](unsigned long) { return state.KeepRunning(); });
	gSkipPixels = false;
}

// One busy frame's operations, after a few busy frames, in a text file:
//   surface <id> <width> <height> <render_target> <framebuffer> <pixels hex RGBA or ->
//   blit <source> <destination> <left> <top> <right> <bottom> <x> <y> <colour_key>
//   fill <destination> <left> <top> <right> <bottom> <r> <g> <b>
//   glyph (counted only)
int DumpFrame(const char *path)
{
	int busy_frames = 0;
	int result = 1;
	RunScenario("bench_dump_frame", [&](unsigned long) {
		Refill();
		if (++busy_frames == 10)
		{
			headless::SetDrawLogCapacity(262144);
			headless::ClearDrawLog();
			return true;
		}
		if (busy_frames < 10)
			return true;

		const std::vector<headless::DrawOp> ops = headless::DrawLog();
		std::map<const RenderBackend_Surface *, int> ids;
		std::map<const RenderBackend_Surface *, bool> read;
		for (const headless::DrawOp &op : ops)
		{
			if (op.source != nullptr && !ids.count(op.source))
				ids[op.source] = static_cast<int>(ids.size());
			if (op.source != nullptr)
				read[op.source] = true;
			if (op.destination != nullptr && !ids.count(op.destination))
				ids[op.destination] = static_cast<int>(ids.size());
		}
		FILE *file = std::fopen(path, "w");
		if (file == nullptr)
			return false;
		std::fprintf(file, "magnification %d\n", mag);
		for (const auto &entry : ids)
		{
			size_t width = 0, height = 0;
			headless::SurfaceSize(entry.first, &width, &height);
			const bool is_framebuffer = entry.first == headless::Framebuffer();
			std::fprintf(file, "surface %d %zu %zu %d %d ", entry.second, width, height, headless::IsRenderTarget(entry.first) ? 1 : 0, is_framebuffer ? 1 : 0);
			if (read.count(entry.first))
			{
				for (unsigned char byte : headless::SurfaceRGBA(entry.first))
					std::fprintf(file, "%02x", byte);
			}
			else
			{
				std::fputc('-', file);
			}
			std::fputc('\n', file);
		}
		size_t glyphs = 0;
		for (const headless::DrawOp &op : ops)
		{
			if (op.frame != ops.front().frame)
				break;
			switch (op.kind)
			{
			case headless::DrawKind::Blit:
				std::fprintf(file, "blit %d %d %lld %lld %lld %lld %lld %lld %d\n", ids[op.source], ids[op.destination], op.rect.left, op.rect.top, op.rect.right, op.rect.bottom, op.x, op.y, op.colour_key ? 1 : 0);
				break;
			case headless::DrawKind::Fill:
				std::fprintf(file, "fill %d %lld %lld %lld %lld %d %d %d\n", ids[op.destination], op.rect.left, op.rect.top, op.rect.right, op.rect.bottom, op.red, op.green, op.blue);
				break;
			case headless::DrawKind::Glyph:
				++glyphs;
				break;
			}
		}
		std::fprintf(file, "glyphs %zu\n", glyphs);
		std::fclose(file);
		std::printf("wrote %zu operations (%zu glyphs) of one frame to %s\n", ops.size(), glyphs, path);
		result = 0;
		return false;
	});
	return result;
}

} // namespace

BENCHMARK(BM_ActionFrame)->Unit(benchmark::kMicrosecond)->Arg(0)->Iterations(3000);
BENCHMARK(BM_ActionFrame)->Unit(benchmark::kMicrosecond)->Arg(1)->Iterations(50);
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StageTransfer)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char **argv)
{
	if (const char *path = std::getenv("BENCH_DUMP_FRAME"))
		return DumpFrame(path);

	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
