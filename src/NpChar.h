// The NPC pool.
#pragma once

#include "Common.h"
#include "Draw.h"

enum { NPC_MAX = 512 };

// One NPC or boss part.
struct NPCHAR
{
	unsigned char state;
	unsigned int hit_flags;
	int x;
	int y;
	int vx;
	int vy;
	int vx2;
	int vy2;
	int target_x;
	int target_y;
	int npc_code;
	int flag_no;
	int event_no;
	SurfaceID surface;
	int hurt_sound;
	int death_sound;
	int life;
	int exp;
	int size_class;
	int direction;
	unsigned short attr_bits;
	RECT rect;
	int anim_wait;
	int anim_frame;
	int counter1;
	int counter2;
	int action_no;
	int action_wait;
	SIDE_BOX hit_box;
	SIDE_BOX view_box;
	unsigned char hurt_timer;
	int damage_shown;
	int contact_damage;
	NPCHAR *parent;
};

extern NPCHAR gNPC[NPC_MAX];

void InitNpChar();
void ActNpChar();
void PutNpChar(int fx, int fy);
// The stage's entity file, relative to the data directory.
bool LoadEvent(const char *name);
// One new NPC in the first free slot from `start`.
void SetNpChar(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start);
