// The shells and hit parts of the core machines.
#include "BossCore.h"

#include "Map.h"

namespace
{

// The hit parts' boxes, by counter1, and their places around the body.
constexpr SIDE_BOX kHitBoxes[CORE_HITS] = {
	{0, 0x2000, 0x5000, 0x2000}, {0, 0x3000, 0x4800, 0x3000}, {0, 0x1000, 0x5800, 0x1000}, {0, 0x2800, 0x2800, 0x2800}};
// An offset from the body in map units, 0x200 to the pixel.
struct Offset
{
	int dx, dy;
};
// Shares its index with kHitBoxes, so a hit part's box and place must be kept in the same order;
// 0x3800 puts part 1 28 pixels to the right.
constexpr Offset kHitPlaces[CORE_HITS] = {{0, -0x4000}, {0x3800, 0}, {0x800, 0x4000}, {-0x3800, 0x800}};

// The empty picture is entry 3 here but entry 2 in the back shell's table, so ActShell has to be
// told which frame is the empty one.
const RECT kFrontFrames[] = {{0, 0, 72, 112}, {0, 112, 72, 224}, {160, 0, 232, 112}, {0, 0, 0, 0}};
const RECT kBackFrames[] = {{72, 0, 160, 112}, {72, 112, 160, 224}, {0, 0, 0, 0}};

// A shell (`dx` from the body, its frames, its first frame and its empty
// frame, the front of its view box): held beside the body until it is
// shrunk away.
template <size_t N>
void ActShell(NPCHAR *shell, const NPCHAR *body, const RECT (&frames)[N], int dx, int set_up_frame, int none_frame,
	int view_front)
{
	// Placement comes before the state step and leaves out CORE_SHELL_GONE, so a shell that has
	// shrunk away stays where it last was.
	switch (shell->action_no)
	{
	case CORE_SHELL_SETUP:
	case CORE_SHELL_HELD:
	case CORE_SHELL_SHRINK:
	case CORE_SHELL_SHRINKING:
		BossPartFollow(shell, body, dx, 0);
		break;
	default:
		break;
	}

	switch (shell->action_no)
	{
	case CORE_SHELL_SETUP:
		shell->anim_frame = set_up_frame;
		shell->attr_bits = NPC_ATTR_NO_MAP;
		shell->view_box.front = view_front;
		shell->view_box.top = CORE_SHELL_VIEW_TOP;
		shell->action_no = CORE_SHELL_HELD;
		break;
	case CORE_SHELL_SHRINK:
		shell->action_no = CORE_SHELL_SHRINKING;
		// The call that enters the shrink does not count down: it draws 111 of the picture's 112
		// lines, the next call 110, and the 111th call after it reaches 0.
		shell->action_wait = CORE_SHELL_SHRINK_FRAMES;
		break;
	case CORE_SHELL_SHRINKING:
		if (--shell->action_wait == 0)
		{
			shell->action_no = CORE_SHELL_GONE;
			shell->anim_frame = none_frame;
		}
		break;
	case CORE_SHELL_GONE:
		// Set again on each call, because the body may have written another anim_frame since.
		shell->anim_frame = none_frame;
		break;
	default:
		break;
	}

	// While shrinking, only the top action_wait lines are drawn, from the
	// frame that enters the shrink (111 lines) on.
	shell->rect = NpcFrame(frames, shell->anim_frame);
	// Tested after the state step, so the call that counts down to 0 is already in CORE_SHELL_GONE
	// and keeps the empty rect uncut.
	if (shell->action_no == CORE_SHELL_SHRINKING)
		shell->rect.bottom = shell->rect.top + shell->action_wait;
}

} // namespace

