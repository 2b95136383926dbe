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
void ActMyChar(bool key);
void AnimationMyChar(bool key);
// Camera values are in 1/512 pixels.
void PutMyChar(int camera_x, int camera_y);

// Operations for script commands.
void ShowMyChar(bool show);
void GetMyCharPosition(int *x, int *y);
// Puts the player at (x, y) in 1/512 pixels and resets its speed and camera.
void SetMyCharPosition(int x, int y);
void MoveMyChar(int x, int y);
void PitMyChar();
void ResetCheck();
void ZeroMyCharXMove();
int GetUnitMyChar();
void ChangeMyUnit(unsigned char unit);
// 3 takes the inspect pose; below 10 a facing; from 10 on, turn toward the
// first NPC entry with that event number.
void SetMyCharDirect(unsigned char d);
void EquipItem(int bits, bool on);

// Looping hums: 1 the two-tone hum at a frequency, 2 the single hum.
// Frequencies outside 0..9999 are ignored.
void SetNoise(int no, int freq);
void CutNoise();
void ResetNoise();
void SleepNoise();
