#include "NpChar.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Caret.h"
#include "File.h"
#include "Flags.h"
#include "LoadError.h"
#include "MyChar.h"
#include "MyRandom.h"
#include "NpcAct.h"
#include "NpcHit.h"
#include "NpcTbl.h"
#include "Sound.h"
#include "ValueView.h"

NPCHAR gNPC[NPC_MAX];
int gSuperXpos;
int gSuperYpos;
int gAllyShoot_x;
int gAllyShoot_y;
int gAllyShoot_wait;

namespace
{

// The table entry of a type, or null for a type that has no entry or no
// behaviour (a record's type may have been written by a behaviour).
const NPC_TABLE_ENTRY *TableEntry(int type)
{
	if (gNpcTable == nullptr || type < 0 || type >= NPC_TYPE_COUNT || type >= gNpcTableCount)
		return nullptr;
	return &gNpcTable[type];
}

bool ValidType(int type)
{
	return TableEntry(type) != nullptr;
}

// The type's defaults: sheet, sounds, contact damage, size class, life and
// the boxes (pixels to world units). attr_bits and exp are the callers'.
void SetUniqueParameter(NPCHAR *npc)
{
	const NPC_TABLE_ENTRY *entry = TableEntry(npc->npc_code);
	if (entry == nullptr)
		return;
	npc->surface = static_cast<SurfaceID>(entry->surface);
	npc->hurt_sound = entry->hurt_sound;
	npc->death_sound = entry->death_sound;
	npc->contact_damage = static_cast<int>(entry->contact_damage);
	npc->size_class = entry->size_class;
	npc->life = entry->life;
	npc->hit_box.front = entry->hit_box[0] * 0x200;
	npc->hit_box.top = entry->hit_box[1] * 0x200;
	npc->hit_box.back = entry->hit_box[2] * 0x200;
	npc->hit_box.bottom = entry->hit_box[3] * 0x200;
	npc->view_box.front = entry->view_box[0] * 0x200;
	npc->view_box.top = entry->view_box[1] * 0x200;
	npc->view_box.back = entry->view_box[2] * 0x200;
	npc->view_box.bottom = entry->view_box[3] * 0x200;
}

// Makes the record a fresh, alive NPC of the type with the table's defaults.
void Spawn(NPCHAR *npc, int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent)
{
	const NPC_TABLE_ENTRY *entry = TableEntry(type);
	memset(npc, 0, sizeof(*npc));
	npc->state = STATE_ALIVE;
	npc->npc_code = type;
	npc->direction = direction;
	npc->x = x;
	npc->y = y;
	npc->vx = vx;
	npc->vy = vy;
	npc->parent = parent;
	npc->attr_bits = entry->attr_bits;
	npc->exp = static_cast<int>(entry->exp);
	SetUniqueParameter(npc);
}

// A drop or debris record of the engine's own in the first free slot from
// 256; false when the range is full.
bool SpawnDebris(int type, int x, int y, int direction, int *slot_out = nullptr, int from = NPC_DEBRIS_FIRST_SLOT)
{
	if (!ValidType(type))
		return false;
	const int slot = FreeNpCharSlot(from);
	if (slot < 0)
		return false;
	Spawn(&gNPC[slot], type, x, y, 0, 0, direction, nullptr);
	if (slot_out != nullptr)
		*slot_out = slot;
	return true;
}

void DestroyBurst(int x, int y, int range, int n, int direction)
{
	const int k = range / 0x200;
	for (int i = 0; i < n; ++i)
	{
		const int dx = Random(-k, k);
		const int dy = Random(-k, k);
		SpawnDebris(NPC_TYPE_SMOKE, x + dx * 0x200, y + dy * 0x200, direction);
	}
	SetCaret(x, y, 12, 0);
}

// A script direction: toward the player, kept, or as given.
void ApplyScriptDirection(NPCHAR *npc, int direction)
{
	if (direction == FACING_TOWARD_PLAYER)
		npc->direction = npc->x < gMC.x ? FACING_RIGHT : FACING_LEFT;
	else if (direction != FACING_KEEP)
		npc->direction = direction;
}

// The new type's defaults on a record that keeps its place, event, flag,
// target and parent; its behaviour then runs once so that it shows its first
// frame at once.
void ChangeType(NPCHAR *npc, int type, int direction, unsigned short extra_bits)
{
	const NPC_TABLE_ENTRY *entry = TableEntry(type);
	npc->npc_code = type;
	// The entity file's bits 0x0100..0x4000 survive.
	npc->attr_bits = static_cast<unsigned short>((npc->attr_bits & 0x7F00) | entry->attr_bits | extra_bits);
	npc->exp = static_cast<int>(entry->exp);
	SetUniqueParameter(npc);
	npc->state |= STATE_ALIVE;
	npc->action_no = 0;
	npc->action_wait = 0;
	npc->anim_wait = 0;
	npc->anim_frame = 0;
	npc->counter1 = 0;
	npc->counter2 = 0;
	npc->vx = 0;
	npc->vy = 0;
	ApplyScriptDirection(npc, direction);
	gpNpcFuncTbl[type](npc);
}

NPCHAR *FirstAliveByEvent(int event)
{
	for (NPCHAR &npc : gNPC)
	{
		if ((npc.state & STATE_ALIVE) && npc.event_no == event)
			return &npc;
	}
	return nullptr;
}

// One entity-file record as read.
struct EntityRecord
{
	short x;
	short y;
	short flag_no;
	short event_no;
	short npc_code;
	unsigned short bits;
};

} // namespace