void CoreSetUpBody(NPCHAR *body, int x, int y, int life)
{
	body->x = x;
	body->y = y;
	body->life = life;
	body->exp = 1;
	body->hurt_sound = 114;
	body->event_no = 1000;
	// A plain assignment: bits set earlier are lost, so a caller must add its own afterwards.
	body->attr_bits = NPC_ATTR_DAMAGE_NUMBERS | NPC_ATTR_DEATH_EVENT | NPC_ATTR_NO_MAP | NPC_ATTR_BLOCK_SHOTS;
}

void CoreSetUpMini(NPCHAR *mini, unsigned short attr_bits)
{
	mini->state = STATE_ALIVE;
	mini->attr_bits = attr_bits;
	mini->hurt_sound = CORE_MINI_HURT_SOUND;
	mini->hit_box = CORE_MINI_HIT;
	mini->view_box = CORE_MINI_VIEW;
}

void CoreSetUpShells(NPCHAR *front, NPCHAR *back)
{
	for (NPCHAR *shell : {front, back})
	{
		shell->state = STATE_ALIVE;
		// The rest of a shell's settings wait for its first ActShell call, which acts on this
		// state.
		shell->action_no = CORE_SHELL_SETUP;
	}
}

void CoreSetUpHits(NPCHAR *first, unsigned short attr_bits)
{
	for (int i = 0; i < CORE_HITS; ++i)
	{
		NPCHAR *hit = &first[i];
		hit->state = STATE_ALIVE;
		hit->attr_bits = attr_bits;
		hit->counter1 = i;
		hit->hit_box = kHitBoxes[i];
	}
}

void CoreHitAct(NPCHAR *hit, const NPCHAR *body)
{
	// Keeps a stray counter1 from indexing past kHitPlaces.
	if (hit->counter1 < 0 || hit->counter1 >= CORE_HITS)
		return; // not one of the four places
	const Offset &place = kHitPlaces[hit->counter1];
	BossPartFollow(hit, body, place.dx, place.dy);
}

void CoreFrontAct(NPCHAR *front, const NPCHAR *body)
{
	// The offset is negative but a view box extent is positive, hence the sign change to 0x4800.
	ActShell(front, body, kFrontFrames, CORE_FRONT_DX, CORE_FRONT_FRAME_SHUT, CORE_FRONT_FRAME_NONE, -CORE_FRONT_DX);
}

void CoreBackAct(NPCHAR *back, const NPCHAR *body)
{
	ActShell(back, body, kBackFrames, CORE_BACK_DX, CORE_SHELL_FRAME_OPEN, CORE_BACK_FRAME_NONE, CORE_BACK_DX);
}

void CoreShellSmoke(const NPCHAR *front)
{
	for (int i = 0; i < 8; ++i)
	{
		// Each draw has its own statement because C++ does not fix the order in which call
		// arguments are evaluated.
		const int vy = Random(-256, 256);
		const int vx = Random(-512, 512);
		const int c = Random(-32, 16);
		SetNpChar(NPC_TYPE_SMOKE, front->x + c * 0x200, front->y, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
}

void CoreDeathSmoke(const NPCHAR *body, int speed, int dy_range, int dx_range, int start)
{
	const int vy = Random(-speed, speed) * 0x200;
	const int vx = Random(-speed, speed) * 0x200;
	const int dy = Random(-dy_range, dy_range);
	const int dx = Random(-dx_range, dx_range);
	SetNpChar(NPC_TYPE_SMOKE, body->x + dx * 0x200, body->y + dy * 0x200, vx, vy, 0, nullptr, start);
}

void CoreMiniLeave(NPCHAR *mini, int flying_state)
{
	mini->action_no = flying_state;
	mini->anim_frame = CORE_MINI_FRAME_DARK;
	mini->vy = 0;
	mini->vx = 0x20;
}

void CoreMiniFlyOff(NPCHAR *mini)
{
	// Speed grows before the move and has no cap: after CoreMiniLeave's 0x20 the first step is
	// 0x40, the next 0x60.
	mini->vx += 0x20;
	mini->x += mini->vx;
	if (mini->x > (gMap.width + 2) * 0x2000)
		NpcRemove(mini);
}
