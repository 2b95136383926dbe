// The NPC behaviours: one function a type, ActNpc000 .. ActNpc360, reached
// through gpNpcFuncTbl, and the small helpers of the moves that nearly every
// behaviour makes (animation, facing, gravity, smoke, shots, aiming, frame
// lists). Each helper does exactly what its comment says and draws its
// random numbers in the stated order; a behaviour that moves a little
// differently writes its move out instead of bending a helper.
#pragma once

#include <cstddef>

#include "Caret.h"
#include "Collision.h"
#include "Common.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"
#include "Triangle.h"

// ---------------------------------------------------------------------------
// The behaviours

void ActNpc000(NPCHAR *npc);
void ActNpc001(NPCHAR *npc);
void ActNpc002(NPCHAR *npc);
void ActNpc003(NPCHAR *npc);
void ActNpc004(NPCHAR *npc);
void ActNpc005(NPCHAR *npc);
void ActNpc006(NPCHAR *npc);
void ActNpc007(NPCHAR *npc);
void ActNpc008(NPCHAR *npc);
void ActNpc009(NPCHAR *npc);
void ActNpc010(NPCHAR *npc);
void ActNpc011(NPCHAR *npc);
void ActNpc012(NPCHAR *npc);
void ActNpc013(NPCHAR *npc);
void ActNpc014(NPCHAR *npc);
void ActNpc015(NPCHAR *npc);
void ActNpc016(NPCHAR *npc);
void ActNpc017(NPCHAR *npc);
void ActNpc018(NPCHAR *npc);
void ActNpc019(NPCHAR *npc);
void ActNpc020(NPCHAR *npc);
void ActNpc021(NPCHAR *npc);
void ActNpc022(NPCHAR *npc);
void ActNpc023(NPCHAR *npc);
void ActNpc024(NPCHAR *npc);
void ActNpc025(NPCHAR *npc);
void ActNpc026(NPCHAR *npc);
void ActNpc027(NPCHAR *npc);
void ActNpc028(NPCHAR *npc);
void ActNpc029(NPCHAR *npc);
void ActNpc030(NPCHAR *npc);
void ActNpc031(NPCHAR *npc);
void ActNpc032(NPCHAR *npc);
void ActNpc033(NPCHAR *npc);
void ActNpc034(NPCHAR *npc);
void ActNpc035(NPCHAR *npc);
void ActNpc036(NPCHAR *npc);
void ActNpc037(NPCHAR *npc);
void ActNpc038(NPCHAR *npc);
void ActNpc039(NPCHAR *npc);
void ActNpc040(NPCHAR *npc);
void ActNpc041(NPCHAR *npc);
void ActNpc042(NPCHAR *npc);
void ActNpc043(NPCHAR *npc);
void ActNpc044(NPCHAR *npc);
void ActNpc045(NPCHAR *npc);
void ActNpc046(NPCHAR *npc);
void ActNpc047(NPCHAR *npc);
void ActNpc048(NPCHAR *npc);
void ActNpc049(NPCHAR *npc);
void ActNpc050(NPCHAR *npc);
void ActNpc051(NPCHAR *npc);
void ActNpc052(NPCHAR *npc);
void ActNpc053(NPCHAR *npc);
void ActNpc054(NPCHAR *npc);
void ActNpc055(NPCHAR *npc);
void ActNpc056(NPCHAR *npc);
void ActNpc057(NPCHAR *npc);
void ActNpc058(NPCHAR *npc);
void ActNpc059(NPCHAR *npc);
void ActNpc060(NPCHAR *npc);
void ActNpc061(NPCHAR *npc);
void ActNpc062(NPCHAR *npc);
void ActNpc063(NPCHAR *npc);
void ActNpc064(NPCHAR *npc);
void ActNpc065(NPCHAR *npc);
void ActNpc066(NPCHAR *npc);
void ActNpc067(NPCHAR *npc);
void ActNpc068(NPCHAR *npc);
void ActNpc069(NPCHAR *npc);
void ActNpc070(NPCHAR *npc);
void ActNpc071(NPCHAR *npc);
void ActNpc072(NPCHAR *npc);
void ActNpc073(NPCHAR *npc);
void ActNpc074(NPCHAR *npc);
void ActNpc075(NPCHAR *npc);
void ActNpc076(NPCHAR *npc);
void ActNpc077(NPCHAR *npc);
void ActNpc078(NPCHAR *npc);
void ActNpc079(NPCHAR *npc);
void ActNpc080(NPCHAR *npc);
void ActNpc081(NPCHAR *npc);
void ActNpc082(NPCHAR *npc);
void ActNpc083(NPCHAR *npc);
void ActNpc084(NPCHAR *npc);
void ActNpc085(NPCHAR *npc);
void ActNpc086(NPCHAR *npc);
void ActNpc087(NPCHAR *npc);
void ActNpc088(NPCHAR *npc);
void ActNpc089(NPCHAR *npc);
void ActNpc090(NPCHAR *npc);
void ActNpc091(NPCHAR *npc);
void ActNpc092(NPCHAR *npc);
void ActNpc093(NPCHAR *npc);
void ActNpc094(NPCHAR *npc);
void ActNpc095(NPCHAR *npc);
void ActNpc096(NPCHAR *npc);
void ActNpc097(NPCHAR *npc);
void ActNpc098(NPCHAR *npc);
void ActNpc099(NPCHAR *npc);
void ActNpc100(NPCHAR *npc);
void ActNpc101(NPCHAR *npc);
void ActNpc102(NPCHAR *npc);
void ActNpc103(NPCHAR *npc);
void ActNpc104(NPCHAR *npc);
void ActNpc105(NPCHAR *npc);
void ActNpc106(NPCHAR *npc);
void ActNpc107(NPCHAR *npc);
void ActNpc108(NPCHAR *npc);
void ActNpc109(NPCHAR *npc);
void ActNpc110(NPCHAR *npc);
void ActNpc111(NPCHAR *npc);
void ActNpc112(NPCHAR *npc);
void ActNpc113(NPCHAR *npc);
void ActNpc114(NPCHAR *npc);
void ActNpc115(NPCHAR *npc);
void ActNpc116(NPCHAR *npc);
void ActNpc117(NPCHAR *npc);
void ActNpc118(NPCHAR *npc);
void ActNpc119(NPCHAR *npc);
void ActNpc120(NPCHAR *npc);
void ActNpc121(NPCHAR *npc);
void ActNpc122(NPCHAR *npc);
void ActNpc123(NPCHAR *npc);
void ActNpc124(NPCHAR *npc);
void ActNpc125(NPCHAR *npc);
void ActNpc126(NPCHAR *npc);
void ActNpc127(NPCHAR *npc);
void ActNpc128(NPCHAR *npc);
void ActNpc129(NPCHAR *npc);
void ActNpc130(NPCHAR *npc);
void ActNpc131(NPCHAR *npc);
void ActNpc132(NPCHAR *npc);
void ActNpc133(NPCHAR *npc);
void ActNpc134(NPCHAR *npc);
void ActNpc135(NPCHAR *npc);
void ActNpc136(NPCHAR *npc);
void ActNpc137(NPCHAR *npc);
void ActNpc138(NPCHAR *npc);
void ActNpc139(NPCHAR *npc);
void ActNpc140(NPCHAR *npc);
void ActNpc141(NPCHAR *npc);
void ActNpc142(NPCHAR *npc);
void ActNpc143(NPCHAR *npc);
void ActNpc144(NPCHAR *npc);
void ActNpc145(NPCHAR *npc);
void ActNpc146(NPCHAR *npc);
void ActNpc147(NPCHAR *npc);
void ActNpc148(NPCHAR *npc);
void ActNpc149(NPCHAR *npc);
void ActNpc150(NPCHAR *npc);
void ActNpc151(NPCHAR *npc);
void ActNpc152(NPCHAR *npc);
void ActNpc153(NPCHAR *npc);
void ActNpc154(NPCHAR *npc);
void ActNpc155(NPCHAR *npc);
void ActNpc156(NPCHAR *npc);
void ActNpc157(NPCHAR *npc);
void ActNpc158(NPCHAR *npc);
void ActNpc159(NPCHAR *npc);
void ActNpc160(NPCHAR *npc);
void ActNpc161(NPCHAR *npc);
void ActNpc162(NPCHAR *npc);
void ActNpc163(NPCHAR *npc);
void ActNpc164(NPCHAR *npc);
void ActNpc165(NPCHAR *npc);
void ActNpc166(NPCHAR *npc);
void ActNpc167(NPCHAR *npc);
void ActNpc168(NPCHAR *npc);
void ActNpc169(NPCHAR *npc);
void ActNpc170(NPCHAR *npc);
void ActNpc171(NPCHAR *npc);
void ActNpc172(NPCHAR *npc);
void ActNpc173(NPCHAR *npc);
void ActNpc174(NPCHAR *npc);
void ActNpc175(NPCHAR *npc);
void ActNpc176(NPCHAR *npc);
void ActNpc177(NPCHAR *npc);
void ActNpc178(NPCHAR *npc);
void ActNpc179(NPCHAR *npc);
void ActNpc180(NPCHAR *npc);
void ActNpc181(NPCHAR *npc);
void ActNpc182(NPCHAR *npc);
void ActNpc183(NPCHAR *npc);
void ActNpc184(NPCHAR *npc);
void ActNpc185(NPCHAR *npc);
void ActNpc186(NPCHAR *npc);
void ActNpc187(NPCHAR *npc);
void ActNpc188(NPCHAR *npc);
void ActNpc189(NPCHAR *npc);
void ActNpc190(NPCHAR *npc);
void ActNpc191(NPCHAR *npc);
void ActNpc192(NPCHAR *npc);
void ActNpc193(NPCHAR *npc);
void ActNpc194(NPCHAR *npc);
void ActNpc195(NPCHAR *npc);
void ActNpc196(NPCHAR *npc);
void ActNpc197(NPCHAR *npc);
void ActNpc198(NPCHAR *npc);
void ActNpc199(NPCHAR *npc);
void ActNpc200(NPCHAR *npc);
void ActNpc201(NPCHAR *npc);
void ActNpc202(NPCHAR *npc);
void ActNpc203(NPCHAR *npc);
void ActNpc204(NPCHAR *npc);
void ActNpc205(NPCHAR *npc);
void ActNpc206(NPCHAR *npc);
void ActNpc207(NPCHAR *npc);
void ActNpc208(NPCHAR *npc);
void ActNpc209(NPCHAR *npc);
void ActNpc210(NPCHAR *npc);
void ActNpc211(NPCHAR *npc);
void ActNpc212(NPCHAR *npc);
void ActNpc213(NPCHAR *npc);
void ActNpc214(NPCHAR *npc);
void ActNpc215(NPCHAR *npc);
void ActNpc216(NPCHAR *npc);
void ActNpc217(NPCHAR *npc);
void ActNpc218(NPCHAR *npc);
void ActNpc219(NPCHAR *npc);
void ActNpc220(NPCHAR *npc);
void ActNpc221(NPCHAR *npc);
void ActNpc222(NPCHAR *npc);
void ActNpc223(NPCHAR *npc);
void ActNpc224(NPCHAR *npc);
void ActNpc225(NPCHAR *npc);
void ActNpc226(NPCHAR *npc);
void ActNpc227(NPCHAR *npc);
void ActNpc228(NPCHAR *npc);
void ActNpc229(NPCHAR *npc);
void ActNpc230(NPCHAR *npc);
void ActNpc231(NPCHAR *npc);
void ActNpc232(NPCHAR *npc);
void ActNpc233(NPCHAR *npc);
void ActNpc234(NPCHAR *npc);
void ActNpc235(NPCHAR *npc);
void ActNpc236(NPCHAR *npc);
void ActNpc237(NPCHAR *npc);
void ActNpc238(NPCHAR *npc);
void ActNpc239(NPCHAR *npc);
void ActNpc240(NPCHAR *npc);
void ActNpc241(NPCHAR *npc);
void ActNpc242(NPCHAR *npc);
void ActNpc243(NPCHAR *npc);
void ActNpc244(NPCHAR *npc);
void ActNpc245(NPCHAR *npc);
void ActNpc246(NPCHAR *npc);
void ActNpc247(NPCHAR *npc);
void ActNpc248(NPCHAR *npc);
void ActNpc249(NPCHAR *npc);
void ActNpc250(NPCHAR *npc);
void ActNpc251(NPCHAR *npc);
void ActNpc252(NPCHAR *npc);
void ActNpc253(NPCHAR *npc);
void ActNpc254(NPCHAR *npc);
void ActNpc255(NPCHAR *npc);
void ActNpc256(NPCHAR *npc);
void ActNpc257(NPCHAR *npc);
void ActNpc258(NPCHAR *npc);
void ActNpc259(NPCHAR *npc);
void ActNpc260(NPCHAR *npc);
void ActNpc261(NPCHAR *npc);
void ActNpc262(NPCHAR *npc);
void ActNpc263(NPCHAR *npc);
void ActNpc264(NPCHAR *npc);
void ActNpc265(NPCHAR *npc);
void ActNpc266(NPCHAR *npc);
void ActNpc267(NPCHAR *npc);
void ActNpc268(NPCHAR *npc);
void ActNpc269(NPCHAR *npc);
void ActNpc270(NPCHAR *npc);
void ActNpc271(NPCHAR *npc);
void ActNpc272(NPCHAR *npc);
void ActNpc273(NPCHAR *npc);
void ActNpc274(NPCHAR *npc);
void ActNpc275(NPCHAR *npc);
void ActNpc276(NPCHAR *npc);
void ActNpc277(NPCHAR *npc);
void ActNpc278(NPCHAR *npc);
void ActNpc279(NPCHAR *npc);
void ActNpc280(NPCHAR *npc);
void ActNpc281(NPCHAR *npc);
void ActNpc282(NPCHAR *npc);
void ActNpc283(NPCHAR *npc);
void ActNpc284(NPCHAR *npc);
void ActNpc285(NPCHAR *npc);
void ActNpc286(NPCHAR *npc);
void ActNpc287(NPCHAR *npc);
void ActNpc288(NPCHAR *npc);
void ActNpc289(NPCHAR *npc);
void ActNpc290(NPCHAR *npc);
void ActNpc291(NPCHAR *npc);
void ActNpc292(NPCHAR *npc);
void ActNpc293(NPCHAR *npc);
void ActNpc294(NPCHAR *npc);
void ActNpc295(NPCHAR *npc);
void ActNpc296(NPCHAR *npc);
void ActNpc297(NPCHAR *npc);
void ActNpc298(NPCHAR *npc);
void ActNpc299(NPCHAR *npc);
void ActNpc300(NPCHAR *npc);
void ActNpc301(NPCHAR *npc);
void ActNpc302(NPCHAR *npc);
void ActNpc303(NPCHAR *npc);
void ActNpc304(NPCHAR *npc);
void ActNpc305(NPCHAR *npc);
void ActNpc306(NPCHAR *npc);
void ActNpc307(NPCHAR *npc);
void ActNpc308(NPCHAR *npc);
void ActNpc309(NPCHAR *npc);
void ActNpc310(NPCHAR *npc);
void ActNpc311(NPCHAR *npc);
void ActNpc312(NPCHAR *npc);
void ActNpc313(NPCHAR *npc);
void ActNpc314(NPCHAR *npc);
void ActNpc315(NPCHAR *npc);
void ActNpc316(NPCHAR *npc);
void ActNpc317(NPCHAR *npc);
void ActNpc318(NPCHAR *npc);
void ActNpc319(NPCHAR *npc);
void ActNpc320(NPCHAR *npc);
void ActNpc321(NPCHAR *npc);
void ActNpc322(NPCHAR *npc);
void ActNpc323(NPCHAR *npc);
void ActNpc324(NPCHAR *npc);
void ActNpc325(NPCHAR *npc);
void ActNpc326(NPCHAR *npc);
void ActNpc327(NPCHAR *npc);
void ActNpc328(NPCHAR *npc);
void ActNpc329(NPCHAR *npc);
void ActNpc330(NPCHAR *npc);
void ActNpc331(NPCHAR *npc);
void ActNpc332(NPCHAR *npc);
void ActNpc333(NPCHAR *npc);
void ActNpc334(NPCHAR *npc);
void ActNpc335(NPCHAR *npc);
void ActNpc336(NPCHAR *npc);
void ActNpc337(NPCHAR *npc);
void ActNpc338(NPCHAR *npc);
void ActNpc339(NPCHAR *npc);
void ActNpc340(NPCHAR *npc);
void ActNpc341(NPCHAR *npc);
void ActNpc342(NPCHAR *npc);
void ActNpc343(NPCHAR *npc);
void ActNpc344(NPCHAR *npc);
void ActNpc345(NPCHAR *npc);
void ActNpc346(NPCHAR *npc);
void ActNpc347(NPCHAR *npc);
void ActNpc348(NPCHAR *npc);
void ActNpc349(NPCHAR *npc);
void ActNpc350(NPCHAR *npc);
void ActNpc351(NPCHAR *npc);
void ActNpc352(NPCHAR *npc);
void ActNpc353(NPCHAR *npc);
void ActNpc354(NPCHAR *npc);
void ActNpc355(NPCHAR *npc);
void ActNpc356(NPCHAR *npc);
void ActNpc357(NPCHAR *npc);
void ActNpc358(NPCHAR *npc);
void ActNpc359(NPCHAR *npc);
void ActNpc360(NPCHAR *npc);

