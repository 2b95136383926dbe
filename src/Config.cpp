#include "Config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DataFormats.h"
#include "File.h"
#include "Generic.h"
#include "Input.h"
#include "KeyControl.h"

bool LoadConfigData(CONFIGDATA *conf)
{
	memset(conf, 0, sizeof(*conf));

	const std::string path = ModuleFilePath("Config.dat");
	FILE *file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;

	// Fields whose bytes are missing read as 0: the record is zero already,
	// and the number readers give 0 past the end of the file. So a short file
	// whose magic is right (its first 17 bytes) still counts.
	size_t bytes_read = fread(conf->magic, 1, sizeof(conf->magic), file);
	bytes_read += fread(conf->font_name, 1, sizeof(conf->font_name), file);
	(void)bytes_read;
	conf->font_name[sizeof(conf->font_name) - 1] = '\0';

	conf->move_mode = File_ReadLE32(file);
	conf->attack_mode = File_ReadLE32(file);
	conf->ok_mode = File_ReadLE32(file);
	conf->display_mode = File_ReadLE32(file);
	conf->pad_enabled = File_ReadLE32(file) != 0;
	for (long long &button : conf->pad_buttons)
		button = File_ReadLE32(file);

	fclose(file);

	if (memcmp(conf->magic, CONFIG_MAGIC, CONFIG_MAGIC_LENGTH) != 0 || conf->magic[CONFIG_MAGIC_LENGTH] != '\0')
	{
		memset(conf, 0, sizeof(*conf));
		return false;
	}

	return true;
}

void DefaultConfigData(CONFIGDATA *conf)
{
	memset(conf, 0, sizeof(*conf));

	conf->pad_enabled = true;
	static const long long kButtons[8] = {2, 1, 5, 6, 3, 4, 6, 3};
	for (int i = 0; i < 8; ++i)
		conf->pad_buttons[i] = kButtons[i];
}

void AssignKeys(const CONFIGDATA *conf)
{
	switch (conf->attack_mode)
	{
	case 0:
		gKeyJump = KEYBIT_Z;
		gKeyShot = KEYBIT_X;
		break;
	case 1:
		gKeyJump = KEYBIT_X;
		gKeyShot = KEYBIT_Z;
		break;
	}

	switch (conf->ok_mode)
	{
	case 0:
		gKeyOk = gKeyJump;
		gKeyCancel = gKeyShot;
		break;
	case 1:
		gKeyOk = gKeyShot;
		gKeyCancel = gKeyJump;
		break;
	}

	if (IsKeyFile("s_reverse"))
	{
		gKeyArms = KEYBIT_A;
		gKeyArmsRev = KEYBIT_S;
	}

	switch (conf->move_mode)
	{
	case 0:
		gKeyLeft = KEYBIT_ARROW_LEFT;
		gKeyUp = KEYBIT_ARROW_UP;
		gKeyRight = KEYBIT_ARROW_RIGHT;
		gKeyDown = KEYBIT_ARROW_DOWN;
		break;
	case 1:
		gKeyLeft = KEYBIT_COMMA;
		gKeyUp = KEYBIT_L | KEYBIT_EQUALS;
		gKeyRight = KEYBIT_SLASH;
		gKeyDown = KEYBIT_PERIOD;
		break;
	}

	// Pad buttons take the masks as they stand now, so they follow the attack
	// mode and the swapped weapon keys.
	for (int i = 0; i < 8; ++i)
	{
		switch (conf->pad_buttons[i])
		{
		case 1: gJoystickButtonTable[i] = static_cast<int>(gKeyJump); break;
		case 2: gJoystickButtonTable[i] = static_cast<int>(gKeyShot); break;
		case 3: gJoystickButtonTable[i] = static_cast<int>(gKeyArms); break;
		case 4: gJoystickButtonTable[i] = static_cast<int>(gKeyItem); break;
		case 5: gJoystickButtonTable[i] = static_cast<int>(gKeyMap); break;
		case 6: gJoystickButtonTable[i] = static_cast<int>(gKeyArmsRev); break;
		default: break;
		}
	}
}
