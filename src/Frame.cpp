/*
 * Eases a camera toward a followed point, keeps it inside the map and then shakes it, one step per
 * MoveFrame3 call. The target is kept as two pointers, so the view tracks whatever those
 * coordinates hold at the time of the call. The setters change only the target or the counters,
 * while SetFramePosition and SetFrameMyChar move the view at once and leave the target in place.
 */
#include "Frame.h"

#include "Boss.h"
#include "Map.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpChar.h"

FRAME_STATE gFrame;

namespace
{

// From the camera position to the screen centre, world units.
constexpr int kHalfScreenW = 0x14000;
constexpr int kHalfScreenH = 0xF000;

// Keeps the screen inside the map; a map smaller than the screen gives a
// negative limit, which wins, so the view shows space beyond its edge.
void ClampToMap(int *x, int *y)
{
	short width = 0;
	short height = 0;
	GetMapData(nullptr, &width, &height);

	// Values from -511 to -1 are less than one 0x200 step outside and are left alone.
	if (*x < -511)
		*x = 0;
	if (*y < -511)
		*y = 0;

	// The view spans 20 by 15 tiles of 0x2000, and the limit stops one tile sooner: a map 21 wide
	// gives 0.
	const int max_x = (width - 21) * 0x2000;
	const int max_y = (height - 16) * 0x2000;
	if (*x > max_x)
		*x = max_x;
	if (*y > max_y)
		*y = max_y;
}

void Follow(int *target_x, int *target_y, int wait)
{
	gFrame.target_x = target_x;
	gFrame.target_y = target_y;
	gFrame.wait = wait;
}

} // namespace

void MoveFrame3()
{
	if (gFrame.target_x != nullptr && gFrame.target_y != nullptr && gFrame.wait >= 1)
	{
		// With wait 16, a gap of 0x2000 closes by 0x200. Division truncates, so a gap smaller than
		// wait no longer moves the view.
		gFrame.x += (*gFrame.target_x - kHalfScreenW - gFrame.x) / gFrame.wait;
		gFrame.y += (*gFrame.target_y - kHalfScreenH - gFrame.y) / gFrame.wait;
	}

	ClampToMap(&gFrame.x, &gFrame.y);

	// Shaking after the clamp lets the view cross the map edge briefly. While the strong shake
	// runs, the weak count stands still.
	if (gFrame.quake2 != 0)
	{
		const int dx = Random(-5, 5);
		const int dy = Random(-3, 3);
		gFrame.x += dx * 0x200;
		gFrame.y += dy * 0x200;
		--gFrame.quake2;
	}
	else if (gFrame.quake != 0)
	{
		const int dx = Random(-1, 1);
		const int dy = Random(-1, 1);
		gFrame.x += dx * 0x200;
		gFrame.y += dy * 0x200;
		--gFrame.quake;
	}
}

void GetFramePosition(int *fx, int *fy)
{
	*fx = gFrame.x;
	*fy = gFrame.y;
}

void SetFramePosition(int fx, int fy)
{
	gFrame.quake = 0;
	gFrame.quake2 = 0;
	gFrame.x = fx;
	gFrame.y = fy;
	ClampToMap(&gFrame.x, &gFrame.y);
}

void SetFrameMyChar()
{
	// The player's own position, not the look-ahead point.
	gFrame.x = gMC.x - kHalfScreenW;
	gFrame.y = gMC.y - kHalfScreenH;
	ClampToMap(&gFrame.x, &gFrame.y);
}

void SetFrameTargetMyChar(int wait)
{
	if (wait < 1)
		return;
	Follow(&gMC.target_x, &gMC.target_y, wait);
}

void SetFrameTargetNpChar(int event, int wait)
{
	if (wait < 1)
		return;

	// The first match in array order wins; without one the previous target stays.
	for (NPCHAR &npc : gNPC)
	{
		if (npc.event_no == event)
		{
			Follow(&npc.x, &npc.y, wait);
			return;
		}
	}
}

void SetFrameTargetBoss(int part, int wait)
{
	if (wait < 1 || part < 0 || part >= BOSS_MAX)
		return;
	Follow(&gBoss[part].x, &gBoss[part].y, wait);
}

void SetQuake(int frames)
{
	if (frames >= 0)
		gFrame.quake = frames;
}

void SetQuake2(int frames)
{
	if (frames >= 0)
		gFrame.quake2 = frames;
}

void ResetQuake()
{
	gFrame.quake = 0;
	gFrame.quake2 = 0;
}