// ---------------------------------------------------------------------------
// Shared helpers

// The caret a projectile leaves where it ends.
enum
{
	CARET_PROJECTILE_END = 2
};

// "to state n": a new state with its frame count restarted.
inline void NpcToState(NPCHAR *npc, int state)
{
	npc->action_no = state;
	npc->action_wait = 0;
}

// The animation step: anim_wait counts up, and once it is above `wait` it
// restarts and the frame advances (a new frame every wait + 1 frames); then,
// advanced or not, a frame above `last` wraps back to `first`.
inline void NpcAnimate(NPCHAR *npc, int wait, int first, int last)
{
	if (++npc->anim_wait > wait)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > last)
		npc->anim_frame = first;
}

// The animation step that stops on its last frame instead of wrapping.
inline void NpcAnimateHold(NPCHAR *npc, int wait, int last)
{
	if (++npc->anim_wait > wait)
	{
		npc->anim_wait = 0;
		++npc->anim_frame;
	}
	if (npc->anim_frame > last)
		npc->anim_frame = last;
}

// Faces the player; level with him it faces right.
inline void NpcFacePlayer(NPCHAR *npc)
{
	npc->direction = gMC.x < npc->x ? FACING_LEFT : FACING_RIGHT;
}

// Faces the player; level with him it faces left.
inline void NpcFacePlayerTiesLeft(NPCHAR *npc)
{
	npc->direction = gMC.x > npc->x ? FACING_RIGHT : FACING_LEFT;
}