namespace
{

// Bit i is set while gNPC[i].state is 0. Every write of a state field goes
// through NoteNpCharState; the bulk writes of the pool resync.
FreeSlotBits<NPC_MAX> sFreeSlots = AllSlotsFree<NPC_MAX>();

} // namespace

void NoteNpCharState(const void *field, unsigned char value)
{
	const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field);
	const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(&gNPC[0]);
	if (at < first || at - first >= sizeof(gNPC))
		return;
	MarkSlot(sFreeSlots, static_cast<int>((at - first) / sizeof(NPCHAR)), value == 0);
}

int FreeNpCharSlot(int start)
{
	if (start < 0)
		return -1;
	const int slot = FirstFreeSlot(sFreeSlots, start);
	// A record written past the state field (a copy into the pool that was
	// not followed by a resync) is caught here rather than overwritten.
	if (slot >= 0 && gNPC[slot].state != 0)
	{
		SyncNpCharFreeSlots();
		return FirstFreeSlot(sFreeSlots, start);
	}
	return slot;
}

void SyncNpCharFreeSlots()
{
	for (int i = 0; i < NPC_MAX; ++i)
		MarkSlot(sFreeSlots, i, gNPC[i].state == 0);
}

bool NpCharFreeSlotsExact()
{
	for (int i = 0; i < NPC_MAX; ++i)
	{
		if (IsSlotMarkedFree(sFreeSlots, i) != (gNPC[i].state == 0))
			return false;
	}
	return true;
}

void InitNpChar()
{
	memset(gNPC, 0, sizeof(gNPC));
	MarkAllSlotsFree(sFreeSlots);
}

