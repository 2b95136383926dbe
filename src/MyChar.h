// The player record, its control and physics, animation and drawing.
#pragma once

#include "Common.h"

enum MyState
{
	MY_STATE_INSPECT = 0x01,
	MY_STATE_HIDDEN = 0x02,
	MY_STATE_WALKING = 0x04,
	MY_STATE_PUSHED = 0x20
};

enum MyEquip
{
	MY_EQUIP_THRUST_UP = 0x001,
	MY_EQUIP_MAP = 0x002,
	MY_EQUIP_EXP_GUARD = 0x004,
	MY_EQUIP_RAPID = 0x008,
	MY_EQUIP_AIR = 0x010,
	MY_EQUIP_THRUST_4WAY = 0x020,
	MY_EQUIP_ALT_SPRITE = 0x040,
	MY_EQUIP_STARS = 0x080,
	MY_EQUIP_TIMER = 0x100
};

struct MYCHAR
{
	unsigned char state;
	unsigned int hit_flags;
	int direction;
	unsigned char look_up;
	unsigned char look_down;
	int unit;
	unsigned int equip;
	int x;
	int y;
	int target_x;
	int target_y;
	int lookahead_x;
	int lookahead_y;
	int vx;
	int vy;
	int anim_wait;
	int anim_frame;
	SIDE_BOX hit_box;
	SIDE_BOX view_box;
	RECT rect;
	RECT weapon_rect;
	int exp_flash;
	int exp_shown;
	unsigned char hurt_timer;
	unsigned char autofire_count;
	unsigned char bubble_anim;
	short life;
	short stars;
	short max_life;
	int life_shown;
	int life_shown_wait;
	int air;
	int air_shown;
	unsigned char splashed;
	unsigned char nothing_found;
	unsigned char boost_mode;
	int boost_fuel;
};

extern MYCHAR gMC;

void InitMyChar();
void ActMyChar(bool bKey);
void AnimationMyChar(bool bKey);
void PutMyChar(int fx, int fy);
void CutNoise();
void ResetNoise();
void SleepNoise();
// Puts the player at (x, y) in 1/512 pixels.
void SetMyCharPosition(int x, int y);