// The player strictly inside the window from x - left to x + right and from
// y - above to y + below around the NPC.
inline bool NpcPlayerWithin(const NPCHAR *npc, int left, int right, int above, int below)
{
	return npc->x - left < gMC.x && gMC.x < npc->x + right && npc->y - above < gMC.y &&
	       gMC.y < npc->y + below;
}

// The symmetric window: within +-h horizontally and +-v vertically, strictly.
inline bool NpcPlayerWithin(const NPCHAR *npc, int h, int v)
{
	return NpcPlayerWithin(npc, h, h, v, v);
}

// A spawn relative to the NPC: type at (x + dx, y + dy) with the given speed,
// direction and parent, in the first free slot from `start`.
inline void NpcSpawn(const NPCHAR *npc, int type, int dx = 0, int dy = 0, int vx = 0, int vy = 0, int direction = 0,
                     NPCHAR *parent = nullptr, int start = NPC_DEBRIS_FIRST_SLOT)
{
	SetNpChar(type, npc->x + dx, npc->y + dy, vx, vy, direction, parent, start);
}

// A caret of kind `kind` at the NPC's position, direction 0.
inline void NpcCaret(const NPCHAR *npc, int kind)
{
	SetCaret(npc->x, npc->y, kind, 0);
}

// The physics tail: gravity, the fall speed capped at `cap`, then the move.
inline void NpcPhysicsTail(NPCHAR *npc, int gravity, int cap)
{
	npc->vy += gravity;
	if (npc->vy > cap)
		npc->vy = cap;
	npc->x += npc->vx;
	npc->y += npc->vy;
}