// The whole file is read and checked before the pool changes: a refused file
// leaves the pool as it was.
bool LoadEvent(const char *name)
{
	const std::string path = DataFilePath(name);
	size_t size = 0;
	unsigned char *file = static_cast<unsigned char *>(LoadFileToMemory(path.c_str(), &size));
	if (file == nullptr)
	{
		ReportLoadError(path, "the entity file cannot be opened", LOAD_ERROR_MISSING);
		return false;
	}

	std::string problem;
	long count = 0;
	if (size < ENTITY_HEADER_SIZE || memcmp(file, ENTITY_FILE_MAGIC, 3) != 0)
	{
		problem = "not an entity file (no QVE mark)";
	}
	else
	{
		count = ReadLE32Signed(file + 4);
		if (count < 0 || count > ENTITY_MAX_COUNT)
			problem = LoadProblem("entity count %ld is outside 0..%d", count, static_cast<int>(ENTITY_MAX_COUNT));
		else if (size != ENTITY_HEADER_SIZE + static_cast<size_t>(count) * ENTITY_RECORD_SIZE)
			problem = LoadProblem("%zu bytes do not hold the %ld entities it counts", size, count);
	}

	std::vector<EntityRecord> records;
	for (long i = 0; problem.empty() && i < count; ++i)
	{
		const unsigned char *p = file + ENTITY_HEADER_SIZE + i * ENTITY_RECORD_SIZE;
		EntityRecord record;
		record.x = ReadLE16Signed(p);
		record.y = ReadLE16Signed(p + 2);
		record.flag_no = ReadLE16Signed(p + 4);
		record.event_no = ReadLE16Signed(p + 6);
		record.npc_code = ReadLE16Signed(p + 8);
		record.bits = static_cast<unsigned short>(ReadLE16(p + 10));
		if (!ValidType(record.npc_code))
			problem = LoadProblem("entity %ld has NPC type %d, outside the NPC table", i, record.npc_code);
		records.push_back(record);
	}
	free(file);
	if (!problem.empty())
	{
		ReportLoadError(path, problem, LOAD_ERROR_DAMAGED);
		return false;
	}

	InitNpChar();
	for (size_t i = 0; i < records.size(); ++i)
	{
		const EntityRecord &record = records[i];
		const NPC_TABLE_ENTRY *entry = TableEntry(record.npc_code);
		NPCHAR *npc = &gNPC[NPC_ENTITY_FIRST_SLOT + i];
		npc->event_no = record.event_no;
		npc->flag_no = record.flag_no;
		npc->x = record.x * 0x2000;
		// The facing comes from the record's own bits, not the table's.
		npc->direction = (record.bits & NPC_ATTR_FACE_RIGHT) ? FACING_RIGHT : FACING_LEFT;
		npc->npc_code = record.npc_code;
		npc->attr_bits = static_cast<unsigned short>(record.bits | entry->attr_bits);
		npc->y = record.y * 0x2000;
		npc->exp = static_cast<int>(entry->exp);
		SetUniqueParameter(npc);

		// One that does not appear keeps its fields for a script to wake.
		bool appears = true;
		if (npc->attr_bits & NPC_ATTR_IF_FLAG)
			appears = GetNPCFlag(npc->flag_no);
		else if (npc->attr_bits & NPC_ATTR_IF_NO_FLAG)
			appears = !GetNPCFlag(npc->flag_no);
		if (appears)
			npc->state = STATE_ALIVE;
	}
	return true;
}

void SetNpChar(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start)
{
	if (!ValidType(type) || start < 0)
		return;
	const int slot = FreeNpCharSlot(start);
	if (slot < 0)
		return;
	Spawn(&gNPC[slot], type, x, y, vx, vy, direction, parent);
}

// Slot order: an NPC spawned into a later slot runs in this same pass.
void ActNpChar()
{
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;
		if (ValidType(npc.npc_code))
			gpNpcFuncTbl[npc.npc_code](&npc);
		if (npc.hurt_timer != 0)
			--npc.hurt_timer;
	}
}

void PutNpCharRecord(NPCHAR *npc, int fx, int fy, SurfaceID surface)
{
	// A hurt record jitters a pixel sideways; its damage shows once it stops.
	int shake = 0;
	if (npc->hurt_timer != 0)
	{
		shake = (npc->hurt_timer & 0x02) ? 1 : -1;
	}
	else if ((npc->attr_bits & NPC_ATTR_DAMAGE_NUMBERS) && npc->damage_shown != 0)
	{
		SetValueView(&npc->x, &npc->y, npc->damage_shown);
		npc->damage_shown = 0;
	}

	const int side = npc->direction == FACING_LEFT ? npc->view_box.front : npc->view_box.back;
	PutBitmap3(&grcGame, (npc->x - side) / 0x200 - fx / 0x200 + shake, (npc->y - npc->view_box.top) / 0x200 - fy / 0x200,
		&npc->rect, surface);
}

