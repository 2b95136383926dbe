/*
 * Runs the game without a window for the tests, feeds it keys and reads its globals to judge the
 * outcome. A test schedules its keys and sets its frame hook first, because RunGame returns only
 * when the game ends. Within a frame, helpers such as WalkTo, ShootAt and the Step methods only
 * add keys to the Pilot's wanted list; one Apply at the end of the frame turns that list into key
 * changes. A key nobody asks for again is thereby released. Walk and ChestRun carry their phase
 * from frame to frame.
 */
#include "DemoSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Draw.h"
#include "EventScript.h"
#include "Frame.h"
#include "Game.h"
#include "Headless.h"
#include "MyChar.h"
#include "MycHit.h"
#include "NpChar.h"
#include "Stage.h"
#include "TextScr.h"

namespace
{

constexpr int kScreenW = 320; // the view, in game pixels
constexpr int kScreenH = 240;
std::vector<int> sounds;
} // namespace

// The game's PlaySoundObject by its mangled name, recorded first.
extern "C" {
// The linker's --wrap option sends calls for the symbol to __wrap_ and keeps the original
// reachable as __real_. The mangled name's own underscore follows either prefix.
void __real__Z15PlaySoundObjectii(int no, int mode);

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	// Calls with mode 0 are passed on but not recorded.
	if (mode != 0)
		sounds.push_back(no);
	__real__Z15PlaySoundObjectii(no, mode);
}
}