// The physics tail whose vertical speed is clamped to -cap .. cap.
inline void NpcPhysicsTailClamped(NPCHAR *npc, int gravity, int cap)
{
	npc->vy += gravity;
	if (npc->vy > cap)
		npc->vy = cap;
	if (npc->vy < -cap)
		npc->vy = -cap;
	npc->x += npc->vx;
	npc->y += npc->vy;
}

// One smoke puff (type 4, no parent, from slot 0x100) at a random offset of
// up to `range` pixels each way around (x, y). The four draws come in the
// order in which the arguments are evaluated, last first: vertical speed,
// horizontal speed, y offset, x offset. They are made even when no slot is
// free.
inline void NpcSmokePuff(int x, int y, int range, int vx_min, int vx_max, int vy_min, int vy_max)
{
	const int vy = Random(vy_min, vy_max);
	const int vx = Random(vx_min, vx_max);
	const int dy = Random(-range, range);
	const int dx = Random(-range, range);
	SetNpChar(NPC_TYPE_SMOKE, x + dx * 0x200, y + dy * 0x200, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
}

// One standard puff of the smoke burst around (x, y).
inline void NpcSmokePuff(int x, int y)
{
	NpcSmokePuff(x, y, 12, -341, 341, -0x600, 0);
}

// The smoke burst: `count` standard puffs around the NPC.
inline void NpcSmokeBurst(const NPCHAR *npc, int count)
{
	for (int i = 0; i < count; ++i)
		NpcSmokePuff(npc->x, npc->y);
}

// `count` puffs exactly at (x, y) with random speeds: two draws a puff, the
// vertical speed first.
inline void NpcSmokeAt(int x, int y, int count, int vx_min, int vx_max, int vy_min, int vy_max)
{
	for (int i = 0; i < count; ++i)
	{
		const int vy = Random(vy_min, vy_max);
		const int vx = Random(vx_min, vx_max);
		SetNpChar(NPC_TYPE_SMOKE, x, y, vx, vy, 0, nullptr, NPC_DEBRIS_FIRST_SLOT);
	}
}

// The start of a projectile's end: a contact with any bit of `mask` left by
// the last map pass ends it (caret 2 where it is, slot freed). The caller goes
// on as if nothing happened: the projectile still moves and ages this frame.
inline void NpcProjectileHit(NPCHAR *npc, unsigned int mask = HIT_ANY_SOLID)
{
	if (npc->hit_flags & mask)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		npc->state = 0;
	}
}