void PutNpChar(int fx, int fy)
{
	for (NPCHAR &npc : gNPC)
		if (npc.state & STATE_ALIVE)
			PutNpCharRecord(&npc, fx, fy, npc.surface);
}

void LoseNpChar(NPCHAR *npc, bool vanish)
{
	// A record that ends here lets go of a player it holds.
	if (!(npc->attr_bits & NPC_ATTR_DAMAGE_NUMBERS) || vanish)
		ReleaseGrabbedPlayer(npc);
	PlaySoundObject(npc->death_sound, SOUND_PLAY_ONCE);

	SetDestroyNpCharBySize(*npc, NPC_SMOKE_ON_DEATH);

	if (npc->exp != 0)
	{
		const int drop = Random(1, 5);
		if (drop == 1)
		{
			SetLifeObject(npc->x, npc->y, npc->exp < 7 ? 2 : 6);
		}
		else if (drop == 2)
		{
			if (!SetBulletObject(npc->x, npc->y, npc->exp < 7 ? 1 : 3))
				SetExpObjects(npc->x, npc->y, npc->exp);
		}
		else
		{
			SetExpObjects(npc->x, npc->y, npc->exp);
		}
	}

	SetNPCFlag(npc->flag_no);

	if (!(npc->attr_bits & NPC_ATTR_DAMAGE_NUMBERS))
	{
		npc->state = 0;
		return;
	}
	if (npc->damage_shown != 0)
		SetValueView(&npc->x, &npc->y, npc->damage_shown);
	// Without vanish the caller's behaviour goes on using the record.
	if (vanish)
		VanishNpChar(npc);
}

// The record stays where it is, so a floating number following it keeps a
// live, still target.
void VanishNpChar(NPCHAR *npc)
{
	const int x = npc->x;
	const int y = npc->y;
	memset(npc, 0, sizeof(*npc));
	npc->x = x;
	npc->y = y;
	npc->state = STATE_ALIVE;
	npc->direction = FACING_LEFT;
	npc->parent = nullptr;
	npc->npc_code = NPC_TYPE_PLACEHOLDER;
	const NPC_TABLE_ENTRY *entry = TableEntry(NPC_TYPE_PLACEHOLDER);
	if (entry == nullptr)
		return;
	npc->attr_bits = entry->attr_bits;
	npc->exp = static_cast<int>(entry->exp);
	SetUniqueParameter(npc);
}

void SetDestroyNpChar(int x, int y, int range, int n)
{
	DestroyBurst(x, y, range, n, FACING_LEFT);
}

// Rising smoke.
void SetDestroyNpCharUp(int x, int y, int range, int n)
{
	DestroyBurst(x, y, range, n, FACING_UP);
}

// Crystals of 20, 5 and 1 until the amount is spent or the range is full.
void SetExpObjects(int x, int y, int amount)
{
	int slot = NPC_DEBRIS_FIRST_SLOT;
	while (amount > 0)
	{
		int value = 1;
		if (amount >= 20)
			value = 20;
		else if (amount >= 5)
			value = 5;

		if (!SpawnDebris(NPC_TYPE_CRYSTAL, x, y, FACING_LEFT, &slot, slot))
			return;
		amount -= value;
		gNPC[slot].exp = value;
	}
}

// Missiles for one of the player's missile weapons (5 or 10), picked at
// random among the slots that hold one.
bool SetBulletObject(int x, int y, int amount)
{
	int kinds[ARMS_MAX];
	int count = 0;
	for (const ARMS_SLOT &arms : gArmsData)
	{
		if (arms.arms_code == 5)
			kinds[count++] = 0;
		else if (arms.arms_code == 10)
			kinds[count++] = 1;
	}
	if (count == 0)
		return false;

	const int r = Random(1, count * 10);
	int slot = 0;
	if (!SpawnDebris(NPC_TYPE_MISSILES, x, y, FACING_LEFT, &slot))
		return false;
	gNPC[slot].event_no = kinds[r % count];
	gNPC[slot].exp = amount;
	return true;
}

