// The NPC pool: records, entity files, spawning, the frame pass, drawing,
// death and drops, and the operations the event script drives.
#pragma once

#include "Common.h"
#include "DataFormats.h"
#include "Draw.h"
#include "FreeSlots.h"

enum
{
	NPC_MAX = 512,
	// First slot of the stage's entity-file NPCs; record i goes to 170 + i.
	NPC_ENTITY_FIRST_SLOT = 170,
	// First slot searched by debris, pickups and short-lived projectiles.
	NPC_DEBRIS_FIRST_SLOT = 0x100
};

// The types the engine itself spawns or recognises.
enum
{
	NPC_TYPE_CRYSTAL = 1,     // an experience crystal (drops, pickup)
	NPC_TYPE_PLACEHOLDER = 3, // what VanishNpChar turns an NPC into
	NPC_TYPE_SMOKE = 4,       // a smoke puff
	NPC_TYPE_WATER_DROP = 73, // the player's splash
	NPC_TYPE_MISSILES = 86,   // a missile pickup
	NPC_TYPE_LIFE = 87        // a life pickup
};

// state bits besides STATE_ALIVE.
enum
{
	NPC_STATE_KILLED = 0x08,     // finished by LoseNpChar in the bullet pass
	NPC_STATE_PASS_DAMAGE = 0x10 // boss parts: damage goes to part 0
};

// attr_bits.
enum
{
	NPC_ATTR_PUSH_SOFT = 0x0001,
	NPC_ATTR_PASS_44 = 0x0002,
	NPC_ATTR_BLOCK_SHOTS = 0x0004,
	NPC_ATTR_NO_MAP = 0x0008,
	NPC_ATTR_SPRING = 0x0010,
	NPC_ATTR_SHOOTABLE = 0x0020,
	NPC_ATTR_PUSH_HARD = 0x0040,
	NPC_ATTR_HURT_MOVING = 0x0080,
	NPC_ATTR_TOUCH_EVENT = 0x0100,
	NPC_ATTR_DEATH_EVENT = 0x0200,
	NPC_ATTR_SPARE = 0x0400,
	NPC_ATTR_IF_FLAG = 0x0800,
	NPC_ATTR_FACE_RIGHT = 0x1000,
	NPC_ATTR_CHECKABLE = 0x2000,
	NPC_ATTR_IF_NO_FLAG = 0x4000,
	NPC_ATTR_DAMAGE_NUMBERS = 0x8000
};

// Keeps the pool's free-slot map in step with a write of a record's state;
// does nothing for records outside gNPC (boss parts, copies).
void NoteNpCharState(const void *field, unsigned char value);
typedef WatchedState<unsigned char, NoteNpCharState> NPC_STATE;

// One NPC or boss part.
struct NPCHAR
{
	NPC_STATE state;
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

// A point or cue published by one behaviour for others, in world units.
extern int gSuperXpos;
extern int gSuperYpos;
// The last enemy shot and the frames an ally keeps aiming at it.
extern int gAllyShoot_x;
extern int gAllyShoot_y;
extern int gAllyShoot_wait;

void InitNpChar();
// The first slot at or after `start` whose state is 0, or -1 (also for a
// start below 0 or past the pool); read from the free-slot map.
int FreeNpCharSlot(int start);
// After a copy into gNPC that bypassed the state fields (memcpy of the
// whole pool), rebuilds the free-slot map from the records.
void SyncNpCharFreeSlots();
// True when the free-slot map agrees with every record's state.
bool NpCharFreeSlotsExact();
// The stage's entity file, relative to the data directory.
bool LoadEvent(const char *name);
// One new NPC in the first free slot from `start`; nothing when none is free.
void SetNpChar(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start);

void ActNpChar();
void PutNpChar(int fx, int fy);
// Draws one record as PutNpChar draws an alive NPC, from `surface`: the
// pixel of hurt jitter, the damage shown once it has stopped, the view box's
// side by its facing. The boss engine draws its parts with it.
void PutNpCharRecord(NPCHAR *npc, int fx, int fy, SurfaceID surface);
void LoseNpChar(NPCHAR *npc, bool vanish);
void VanishNpChar(NPCHAR *npc);
void SetDestroyNpChar(int x, int y, int range, int n);
void SetDestroyNpCharUp(int x, int y, int range, int n);
void SetExpObjects(int x, int y, int amount);
bool SetBulletObject(int x, int y, int amount);
bool SetLifeObject(int x, int y, int amount);

// Operations of the event script; NPCs are found by event number or type.
void ChangeNpCharByEvent(int event, int type, int direction);
void ChangeCheckableNpCharByEvent(int event, int type, int direction);
void SetNpCharActionNo(int event, int action, int direction);
void MoveNpChar(int event, int x, int y, int direction);
void BackStepMyChar(int d);
void DeleteNpCharEvent(int event);
void DeleteNpCharCode(int type, bool smoke);
bool IsNpCharCode(int type);
bool GetNpCharAlive(int event);

// The position of the record in `slot`; a slot outside the pool leaves x and y
// as they are.
void GetNpCharPosition(int *x, int *y, int slot);
int CountAliveNpChar();