// The age half of a projectile's end, after it has moved: counter1 counts
// its frames, and once above `age` it ends with caret 2 at its new place.
inline void NpcProjectileAge(NPCHAR *npc, int age)
{
	if (++npc->counter1 > age)
	{
		NpcCaret(npc, CARET_PROJECTILE_END);
		npc->state = 0;
	}
}

// The angle from the NPC's muzzle (x + ox, y + oy) toward (tx, ty); a
// non-zero spread adds one draw of Random(-spread, spread); modulo 256.
inline unsigned char NpcAimAngle(const NPCHAR *npc, int tx, int ty, int ox, int oy, int spread)
{
	int angle = GetArktan(npc->x + ox - tx, npc->y + oy - ty);
	if (spread != 0)
		angle += Random(-spread, spread);
	return static_cast<unsigned char>(angle & 0xFF);
}

// The speed of `speed` pixels a frame along `angle`.
inline void NpcSpeedAlong(unsigned char angle, int speed, int *vx, int *vy)
{
	*vx = GetCos(angle) * speed;
	*vy = GetSin(angle) * speed;
}

// Aimed at the player from the muzzle, with spread and speed: the speed.
inline void NpcAimAtPlayer(const NPCHAR *npc, int ox, int oy, int spread, int speed, int *vx, int *vy)
{
	NpcSpeedAlong(NpcAimAngle(npc, gMC.x, gMC.y, ox, oy, spread), speed, vx, vy);
}

