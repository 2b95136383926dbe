#include "Profile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ArmsItem.h"
#include "BossLife.h"
#include "Common.h"
#include "Fade.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "LoadError.h"
#include "Main.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "SelStage.h"
#include "Stage.h"
#include "Star.h"
#include "ValueView.h"
#include "backends/Platform.h"

static_assert(PROFILE_OFFSET_FLAGS + NPC_FLAG_COUNT / 8 == PROFILE_FILE_SIZE, "the flags end the profile");
static_assert(PROFILE_OFFSET_FLAG_MAGIC == PROFILE_OFFSET_MAPPING + MAPPING_STAGES, "one map byte per stage");

namespace
{

// The new game's stage, event and tile.
const int NEW_GAME_STAGE = 13;
const int NEW_GAME_EVENT = 200;
const int NEW_GAME_TILE_X = 10;
const int NEW_GAME_TILE_Y = 8;

// Directions a script can give the player (the facing command takes 0..9).
const int DIRECTION_MAX = 9;

std::string DefaultProfilePath()
{
	return gModulePath + "/" + PROFILE_FILE_NAME;
}

// --- bytes -------------------------------------------------------------------

void Put32(unsigned char *bytes, int offset, unsigned int value)
{
	bytes[offset] = static_cast<unsigned char>(value);
	bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
	bytes[offset + 2] = static_cast<unsigned char>(value >> 16);
	bytes[offset + 3] = static_cast<unsigned char>(value >> 24);
}

void Put16(unsigned char *bytes, int offset, unsigned int value)
{
	bytes[offset] = static_cast<unsigned char>(value);
	bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

unsigned int Get32(const unsigned char *bytes, int offset)
{
	return static_cast<unsigned int>(bytes[offset]) | static_cast<unsigned int>(bytes[offset + 1]) << 8 |
	       static_cast<unsigned int>(bytes[offset + 2]) << 16 | static_cast<unsigned int>(bytes[offset + 3]) << 24;
}

int GetS32(const unsigned char *bytes, int offset)
{
	return static_cast<int>(Get32(bytes, offset));
}

short GetS16(const unsigned char *bytes, int offset)
{
	return static_cast<short>(static_cast<unsigned short>(bytes[offset] | bytes[offset + 1] << 8));
}

void EncodeProfile(const PROFILE_RECORD &p, unsigned char *bytes)
{
	memset(bytes, 0, PROFILE_FILE_SIZE);
	memcpy(bytes, p.code, PROFILE_MAGIC_SIZE);
	Put32(bytes, PROFILE_OFFSET_STAGE, static_cast<unsigned int>(p.stage));
	Put32(bytes, PROFILE_OFFSET_MUSIC, static_cast<unsigned int>(p.music));
	Put32(bytes, PROFILE_OFFSET_X, static_cast<unsigned int>(p.x));
	Put32(bytes, PROFILE_OFFSET_Y, static_cast<unsigned int>(p.y));
	Put32(bytes, PROFILE_OFFSET_DIRECTION, static_cast<unsigned int>(p.direction));
	Put16(bytes, PROFILE_OFFSET_MAX_LIFE, static_cast<unsigned short>(p.max_life));
	Put16(bytes, PROFILE_OFFSET_STARS, static_cast<unsigned short>(p.stars));
	Put16(bytes, PROFILE_OFFSET_LIFE, static_cast<unsigned short>(p.life));
	Put16(bytes, PROFILE_OFFSET_UNUSED, static_cast<unsigned short>(p.unused));
	Put32(bytes, PROFILE_OFFSET_SELECTED_ARMS, static_cast<unsigned int>(p.select_arms));
	Put32(bytes, PROFILE_OFFSET_SELECTED_ITEM, static_cast<unsigned int>(p.select_item));
	Put32(bytes, PROFILE_OFFSET_EQUIP, p.equip);
	Put32(bytes, PROFILE_OFFSET_UNIT, static_cast<unsigned int>(p.unit));
	Put32(bytes, PROFILE_OFFSET_COUNTER, static_cast<unsigned int>(p.counter));
	for (int i = 0; i < ARMS_MAX; ++i)
	{
		const int at = PROFILE_OFFSET_ARMS + i * 20;
		Put32(bytes, at, static_cast<unsigned int>(p.arms[i].arms_code));
		Put32(bytes, at + 4, static_cast<unsigned int>(p.arms[i].level));
		Put32(bytes, at + 8, static_cast<unsigned int>(p.arms[i].exp));
		Put32(bytes, at + 12, static_cast<unsigned int>(p.arms[i].ammo_max));
		Put32(bytes, at + 16, static_cast<unsigned int>(p.arms[i].ammo));
	}
	for (int i = 0; i < ITEM_MAX; ++i)
		Put32(bytes, PROFILE_OFFSET_ITEMS + i * 4, static_cast<unsigned int>(p.items[i].item_code));
	for (int i = 0; i < PERMIT_STAGE_MAX; ++i)
	{
		Put32(bytes, PROFILE_OFFSET_PERMIT + i * 8, static_cast<unsigned int>(p.permit[i].icon));
		Put32(bytes, PROFILE_OFFSET_PERMIT + i * 8 + 4, static_cast<unsigned int>(p.permit[i].event));
	}
	memcpy(bytes + PROFILE_OFFSET_MAPPING, p.mapping, sizeof(p.mapping));
	memcpy(bytes + PROFILE_OFFSET_FLAG_MAGIC, p.flag_code, PROFILE_FLAG_MAGIC_SIZE);
	memcpy(bytes + PROFILE_OFFSET_FLAGS, p.flags, sizeof(p.flags));
}

void DecodeProfile(const unsigned char *bytes, PROFILE_RECORD *p)
{
	memcpy(p->code, bytes, PROFILE_MAGIC_SIZE);
	p->stage = GetS32(bytes, PROFILE_OFFSET_STAGE);
	p->music = GetS32(bytes, PROFILE_OFFSET_MUSIC);
	p->x = GetS32(bytes, PROFILE_OFFSET_X);
	p->y = GetS32(bytes, PROFILE_OFFSET_Y);
	p->direction = GetS32(bytes, PROFILE_OFFSET_DIRECTION);
	p->max_life = GetS16(bytes, PROFILE_OFFSET_MAX_LIFE);
	p->stars = GetS16(bytes, PROFILE_OFFSET_STARS);
	p->life = GetS16(bytes, PROFILE_OFFSET_LIFE);
	p->unused = GetS16(bytes, PROFILE_OFFSET_UNUSED);
	p->select_arms = GetS32(bytes, PROFILE_OFFSET_SELECTED_ARMS);
	p->select_item = GetS32(bytes, PROFILE_OFFSET_SELECTED_ITEM);
	p->equip = Get32(bytes, PROFILE_OFFSET_EQUIP);
	p->unit = GetS32(bytes, PROFILE_OFFSET_UNIT);
	p->counter = GetS32(bytes, PROFILE_OFFSET_COUNTER);
	for (int i = 0; i < ARMS_MAX; ++i)
	{
		const int at = PROFILE_OFFSET_ARMS + i * 20;
		p->arms[i].arms_code = GetS32(bytes, at);
		p->arms[i].level = GetS32(bytes, at + 4);
		p->arms[i].exp = GetS32(bytes, at + 8);
		p->arms[i].ammo_max = GetS32(bytes, at + 12);
		p->arms[i].ammo = GetS32(bytes, at + 16);
	}
	for (int i = 0; i < ITEM_MAX; ++i)
		p->items[i].item_code = GetS32(bytes, PROFILE_OFFSET_ITEMS + i * 4);
	for (int i = 0; i < PERMIT_STAGE_MAX; ++i)
	{
		p->permit[i].icon = GetS32(bytes, PROFILE_OFFSET_PERMIT + i * 8);
		p->permit[i].event = GetS32(bytes, PROFILE_OFFSET_PERMIT + i * 8 + 4);
	}
	memcpy(p->mapping, bytes + PROFILE_OFFSET_MAPPING, sizeof(p->mapping));
	memcpy(p->flag_code, bytes + PROFILE_OFFSET_FLAG_MAGIC, PROFILE_FLAG_MAGIC_SIZE);
	memcpy(p->flags, bytes + PROFILE_OFFSET_FLAGS, sizeof(p->flags));
}

// A file edited or damaged by hand must not put numbers into the game that
// index its tables or break the player's life.
bool IsProfileSound(const PROFILE_RECORD &p)
{
	if (memcmp(p.code, PROFILE_MAGIC, PROFILE_MAGIC_SIZE) != 0)
		return false;
	if (memcmp(p.flag_code, PROFILE_FLAG_MAGIC, PROFILE_FLAG_MAGIC_SIZE) != 0)
		return false;
	if (p.stage < 0 || p.stage >= STAGE_COUNT)
		return false;
	if (p.music < 0 || p.music >= MUSIC_COUNT)
		return false;
	if (p.direction < 0 || p.direction > DIRECTION_MAX)
		return false;
	if (p.max_life < 1 || p.life < 1 || p.life > p.max_life)
		return false;
	if (p.select_arms < 0 || p.select_arms >= ARMS_MAX)
		return false;
	if (p.select_item < 0 || p.select_item >= ITEM_MAX)
		return false;
	for (const ARMS_SLOT &slot : p.arms)
	{
		if (slot.arms_code < 0 || slot.arms_code > ARMS_CODE_MAX)
			return false;
		// An empty slot keeps the level of a weapon that moved down, or 0.
		const int lowest_level = slot.arms_code != 0 ? 1 : 0;
		if (slot.level < lowest_level || slot.level > ARMS_LEVEL_MAX)
			return false;
	}
	return true;
}

// Reads the whole record; false when the file is missing or shorter.
bool ReadProfileFile(const std::string &path, unsigned char *bytes)
{
	FILE *fp = fopen(path.c_str(), "rb");
	if (fp == nullptr)
		return false;
	const bool whole = fread(bytes, 1, PROFILE_FILE_SIZE, fp) == PROFILE_FILE_SIZE;
	fclose(fp);
	return whole;
}

// Writes next to `path` and renames over it only when everything was written.
bool WriteFileSafely(const std::string &path, const unsigned char *bytes, size_t size)
{
	const std::string temp_path = path + ".tmp";
	FILE *fp = fopen(temp_path.c_str(), "wb");
	if (fp == nullptr)
		return false;

	bool written = fwrite(bytes, 1, size, fp) == size;
	written = fflush(fp) == 0 && written;
	written = fclose(fp) == 0 && written;
	if (written && rename(temp_path.c_str(), path.c_str()) == 0)
		return true;

	remove(temp_path.c_str());
	return false;
}

// The frame of the held weapon on the weapon sheet.
RECT WeaponRect(int code)
{
	const long long left = (code % 10) * 24;
	const long long top = (code / 10) * 32;
	return RECT{left, top, left + 24, top + 16};
}

// The resets that follow entering a loaded or a new game.
void ResetAfterEntering()
{
	ClearFade();
	SetFrameMyChar();
	SetFrameTargetMyChar(16);
	InitBossLife();
	CutNoise();
}

} // namespace

bool IsProfile()
{
	FILE *fp = fopen(DefaultProfilePath().c_str(), "rb");
	if (fp == nullptr)
		return false;
	fclose(fp);
	return true;
}

bool SaveProfile(const char *name)
{
	const std::string path = name == nullptr ? DefaultProfilePath() : gModulePath + "/" + name;

	PROFILE_RECORD p;
	memset(&p, 0, sizeof(p));
	memcpy(p.code, PROFILE_MAGIC, PROFILE_MAGIC_SIZE);
	p.stage = gStageNo;
	p.music = gMusicNo;
	p.x = gMC.x;
	p.y = gMC.y;
	p.direction = gMC.direction;
	p.max_life = gMC.max_life;
	p.stars = gMC.stars;
	p.life = gMC.life;
	p.unused = 0;
	p.select_arms = gSelectedArms;
	p.select_item = gSelectedItem;
	p.equip = gMC.equip;
	p.unit = gMC.unit;
	p.counter = gCounter;
	memcpy(p.arms, gArmsData, sizeof(p.arms));
	memcpy(p.items, gItemData, sizeof(p.items));
	memcpy(p.permit, gPermitStage, sizeof(p.permit));
	memcpy(p.mapping, gMapping, sizeof(p.mapping));
	memcpy(p.flag_code, PROFILE_FLAG_MAGIC, PROFILE_FLAG_MAGIC_SIZE);
	memcpy(p.flags, gFlagNPC, sizeof(p.flags));

	unsigned char bytes[PROFILE_FILE_SIZE];
	EncodeProfile(p, bytes);
	return WriteFileSafely(path, bytes, sizeof(bytes));
}

bool LoadProfile(const char *name)
{
	const std::string path = name == nullptr ? DefaultProfilePath() : std::string(name);

	// Everything is read and checked before anything changes.
	unsigned char bytes[PROFILE_FILE_SIZE];
	if (!ReadProfileFile(path, bytes))
		return false;
	PROFILE_RECORD p;
	DecodeProfile(bytes, &p);
	if (!IsProfileSound(p))
		return false;

	gSelectedArms = p.select_arms;
	gSelectedItem = p.select_item;
	memcpy(gArmsData, p.arms, sizeof(gArmsData));
	memcpy(gItemData, p.items, sizeof(gItemData));
	gCounter = p.counter;
	memcpy(gPermitStage, p.permit, sizeof(gPermitStage));
	memcpy(gMapping, p.mapping, sizeof(gMapping));
	memcpy(gFlagNPC, p.flags, sizeof(gFlagNPC));

	ChangeMusic(p.music);
	InitMyChar();
	// The time counter of a continued game starts from 0, not from the best
	// time that the title read: without the timer equipment, which the fresh
	// player record lacks, the counter's drawing call sets it to 0.
	PutTimeCounter(0, 0);

	if (!TransferStage(p.stage, 0, 0, 1))
		return false;

	gMC.state = STATE_ALIVE;
	gMC.air = 1000;
	gMC.equip = p.equip;
	gMC.unit = p.unit;
	gMC.stars = p.stars;
	gMC.direction = p.direction;
	gMC.max_life = p.max_life;
	gMC.life = p.life;
	gMC.life_shown = p.life;
	gMC.x = p.x;
	gMC.y = p.y;
	gMC.weapon_rect = WeaponRect(gArmsData[gSelectedArms].arms_code);

	ResetAfterEntering();
	InitStar();
	ClearValueView();
	gAllyShoot_wait = 0;
	return true;
}

bool InitializeGame()
{
	InitMyChar();
	gSelectedArms = 0;
	gSelectedItem = 0;
	gCounter = 0;
	ClearArmsData();
	ClearItemData();
	ClearPermitStage();
	StartMapping();
	InitFlags();

	if (!TransferStage(NEW_GAME_STAGE, NEW_GAME_EVENT, NEW_GAME_TILE_X, NEW_GAME_TILE_Y))
	{
		ShowFatalError("エラー", "ステージの読み込みに失敗");
		return false;
	}

	ResetAfterEntering();
	ClearValueView();
	gAllyShoot_wait = 0;
	SetFadeMask(); // the screen starts hidden; the script fades it in
	SetFrameTargetMyChar(16);
	return true;
}
