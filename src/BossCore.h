// The parts the two core machines (boss 4, the reactor, and boss 7, the
// husk) share: the front and the back shell held beside the body, the four
// hit parts placed around it, and the small cores' pictures and boxes.
#pragma once

#include "BossAct.h"

// The shells' states.
enum
{
	CORE_SHELL_SETUP = 10,
	CORE_SHELL_HELD = 11,
	CORE_SHELL_SHRINK = 50,
	CORE_SHELL_SHRINKING = 51,
	CORE_SHELL_GONE = 100
};

// The shells' frames, by anim_frame.
enum
{
	CORE_SHELL_FRAME_OPEN = 0,
	CORE_SHELL_FRAME_HURT = 1,
	CORE_FRONT_FRAME_SHUT = 2,
	CORE_FRONT_FRAME_NONE = 3,
	CORE_BACK_FRAME_NONE = 2
};

// The small cores' frames.
enum
{
	CORE_MINI_FRAME_LIT = 0,
	CORE_MINI_FRAME_FLASH = 1,
	CORE_MINI_FRAME_DARK = 2
};

constexpr int CORE_HITS = 4;
constexpr int CORE_FRONT_DX = -0x4800;
constexpr int CORE_BACK_DX = 0x5800;
constexpr int CORE_SHELL_VIEW_TOP = 0x7000;
constexpr int CORE_SHELL_SHRINK_FRAMES = 111;
constexpr int CORE_MINI_HURT_SOUND = 54;
constexpr int CORE_MINI_LIFE = 1000;

constexpr SIDE_BOX CORE_MINI_HIT = {0, 0x2000, 0x3000, 0x2000};
constexpr SIDE_BOX CORE_MINI_VIEW = {0x4000, 0x2800, 0, 0};

inline constexpr RECT kCoreMiniFrames[] = {{256, 0, 320, 40}, {256, 40, 320, 80}, {256, 80, 320, 120}};

// The controller as it stands at the set-up: at (x, y) with `life`, exp 1,
// hurt sound 114, its death event 1000 and the bits of damage numbers, the
// death event, no map and blocking shots.
void CoreSetUpBody(NPCHAR *body, int x, int y, int life);

// A small core as it stands at the set-up: alive with `attr_bits`, hurt
// sound 54, and the cores' hit and view boxes.
void CoreSetUpMini(NPCHAR *mini, unsigned short attr_bits);

// The two shells as they stand at the set-up: alive, in state 10.
void CoreSetUpShells(NPCHAR *front, NPCHAR *back);

// The four hit parts as they stand at the set-up: alive, with `attr_bits`,
// their counter1 0 to 3 naming their places and their boxes by it. `first`
// is the first of four records in a row.
void CoreSetUpHits(NPCHAR *first, unsigned short attr_bits);

// A hit part placed by its counter1 around `body`: 0 above it, 1 to its
// right, 2 below it, 3 to its left. Another counter1 leaves it where it is.
void CoreHitAct(NPCHAR *hit, const NPCHAR *body);

// The front shell (left of the body) and the back shell (right of it):
// state 10 sets up their picture and view box and holds them (11) beside
// the body; state 50 shrinks them away over 111 frames (51: only the top
// action_wait lines drawn) to the empty picture of state 100. The rect is
// taken by anim_frame, which the body sets.
void CoreFrontAct(NPCHAR *front, const NPCHAR *body);
void CoreBackAct(NPCHAR *back, const NPCHAR *body);

// The puff of smoke a phase change blows from the front shell: eight puffs
// on its level, each from x + c px with vy = Random(-256, 256) drawn first,
// then vx = Random(-512, 512) and c = Random(-32, 16), from slot 0x100.
void CoreShellSmoke(const NPCHAR *front);

// A puff of the death's smoke somewhere around the body, from slot `start`:
// its speeds up to `speed` pixels a frame, its offset up to `dx_range` and
// `dy_range` pixels; the vertical speed drawn first, then the horizontal
// one, the y offset and the x offset.
void CoreDeathSmoke(const NPCHAR *body, int speed, int dy_range, int dx_range, int start);

// A small core's flight off to the right: its first frame darkens it,
// stills it but for vx 0x20 and gives it `flying_state`; in that state each
// frame adds 0x20 to vx and moves it, and past (map width + 2) columns it is
// gone.
void CoreMiniLeave(NPCHAR *mini, int flying_state);
void CoreMiniFlyOff(NPCHAR *mini);
