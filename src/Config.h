// The settings file "Config.dat" and the key assignment derived from it.
#pragma once

struct CONFIGDATA
{
	char magic[32];
	char font_name[64];
	long long move_mode;
	long long attack_mode;
	long long ok_mode;
	long long display_mode;
	bool pad_enabled;
	long long pad_buttons[8];
};

bool LoadConfigData(CONFIGDATA *conf);
void DefaultConfigData(CONFIGDATA *conf);

// Sets the logical key masks and the pad button table from the settings and
// the "s_reverse" marker file.
void AssignKeys(const CONFIGDATA *conf);