namespace demo
{

const std::vector<int> &SoundsPlayed()
{
	return sounds;
}

void ClearSounds()
{
	// The list outlives a run, so a test that counts from nothing clears it first.
	sounds.clear();
}

bool SoundPlayed(int no)
{
	return std::find(sounds.begin(), sounds.end(), no) != sounds.end();
}

std::string MakeTestModule(const std::string &suffix)
{
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	// Suite and test name keep the folders of different tests apart; the suffix does so for
	// several modules within one test. A test must be running, or there is no current test info.
	return headless::MakeModuleFolder(std::string("demo_") + info->test_suite_name() + "_" + info->name() + suffix);
}

void ScheduleTitleKeys()
{
	headless::ScheduleKey(0, kKeyZ, true);   // skips the opening demo
	headless::ScheduleKey(30, kKeyZ, false); // let go on the title
	headless::ScheduleKey(40, kKeyZ, true);  // a new press chooses
	headless::ScheduleKey(41, kKeyZ, false);
}

bool WriteStageScript(const std::string &path, const char *name, const char *text)
{
	std::vector<unsigned char> bytes;
	std::vector<int> labels;
	std::string error;
	if (!ConvertEventScript(name, text, &bytes, &labels, &error))
	{
		ADD_FAILURE() << error;
		return false;
	}
	ScrambleScript(&bytes);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

int RunGame(const std::string &module, unsigned long frame_limit)
{
	headless::SetModulePath(module);
	// The limit ends a scenario that never finishes by itself.
	headless::ScheduleQuit(frame_limit);
	std::string program = module + "/game";
	std::vector<char> argv0(program.begin(), program.end());
	argv0.push_back('\0');
	char *argv[] = {argv0.data(), nullptr};
	return GameEntry(1, argv);
}

bool PlayerInControl(int stage)
{
	return gStageNo == stage && (g_GameFlags & GAMEFLAG_PLAYER_CONTROL) && !(g_GameFlags & GAMEFLAG_EVENT_RUNNING) && gTS.mode == TS_MODE_IDLE;
}

bool OnGround()
{
	return (gMC.hit_flags & (HIT_FLOOR | HIT_SLOPE_RISE | HIT_SLOPE_FALL)) != 0;
}

int CountNpcs(int type)
{
	int count = 0;
	for (const NPCHAR &npc : gNPC)
		count += (npc.state & STATE_ALIVE) && npc.npc_code == type ? 1 : 0;
	return count;
}

int NearestNpc(int type)
{
	int best = -1;
	// Only horizontal distance counts, and on a tie the lower slot wins. The result is -1 when
	// none is alive, so check it before indexing gNPC.
	for (int i = 0; i < NPC_MAX; ++i)
		if ((gNPC[i].state & STATE_ALIVE) && gNPC[i].npc_code == type
			&& (best < 0 || std::abs(gNPC[i].x - gMC.x) < std::abs(gNPC[best].x - gMC.x)))
			best = i;
	return best;
}

bool NpcOnScreen(const NPCHAR &npc)
{
	int fx = 0, fy = 0;
	GetFramePosition(&fx, &fy);
	// The front of the view box lies on the side faced, which is the left for direction 0.
	const int left = npc.direction == 0 ? npc.view_box.front : npc.view_box.back;
	const int sx = (npc.x - left - fx) / 0x200;
	const int sy = (npc.y - npc.view_box.top - fy) / 0x200;
	const int w = npc.rect.right - npc.rect.left;
	const int h = npc.rect.bottom - npc.rect.top;
	return w > 0 && h > 0 && sx + w > 0 && sx < kScreenW && sy + h > 0 && sy < kScreenH;
}

int CountDrops()
{
	return CountNpcs(1) + CountNpcs(86) + CountNpcs(87);
}

void Walk::Next(unsigned long frame)
{
	++phase;
	phase_at = frame;
}

void Walk::Finish(unsigned long frame)
{
	done = true;
	headless::ScheduleQuit(frame + 1);
}

bool Walk::Late(unsigned long frame, unsigned long limit, const std::string &what)
{
	// The limit itself is still in time: with 600, frame 600 of the phase passes and frame 601
	// fails.
	if (frame - phase_at <= limit)
		return false;
	ADD_FAILURE() << what;
	Finish(frame);
	return true;
}

bool Walk::AllAlive(std::initializer_list<int> types, unsigned long frame)
{
	// The loop runs on after a miss, so that each missing type is reported.
	for (const int type : types)
	{
		if (NearestNpc(type) < 0)
		{
			ADD_FAILURE() << "type " << type << " is not alive";
			Finish(frame);
		}
	}
	return !done;
}

void MarkDrawn(const std::vector<Met> &met, std::map<int, bool> *drawn)
{
	// Entries are only ever set to true, so calls over many frames add up to what was drawn at
	// some time.
	for (const Met &m : met)
	{
		const int i = NearestNpc(m.type);
		if (i >= 0 && NpcOnScreen(gNPC[i]) && DrawnFromItsSheet(gNPC[i]))
		{
			EXPECT_EQ(static_cast<int>(gNPC[i].surface), m.sheet) << m.what << " " << m.type;
			(*drawn)[m.type] = true;
		}
	}
}

bool DrawnFromItsSheet(const NPCHAR &npc)
{
	size_t fw = 0, fh = 0;
	// A narrower framebuffer would make mag 0, and the sampling loops below would never advance.
	if (!headless::FramebufferSize(&fw, &fh) || fw < static_cast<size_t>(kScreenW))
		return false;
	const int mag = static_cast<int>(fw) / kScreenW;
	const RenderBackend_Surface *sheet = GetSurface(npc.surface);
	if (sheet == nullptr || npc.rect.right <= npc.rect.left || npc.rect.bottom <= npc.rect.top)
		return false;
	for (const headless::DrawOp &op : headless::DrawLog())
	{
		// The log holds magnified rectangles: at a width of 640, mag is 2 and a rect.left of 16 is
		// logged as 32.
		if (op.kind != headless::DrawKind::Blit || op.source != sheet || op.rect.left != npc.rect.left * mag || op.rect.top != npc.rect.top * mag || op.rect.right != npc.rect.right * mag || op.rect.bottom != npc.rect.bottom * mag)
			continue;
		if (op.written.right <= op.written.left || op.written.bottom <= op.written.top)
			continue;
		int painted = 0, area = 0;
		for (int y = op.rect.top; y < op.rect.bottom; y += mag)
			for (int x = op.rect.left; x < op.rect.right; x += mag)
			{
				const headless::Pixel p = headless::SurfacePixel(sheet, static_cast<size_t>(x), static_cast<size_t>(y));
				painted += (p.r | p.g | p.b) != 0 ? 1 : 0;
				++area;
			}
		// More than an eighth must be other than black: a 16x16 sprite has 256 samples and needs
		// at least 33.
		if (painted * 8 > area)
			return true;
	}
	return false;
}

bool TypesOnScreen(std::initializer_list<int> types)
{
	for (const int type : types)
	{
		const int i = NearestNpc(type);
		if (i < 0 || !NpcOnScreen(gNPC[i]))
			return false;
	}
	return true;
}

bool ShootAt(Pilot *pilot, int type, unsigned long frame)
{
	const int i = NearestNpc(type);
	if (i < 0)
		return false;
	const int facing = gNPC[i].x > gMC.x ? 2 : 0;
	if (gMC.direction != facing)
		pilot->Tap(facing == 2 ? KEY_RIGHT : KEY_LEFT);
	// Four frames down and four up give a fresh press every eight frames.
	if (frame % 8 < 4)
		pilot->Hold(kKeyX);
	return true;
}

std::string Shot(const char *name)
{
	const std::string path = headless::ScratchDirectory() + "/" + name;
	EXPECT_TRUE(headless::WriteFramebufferPNG(path));
	std::printf("%s\n", path.c_str());
	return path;
}

bool Pilot::WalkTo(int x, int tolerance, bool jump)
{
	const int dx = x - gMC.x;
	// Ground friction takes 0x33 a frame off the speed: the distance still
	// coasted is about vx * vx / (2 * 0x33).
	const long long coast = static_cast<long long>(gMC.vx) * gMC.vx / (2 * 0x33);
	const bool moving_toward = (dx > 0 && gMC.vx > 0) || (dx < 0 && gMC.vx < 0);
	// Within tolerance no key is held, so friction brings the player to rest; arrival counts only
	// once standing still on the ground.
	if (std::abs(dx) <= tolerance)
		return gMC.vx == 0 && OnGround();
	// At a vx of 0x200 the coast is 262144 / 102 = 2570, about five pixels, so the key is let go
	// that far ahead.
	if (moving_toward && coast >= std::abs(dx) && OnGround())
		return false; // let it roll
	const int key = dx > 0 ? KEY_RIGHT : KEY_LEFT;
	Hold(key);
	const unsigned int wall = dx > 0 ? HIT_WALL_RIGHT : HIT_WALL_LEFT;
	const bool z_down = std::find(down_.begin(), down_.end(), kKeyZ) != down_.end();
	// A held key keeps the jump high. A press from the ground is read a
	// frame late, and a solid NPC pushing back can clear the wall bit
	// meanwhile: the key stays held for the two frames after it.
	if (jump && z_down && ((!OnGround() && gMC.vy < 0) || jump_start_ > 0))
	{
		Hold(kKeyZ);
		jump_start_ = std::max(jump_start_ - 1, 0);
	}
	else if (jump && (gMC.hit_flags & wall) && (OnGround() || (gMC.hit_flags & HIT_WATER)))
	{
		Tap(kKeyZ);
		// The count runs 2, 1, 0 over the next two frames; after that the key is held only while
		// rising, and its release allows a new press.
		jump_start_ = (gMC.hit_flags & HIT_WATER) ? 0 : 2;
	}
	return false;
}

void Pilot::Tap(int key)
{
	// A key that was down last frame is left out, so tapping every frame alternates press and
	// release.
	if (std::find(down_.begin(), down_.end(), key) == down_.end())
		wanted_.push_back(key);
}

void Pilot::Hold(int key)
{
	wanted_.push_back(key);
}

void Pilot::Jump()
{
	if (OnGround())
		Tap(kKeyZ);
	else
		Hold(kKeyZ);
}

bool Pilot::AnswerScript()
{
	if (gTS.mode == TS_MODE_KEY_WAIT || (gTS.mode == TS_MODE_YES_NO && gTS.wait > 15))
		Tap(kKeyZ);
	return gTS.mode != TS_MODE_IDLE || (g_GameFlags & GAMEFLAG_EVENT_RUNNING);
}

void Pilot::Apply()
{
	// down_ still holds last frame's keys here; it is replaced only after the releases are worked
	// out.
	for (int key : down_)
		if (std::find(wanted_.begin(), wanted_.end(), key) == wanted_.end())
			headless::SetKey(key, false);
	for (int key : wanted_)
		headless::SetKey(key, true);
	down_ = wanted_;
	wanted_.clear();
}

void Pilot::ReleaseAll()
{
	wanted_.clear();
	Apply();
}

void ChestRun::Enter(int phase, unsigned long frame)
{
	phase_ = phase;
	phase_frame_ = frame;
}

bool ChestRun::Step(Pilot *pilot, unsigned long frame)
{
	const int kNewGameStage = 13;
	switch (phase_)
	{
	case 0: // the new game's event has given control
		if (PlayerInControl(kNewGameStage) && OnGround())
		{
			started_ = true;
			Enter(1, frame);
		}
		return false;
	case 1: // off the plank's left end, onto the mound
		if (pilot->WalkTo(7 * kTile, 0x400))
			Enter(2, frame);
		return false;
	case 2: // down the slopes to the chest
		// The chest's position is read anew each frame.
		if (pilot->WalkTo(gNPC[kChestSlot].x, 0x600))
			Enter(3, frame);
		return false;
	case 3:
		if (inspect_.Step(pilot))
			Enter(4, frame);
		return false;
	default:
		return true;
	}
}

bool Inspect::Step(Pilot *pilot)
{
	if (!started_)
	{
		if (gTS.mode != TS_MODE_IDLE)
			started_ = true;
		else
			pilot->Tap(KEY_DOWN);
		return false;
	}
	// AnswerScript comes first because it also taps the boxes away. started_ stays set, so a
	// second inspection needs a new Inspect.
	return !pilot->AnswerScript() && (g_GameFlags & GAMEFLAG_PLAYER_CONTROL);
}

} // namespace demo
