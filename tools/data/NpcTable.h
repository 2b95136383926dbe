// The NPC attribute table "npc.tbl" from a CSV source.
//
// The first line that is not blank or a '#' comment names the columns, in any
// order: type, attr_bits, life, surface, hurt_sound, death_sound, size_class,
// exp, contact_damage, hit_front, hit_top, hit_back, hit_bottom, view_front,
// view_top, view_back, view_bottom, and optionally name (free text without
// commas), sheet (the NPC sheet the type's frames are painted on: "Sym" for
// surface 20, "Regu" for 23, a stage sheet's name such as "Grave" for 21 and
// 22) and role (what the painter draws its frames as: enemy, flier, shot,
// character, object, machine or scenery). The last three are not stored. Then one row per NPC type, types 0 to 360 in order.
// Ranges: attr_bits a number or bit names (see ParseNpcBits); life 0..65535;
// surface a surface slot 0..39; sounds 0..159; size_class 0..3 (0 leaves no
// death smoke); exp and contact_damage 0..2147483647; box sides 0..255 pixels.
#pragma once

#include <string>
#include <vector>

struct NPC_TABLE_ROW
{
	unsigned int attr_bits = 0;
	unsigned int life = 0;
	unsigned int surface = 0;
	unsigned int hurt_sound = 0;
	unsigned int death_sound = 0;
	unsigned int size_class = 0;
	long long exp = 0;
	long long contact_damage = 0;
	unsigned int hit_box[4] = {}; // front, top, back, bottom
	unsigned int view_box[4] = {};
	std::string sheet; // empty where the table does not say
	std::string role;
};

bool ParseNpcTableCsv(const std::string &source_name, const std::string &text, std::vector<NPC_TABLE_ROW> *rows, std::string *error);

// The file, column by column.
std::vector<unsigned char> BuildNpcTableFile(const std::vector<NPC_TABLE_ROW> &rows);

// Both steps, as a converter.
bool ConvertNpcTable(const std::string &source_name, const std::string &text, std::vector<unsigned char> *out, std::string *error);