// A picture that draws nothing.
constexpr RECT NPC_RECT_NONE = {0, 0, 0, 0};

// Entry `index` of a frame list of `count` pictures; an index outside the
// list draws nothing.
inline RECT NpcFrame(const RECT *list, int count, int index)
{
	return index >= 0 && index < count ? list[index] : NPC_RECT_NONE;
}

template <size_t N>
inline RECT NpcFrame(const RECT (&list)[N], int index)
{
	return NpcFrame(list, static_cast<int>(N), index);
}

// Entry `index` of a frame list, or frame 0 when the index is outside it.
template <size_t N>
inline RECT NpcFrameOr0(const RECT (&list)[N], int index)
{
	return index >= 0 && index < static_cast<int>(N) ? list[index] : list[0];
}

// The frame choice at the end of a behaviour: frame anim_frame of the left
// list while the NPC faces left, of the right list for every other direction.
template <size_t N>
inline void NpcSetRect(NPCHAR *npc, const RECT (&left)[N], const RECT (&right)[N])
{
	npc->rect = NpcFrame(npc->direction == FACING_LEFT ? left : right, npc->anim_frame);
}

// One list for every direction.
template <size_t N>
inline void NpcSetRect(NPCHAR *npc, const RECT (&list)[N])
{
	npc->rect = NpcFrame(list, npc->anim_frame);
}

// The blink, in the idle state: Random(0, range) == value starts the blink
// state `blink_state` with frame 1. One draw every frame it runs.
inline void NpcBlinkStart(NPCHAR *npc, int range, int value, int blink_state)
{
	if (Random(0, range) == value)
	{
		NpcToState(npc, blink_state);
		npc->anim_frame = 1;
	}
}

// The blink state: frame 1 is held for `held` more frames, then back to the
// idle state `idle_state` with frame 0 (its wait is not restarted).
inline void NpcBlinkHold(NPCHAR *npc, int held, int idle_state)
{
	if (++npc->action_wait > held)
	{
		npc->action_no = idle_state;
		npc->anim_frame = 0;
	}
}
