// Helpers of the whole-game replays: booting the program on a copy of the
// built data, a pilot that turns goals ("walk to this x", "answer the box")
// into the keys of the next frame, and a record of the sounds played.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "KeyControl.h"

struct NPCHAR;

namespace demo
{

constexpr int kTile = 0x2000;
constexpr int kKeyZ = KEY_A + ('Z' - 'A'); // jump, OK
constexpr int kKeyX = KEY_A + ('X' - 'A'); // shoot, cancel
constexpr int kKeyQ = KEY_A + ('Q' - 'A'); // inventory
constexpr int kKeyS = KEY_A + ('S' - 'A'); // next weapon

// Entity slots of the new-game stage, in the order of its entity file.
constexpr int kChestSlot = 171;
constexpr int kSaveStoneSlot = 173;
constexpr int kHopperSlot = 175;
constexpr int kTokenSlot = 176;

// Sounds the game played since the last clear (the number of each call).
const std::vector<int> &SoundsPlayed();
void ClearSounds();
bool SoundPlayed(int no);

// A fresh module folder with a copy of the built data, named after the
// running test (and `suffix`).
std::string MakeTestModule(const std::string &suffix = "");

// A test-only stage script: `text` (the source format of
// content/scripts/) checked as the stage script `name` ("Stage/Start.txt")
// and written scrambled to `path`. False, with a test failure, when it does
// not convert or cannot be written.
bool WriteStageScript(const std::string &path, const char *name, const char *text);

// Keys that skip the opening demo and choose the title's current item: OK
// held from the start, let go on the title, pressed anew.
void ScheduleTitleKeys();
// Runs the whole program with the module folder as its home; `frame_limit`
// ends it in any case. Returns the program's exit code.
int RunGame(const std::string &module, unsigned long frame_limit);

// Whether the action mode runs on `stage` with the player in control and no
// event running.
bool PlayerInControl(int stage);
bool OnGround();
// Alive NPCs of `type`.
int CountNpcs(int type);
// Index of the alive NPC of `type` nearest to the player, or -1.
int NearestNpc(int type);
// Whether the NPC's picture (its rect, placed by its view box) lies at
// least partly inside the 320 x 240 view.
bool NpcOnScreen(const NPCHAR &npc);
// The drops lying about: experience crystals and missile and life pickups.
int CountDrops();

// Decides the keys of the next frame from the state of the frame just
// presented. Call the goals, then Apply() once at the end of the hook.
class Pilot
{
public:
	// Walks toward `x` (braking in time) and gives true once the player
	// stands still within `tolerance` of it. With `jump`, a wall in the way
	// is jumped at.
	bool WalkTo(int x, int tolerance, bool jump = true);
	// A new press of `key` this frame, when it was up in the last one.
	void Tap(int key);
	void Hold(int key);
	// A jump as high as it goes: a new press of jump on the ground, jump
	// held in the air.
	void Jump();
	// Answers a waiting message box (and a yes/no question with yes).
	// True while an event runs.
	bool AnswerScript();
	void Apply();
	void ReleaseAll();

private:
	std::vector<int> wanted_;
	std::vector<int> down_;
	int jump_start_ = 0; // frames the jump key of a wall jump stays held
};

// Asks the script's event of a checkable NPC by a lone press of Down, then
// answers its boxes; gives true once it ran and control is back.
class Inspect
{
public:
	bool Step(Pilot *pilot);
	// Whether the press of Down has started the event.
	bool Started() const { return started_; }

private:
	bool started_ = false;
};

// The opening of every replay: from the first frame of a new game, off the
// left end of the middle plank onto the mound, down to the chest, open it
// and read its boxes. Step() gives true once control is back after that.
class ChestRun
{
public:
	bool Step(Pilot *pilot, unsigned long frame);
	bool Stuck(unsigned long frame) const { return started_ && frame - phase_frame_ > 900; }

private:
	void Enter(int phase, unsigned long frame);
	int phase_ = 0;
	unsigned long phase_frame_ = 0;
	bool started_ = false;
	Inspect inspect_;
};

// A whole-game walk in phases: which phase runs, since which frame, and
// whether the walk is over.
struct Walk
{
	int phase = 0;
	unsigned long phase_at = 0;
	bool done = false;
	// On to the next phase from this frame.
	void Next(unsigned long frame);
	// The walk is over: the game quits after the next frame.
	void Finish(unsigned long frame);
	// A phase that takes longer than `limit` frames fails the walk (true then).
	bool Late(unsigned long frame, unsigned long limit, const std::string &what);
	// Fails the walk unless every type of `types` has an NPC alive.
	bool AllAlive(std::initializer_list<int> types, unsigned long frame);
};

// A type an encounter shows, the sheet slot it draws from and what it is.
struct Met
{
	int type;
	int sheet;
	const char *what;
};

// Marks in `drawn` each type of `met` whose nearest NPC is on screen and
// drawn from its sheet in the frame just presented, and checks that the
// sheet is the one expected.
void MarkDrawn(const std::vector<Met> &met, std::map<int, bool> *drawn);

// Whether the frame just presented holds a blit of the NPC's rect from its
// sheet's surface that wrote pixels, and the sheet is painted there.
bool DrawnFromItsSheet(const NPCHAR &npc);
// Whether the nearest NPC of each type is alive and in view.
bool TypesOnScreen(std::initializer_list<int> types);
// Faces the nearest NPC of `type` with a lone tap and fires every eighth
// frame; false when none is alive.
bool ShootAt(Pilot *pilot, int type, unsigned long frame);
// Writes the frame just presented to `name` in the scratch folder, prints
// its path and gives it.
std::string Shot(const char *name);

} // namespace demo
