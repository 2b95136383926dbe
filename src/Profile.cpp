#include "Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Back.h"
#include "BossLife.h"
#include "Common.h"
#include "Draw.h"
#include "Fade.h"
#include "File.h"
#include "Flags.h"
#include "Frame.h"
#include "Game.h"
#include "LoadError.h"
#include "Map.h"
#include "MiniMap.h"
#include "MyChar.h"
#include "MycParam.h"
#include "NpChar.h"
#include "SaveFile.h"
#include "SelStage.h"
#include "Stage.h"
#include "Star.h"
#include "TextScr.h"
#include "ValueView.h"
#include "backends/Platform.h"

static_assert(PROFILE_OFFSET_FLAGS + NPC_FLAG_COUNT / 8 == PROFILE_FILE_SIZE, "the flags end the profile");
static_assert(PROFILE_OFFSET_FLAG_MAGIC == PROFILE_OFFSET_MAPPING + MAPPING_STAGES, "one map byte per stage");

namespace
{

// The new game's stage, event and tile.
constexpr int NEW_GAME_STAGE = 13;
constexpr int NEW_GAME_EVENT = 200;
constexpr int NEW_GAME_TILE_X = 10;
constexpr int NEW_GAME_TILE_Y = 8;

// Directions a script can give the player (the facing command takes 0..9).
constexpr int DIRECTION_MAX = 9;

std::string DefaultProfilePath()
{
	return ModuleFilePath(PROFILE_FILE_NAME);
}

void EncodeProfile(const PROFILE_RECORD &p, unsigned char *bytes)
{
	memset(bytes, 0, PROFILE_FILE_SIZE);
	memcpy(bytes, p.code, PROFILE_MAGIC_SIZE);
	WriteLE32(bytes + PROFILE_OFFSET_STAGE, static_cast<unsigned int>(p.stage));
	WriteLE32(bytes + PROFILE_OFFSET_MUSIC, static_cast<unsigned int>(p.music));
	WriteLE32(bytes + PROFILE_OFFSET_X, static_cast<unsigned int>(p.x));
	WriteLE32(bytes + PROFILE_OFFSET_Y, static_cast<unsigned int>(p.y));
	WriteLE32(bytes + PROFILE_OFFSET_DIRECTION, static_cast<unsigned int>(p.direction));
	WriteLE16(bytes + PROFILE_OFFSET_MAX_LIFE, static_cast<unsigned short>(p.max_life));
	WriteLE16(bytes + PROFILE_OFFSET_STARS, static_cast<unsigned short>(p.stars));
	WriteLE16(bytes + PROFILE_OFFSET_LIFE, static_cast<unsigned short>(p.life));
	WriteLE16(bytes + PROFILE_OFFSET_UNUSED, static_cast<unsigned short>(p.unused));
	WriteLE32(bytes + PROFILE_OFFSET_SELECTED_ARMS, static_cast<unsigned int>(p.select_arms));
	WriteLE32(bytes + PROFILE_OFFSET_SELECTED_ITEM, static_cast<unsigned int>(p.select_item));
	WriteLE32(bytes + PROFILE_OFFSET_EQUIP, p.equip);
	WriteLE32(bytes + PROFILE_OFFSET_UNIT, static_cast<unsigned int>(p.unit));
	WriteLE32(bytes + PROFILE_OFFSET_COUNTER, static_cast<unsigned int>(p.counter));
	for (int i = 0; i < ARMS_MAX; ++i)
	{
		const int at = PROFILE_OFFSET_ARMS + i * 20;
		WriteLE32(bytes + at, static_cast<unsigned int>(p.arms[i].arms_code));
		WriteLE32(bytes + at + 4, static_cast<unsigned int>(p.arms[i].level));
		WriteLE32(bytes + at + 8, static_cast<unsigned int>(p.arms[i].exp));
		WriteLE32(bytes + at + 12, static_cast<unsigned int>(p.arms[i].ammo_max));
		WriteLE32(bytes + at + 16, static_cast<unsigned int>(p.arms[i].ammo));
	}
	for (int i = 0; i < ITEM_MAX; ++i)
		WriteLE32(bytes + PROFILE_OFFSET_ITEMS + i * 4, static_cast<unsigned int>(p.items[i].item_code));
	for (int i = 0; i < PERMIT_STAGE_MAX; ++i)
	{
		WriteLE32(bytes + PROFILE_OFFSET_PERMIT + i * 8, static_cast<unsigned int>(p.permit[i].icon));
		WriteLE32(bytes + PROFILE_OFFSET_PERMIT + i * 8 + 4, static_cast<unsigned int>(p.permit[i].event));
	}
	memcpy(bytes + PROFILE_OFFSET_MAPPING, p.mapping, sizeof(p.mapping));
	memcpy(bytes + PROFILE_OFFSET_FLAG_MAGIC, p.flag_code, PROFILE_FLAG_MAGIC_SIZE);
	memcpy(bytes + PROFILE_OFFSET_FLAGS, p.flags, sizeof(p.flags));
}

void DecodeProfile(const unsigned char *bytes, PROFILE_RECORD *p)
{
	memcpy(p->code, bytes, PROFILE_MAGIC_SIZE);
	p->stage = ReadLE32Signed(bytes + PROFILE_OFFSET_STAGE);
	p->music = ReadLE32Signed(bytes + PROFILE_OFFSET_MUSIC);
	p->x = ReadLE32Signed(bytes + PROFILE_OFFSET_X);
	p->y = ReadLE32Signed(bytes + PROFILE_OFFSET_Y);
	p->direction = ReadLE32Signed(bytes + PROFILE_OFFSET_DIRECTION);
	p->max_life = ReadLE16Signed(bytes + PROFILE_OFFSET_MAX_LIFE);
	p->stars = ReadLE16Signed(bytes + PROFILE_OFFSET_STARS);
	p->life = ReadLE16Signed(bytes + PROFILE_OFFSET_LIFE);
	p->unused = ReadLE16Signed(bytes + PROFILE_OFFSET_UNUSED);
	p->select_arms = ReadLE32Signed(bytes + PROFILE_OFFSET_SELECTED_ARMS);
	p->select_item = ReadLE32Signed(bytes + PROFILE_OFFSET_SELECTED_ITEM);
	p->equip = ReadLE32(bytes + PROFILE_OFFSET_EQUIP);
	p->unit = ReadLE32Signed(bytes + PROFILE_OFFSET_UNIT);
	p->counter = ReadLE32Signed(bytes + PROFILE_OFFSET_COUNTER);
	for (int i = 0; i < ARMS_MAX; ++i)
	{
		const int at = PROFILE_OFFSET_ARMS + i * 20;
		p->arms[i].arms_code = ReadLE32Signed(bytes + at);
		p->arms[i].level = ReadLE32Signed(bytes + at + 4);
		p->arms[i].exp = ReadLE32Signed(bytes + at + 8);
		p->arms[i].ammo_max = ReadLE32Signed(bytes + at + 12);
		p->arms[i].ammo = ReadLE32Signed(bytes + at + 16);
	}
	for (int i = 0; i < ITEM_MAX; ++i)
		p->items[i].item_code = ReadLE32Signed(bytes + PROFILE_OFFSET_ITEMS + i * 4);
	for (int i = 0; i < PERMIT_STAGE_MAX; ++i)
	{
		p->permit[i].icon = ReadLE32Signed(bytes + PROFILE_OFFSET_PERMIT + i * 8);
		p->permit[i].event = ReadLE32Signed(bytes + PROFILE_OFFSET_PERMIT + i * 8 + 4);
	}
	memcpy(p->mapping, bytes + PROFILE_OFFSET_MAPPING, sizeof(p->mapping));
	memcpy(p->flag_code, bytes + PROFILE_OFFSET_FLAG_MAGIC, PROFILE_FLAG_MAGIC_SIZE);
	memcpy(p->flags, bytes + PROFILE_OFFSET_FLAGS, sizeof(p->flags));
}

// Why the last load or save failed, and how the load failed.
std::string profile_error;
ProfileFailure profile_failure = ProfileFailure::NONE;
// A save that could not be loaded and could not be moved aside: no save of
// this run may replace it.
std::string kept_profile_path;

bool Fail(const std::string &why)
{
	profile_error = why;
	return false;
}

bool FailLoad(ProfileFailure failure, const std::string &why)
{
	profile_failure = failure;
	return Fail(why);
}

std::string OutOfRange(const char *field, long long value)
{
	return std::string("its ") + field + " (" + std::to_string(value) + ") is out of range";
}

// A save (its mark checked already) edited or damaged by hand must not put
// numbers into the game that index its tables or break the player's life. Every state the game itself
// can save passes: raising the maximum life at its cap still adds to life,
// so life above the maximum (up to the 16-bit top) is a state the game
// reaches. Gives the reason of a refusal in `why`.
bool IsProfileSound(const PROFILE_RECORD &p, std::string *why)
{
	if (memcmp(p.flag_code, PROFILE_FLAG_MAGIC, PROFILE_FLAG_MAGIC_SIZE) != 0)
		*why = "its flag mark is missing";
	else if (p.stage < 0 || p.stage >= STAGE_COUNT)
		*why = OutOfRange("stage", p.stage);
	else if (p.music < 0 || p.music >= MUSIC_COUNT)
		*why = OutOfRange("song", p.music);
	else if (p.direction < 0 || p.direction > DIRECTION_MAX)
		*why = OutOfRange("direction", p.direction);
	else if (p.max_life < 1)
		*why = OutOfRange("maximum life", p.max_life);
	else if (p.life < 1)
		*why = OutOfRange("life", p.life);
	else if (p.select_arms < 0 || p.select_arms >= ARMS_MAX)
		*why = OutOfRange("selected weapon", p.select_arms);
	else if (p.select_item < 0 || p.select_item >= ITEM_MAX)
		*why = OutOfRange("selected item", p.select_item);
	else
	{
		for (const ARMS_SLOT &slot : p.arms)
		{
			if (slot.arms_code < 0 || slot.arms_code > ARMS_CODE_MAX)
			{
				*why = OutOfRange("weapon code", slot.arms_code);
				return false;
			}
			// An empty slot keeps the level of a weapon that moved down, or 0.
			const int lowest_level = slot.arms_code != 0 ? 1 : 0;
			if (slot.level < lowest_level || slot.level > ARMS_LEVEL_MAX)
			{
				*why = OutOfRange("weapon level", slot.level);
				return false;
			}
		}
		return true;
	}
	return false;
}

// Reads the whole record; false, with the reason, when the file is missing,
// not a regular file, unreadable or shorter than a save.
bool ReadProfileFile(const std::string &path, unsigned char *bytes)
{
	std::string why;
	if (GetSavePathKind(path, &why) == SavePathKind::MISSING)
		return FailLoad(ProfileFailure::MISSING, why);

	size_t got = 0;
	if (!ReadSaveFile(path, bytes, PROFILE_FILE_SIZE, &got, &why))
		return FailLoad(ProfileFailure::NOT_A_SAVE, why);
	if (got != PROFILE_FILE_SIZE)
		return FailLoad(ProfileFailure::NOT_A_SAVE,
			path + " is cut short (" + std::to_string(got) + " of " + std::to_string(PROFILE_FILE_SIZE) + " bytes)");
	return true;
}

// Everything a load changes before it knows whether the saved stage can be
// entered: the saved lists, the player, and what the stage transfer loads or
// moves (the map, the entities, the script, the background, the sheets, the
// stars). A failed load puts it all back.
struct GameBackup
{
	int selected_arms;
	int selected_item;
	int counter;
	ARMS_SLOT arms[ARMS_MAX];
	ITEM_SLOT items[ITEM_MAX];
	PERMIT_SLOT permit[PERMIT_STAGE_MAX];
	unsigned char mapping[MAPPING_STAGES];
	unsigned char flags[NPC_FLAG_COUNT / 8];
	unsigned char player[sizeof(MYCHAR)];
	std::vector<unsigned char> npcs;
	std::vector<unsigned char> tiles;
	short map_width;
	short map_height;
	unsigned char attributes[sizeof(gMap.attributes)];
	std::vector<unsigned char> script;
	long long script_size;
	std::string script_path;
	BACK_STATE back;
	int water_y;
	STAR_BACKUP stars;
	SURFACE_METADATA sheets[4];
};

const int kStageSheets[4] = {SURF_TILESET, SURF_BACKGROUND, SURF_NPC_STAGE_1, SURF_NPC_STAGE_2};

void BackUpGame(GameBackup *b)
{
	b->selected_arms = gSelectedArms;
	b->selected_item = gSelectedItem;
	b->counter = gCounter;
	memcpy(b->arms, gArmsData, sizeof(b->arms));
	memcpy(b->items, gItemData, sizeof(b->items));
	memcpy(b->permit, gPermitStage, sizeof(b->permit));
	memcpy(b->mapping, gMapping, sizeof(b->mapping));
	memcpy(b->flags, gFlagNPC, sizeof(b->flags));
	memcpy(b->player, &gMC, sizeof(b->player));
	b->npcs.resize(sizeof(gNPC));
	memcpy(b->npcs.data(), gNPC, sizeof(gNPC));
	if (gMap.tiles != nullptr)
		b->tiles.assign(gMap.tiles, gMap.tiles + MAP_BUFFER_CELLS);
	b->map_width = gMap.width;
	b->map_height = gMap.height;
	memcpy(b->attributes, gMap.attributes, sizeof(b->attributes));
	if (gTS.data != nullptr)
		b->script.assign(gTS.data, gTS.data + TEXT_SCRIPT_BUFFER_SIZE);
	b->script_size = gTS.size;
	b->script_path = gTS.path;
	b->back = gBack;
	b->water_y = gWaterY;
	BackupStars(&b->stars);
	for (int i = 0; i < 4; ++i)
	{
		const SURFACE_METADATA *meta = GetSurfaceMetadata(kStageSheets[i]);
		if (meta != nullptr)
			b->sheets[i] = *meta;
		else
			memset(&b->sheets[i], 0, sizeof(b->sheets[i]));
	}
}

void RestoreGame(const GameBackup &b)
{
	gSelectedArms = b.selected_arms;
	gSelectedItem = b.selected_item;
	gCounter = b.counter;
	memcpy(gArmsData, b.arms, sizeof(b.arms));
	memcpy(gItemData, b.items, sizeof(b.items));
	memcpy(gPermitStage, b.permit, sizeof(b.permit));
	memcpy(gMapping, b.mapping, sizeof(b.mapping));
	memcpy(gFlagNPC, b.flags, sizeof(b.flags));
	memcpy(&gMC, b.player, sizeof(b.player));
	memcpy(gNPC, b.npcs.data(), sizeof(gNPC));
	SyncNpCharFreeSlots();
	if (gMap.tiles != nullptr && !b.tiles.empty())
		memcpy(gMap.tiles, b.tiles.data(), b.tiles.size());
	gMap.width = b.map_width;
	gMap.height = b.map_height;
	memcpy(gMap.attributes, b.attributes, sizeof(b.attributes));
	if (gTS.data != nullptr && !b.script.empty())
		memcpy(gTS.data, b.script.data(), b.script.size());
	gTS.size = b.script_size;
	gTS.path = b.script_path;
	gBack = b.back;
	gWaterY = b.water_y;
	RestoreStars(b.stars);

	// A sheet that the transfer replaced is read again from the file it
	// came from.
	for (int i = 0; i < 4; ++i)
	{
		const SURFACE_METADATA *now = GetSurfaceMetadata(kStageSheets[i]);
		const SURFACE_METADATA &then = b.sheets[i];
		if (now == nullptr || then.source != SURFACE_SOURCE_FILE)
			continue;
		if (now->source != then.source || strcmp(now->name, then.name) != 0)
			ReloadBitmap_File(then.name, kStageSheets[i]);
	}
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
	// A folder or a named pipe is no save: a pipe would block the title.
	unsigned char none[1];
	size_t got = 0;
	return ReadSaveFile(DefaultProfilePath(), none, 0, &got, nullptr);
}

bool SaveProfile(const char *name)
{
	const std::string path = name == nullptr ? DefaultProfilePath() : ModuleFilePath(name);
	if (!kept_profile_path.empty() && path == kept_profile_path)
		return Fail(path + " holds a journey that could not be loaded; it is kept, not written over");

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
	std::string why;
	if (!WriteSaveFile(path, bytes, sizeof(bytes), &why))
		return Fail(why);
	profile_error.clear();
	return true;
}

bool LoadProfile(const char *name)
{
	const std::string path = name == nullptr ? DefaultProfilePath() : std::string(name);
	profile_failure = ProfileFailure::NONE;

	// Everything is read and checked before anything changes.
	unsigned char bytes[PROFILE_FILE_SIZE];
	if (!ReadProfileFile(path, bytes))
		return false;
	PROFILE_RECORD p;
	DecodeProfile(bytes, &p);
	std::string why;
	if (memcmp(p.code, PROFILE_MAGIC, PROFILE_MAGIC_SIZE) != 0)
		return FailLoad(ProfileFailure::NOT_A_SAVE, path + " is not a save: it does not start with the save mark");
	if (!IsProfileSound(p, &why))
		return FailLoad(ProfileFailure::REFUSED, path + " is damaged: " + why);

	// The flags must be in place before the stage's entities are placed; a
	// stage that cannot be entered puts everything back.
	GameBackup backup;
	BackUpGame(&backup);

	gSelectedArms = p.select_arms;
	gSelectedItem = p.select_item;
	memcpy(gArmsData, p.arms, sizeof(gArmsData));
	memcpy(gItemData, p.items, sizeof(gItemData));
	gCounter = p.counter;
	memcpy(gPermitStage, p.permit, sizeof(gPermitStage));
	memcpy(gMapping, p.mapping, sizeof(gMapping));
	memcpy(gFlagNPC, p.flags, sizeof(gFlagNPC));
	InitMyChar();

	if (!TransferStage(p.stage, 0, 0, 1))
	{
		RestoreGame(backup);
		return FailLoad(ProfileFailure::REFUSED, "stage " + std::to_string(p.stage) + " (map \"" + gTMT[p.stage].map + "\") cannot be entered: one of its files is missing or damaged");
	}

	// The song changes only once the stage is in.
	ChangeMusic(p.music);
	// The time counter of a continued game starts from 0, not from the best
	// time that the title read: without the timer equipment, which the fresh
	// player record lacks, the counter's drawing call sets it to 0.
	PutTimeCounter(0, 0);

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
	profile_error.clear();
	return true;
}

const std::string &GetProfileError()
{
	return profile_error;
}

ProfileFailure GetProfileFailure()
{
	return profile_failure;
}

bool KeepProfileAside(std::string *kept_as, std::string *why)
{
	const std::string path = DefaultProfilePath();
	// Whatever happens, no save of this run writes over it.
	kept_profile_path = path;

	std::string kind_why;
	if (GetSavePathKind(path, &kind_why) != SavePathKind::REGULAR)
	{
		*why = kind_why;
		return false;
	}

	// The first free name: an earlier unreadable save stays as well.
	for (int n = 1; n <= 99; ++n)
	{
		const std::string aside = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
		if (GetSavePathKind(aside, nullptr) != SavePathKind::MISSING)
			continue;
		if (rename(path.c_str(), aside.c_str()) != 0)
		{
			*why = path + " cannot be renamed to " + aside + ": " + strerror(errno);
			return false;
		}
		kept_profile_path.clear();
		*kept_as = aside;
		return true;
	}
	*why = "every name from " + path + ".bad to " + path + ".bad99 is taken";
	return false;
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