bool SetLifeObject(int x, int y, int amount)
{
	int slot = 0;
	if (!SpawnDebris(NPC_TYPE_LIFE, x, y, FACING_LEFT, &slot))
		return false;
	gNPC[slot].exp = amount;
	return true;
}

void ChangeNpCharByEvent(int event, int type, int direction)
{
	if (!ValidType(type))
		return;
	for (NPCHAR &npc : gNPC)
	{
		if ((npc.state & STATE_ALIVE) && npc.event_no == event)
			ChangeType(&npc, type, direction, 0);
	}
}

// Wakes records that are not alive (an entity-file NPC that did not appear,
// or a freed slot that still holds the event number) as checkable NPCs.
void ChangeCheckableNpCharByEvent(int event, int type, int direction)
{
	if (!ValidType(type))
		return;
	if (direction != FACING_TOWARD_PLAYER && direction != FACING_KEEP)
		direction = static_cast<signed char>(direction);
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE) && npc.event_no == event)
			ChangeType(&npc, type, direction, NPC_ATTR_CHECKABLE);
	}
}

void SetNpCharActionNo(int event, int action, int direction)
{
	NPCHAR *npc = FirstAliveByEvent(event);
	if (npc == nullptr)
		return;
	npc->action_no = action;
	ApplyScriptDirection(npc, direction);
}

void MoveNpChar(int event, int x, int y, int direction)
{
	NPCHAR *npc = FirstAliveByEvent(event);
	if (npc == nullptr)
		return;
	npc->x = x;
	npc->y = y;
	ApplyScriptDirection(npc, direction);
}

// The player hops back: away from the side `d` names, or away from the NPC
// with event number `d`.
void BackStepMyChar(int d)
{
	gMC.state &= static_cast<unsigned char>(~MY_STATE_INSPECT);
	gMC.vy = -0x200;

	if (d == FACING_LEFT)
	{
		gMC.direction = FACING_LEFT;
		gMC.vx = 0x200;
		return;
	}
	if (d == FACING_RIGHT)
	{
		gMC.direction = FACING_RIGHT;
		gMC.vx = -0x200;
		return;
	}

	const NPCHAR *npc = FirstAliveByEvent(d);
	if (npc == nullptr)
		return;
	if (npc->x < gMC.x)
	{
		gMC.direction = FACING_LEFT;
		gMC.vx = 0x200;
	}
	else
	{
		gMC.direction = FACING_RIGHT;
		gMC.vx = -0x200;
	}
}

void DeleteNpCharEvent(int event)
{
	for (NPCHAR &npc : gNPC)
	{
		if ((npc.state & STATE_ALIVE) && npc.event_no == event)
		{
			npc.state = 0;
			SetNPCFlag(npc.flag_no);
		}
	}
}

void DeleteNpCharCode(int type, bool smoke)
{
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE) || npc.npc_code != type)
			continue;
		npc.state = 0;
		SetNPCFlag(npc.flag_no);
		if (!smoke)
			continue;
		PlaySoundObject(npc.death_sound, SOUND_PLAY_ONCE);
		SetDestroyNpCharBySize(npc, NPC_SMOKE_ON_REMOVAL);
	}
}

bool IsNpCharCode(int type)
{
	for (const NPCHAR &npc : gNPC)
	{
		if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
			return true;
	}
	return false;
}

bool GetNpCharAlive(int event)
{
	return FirstAliveByEvent(event) != nullptr;
}

void GetNpCharPosition(int *x, int *y, int slot)
{
	if (slot < 0 || slot >= NPC_MAX)
		return;
	*x = gNPC[slot].x;
	*y = gNPC[slot].y;
}

int CountAliveNpChar()
{
	int count = 0;
	for (const NPCHAR &npc : gNPC)
	{
		if (npc.state & STATE_ALIVE)
			++count;
	}
	return count;
}
