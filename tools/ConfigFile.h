// Writer of the settings file "Config.dat" (148 bytes, little-endian): the
// magic and a zero byte padded to 32 bytes, the font name in 64 bytes, then
// move, attack and OK mode, display mode, pad enabled and the eight pad
// button actions as signed 32-bit values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CONFIG_VALUES
{
	std::string magic; // defaults to the game's magic
	std::string font_name = "Courier New";
	int32_t move_mode = 0;
	int32_t attack_mode = 0;
	int32_t ok_mode = 0;
	int32_t display_mode = 2; // windowed, magnification 2
	int32_t pad_enabled = 1;
	int32_t pad_buttons[8] = {2, 1, 5, 6, 3, 4, 6, 3};
	int length = 148; // bytes written; smaller cuts the file short
};

// The default values with the game's magic.
CONFIG_VALUES DefaultConfigValues();

// Reads "--name value" options over the defaults. Options: --magic TEXT,
// --font-name TEXT, --move-mode N, --attack-mode N, --ok-mode N,
// --display-mode N, --pad-enabled N, --pad-buttons A,B,C,D,E,F,G,H,
// --length N (0..148), --out PATH. False with a message on a bad option.
bool ParseConfigArgs(const std::vector<std::string> &args, CONFIG_VALUES *values, std::string *out_path, std::string *error);

// Builds the file's bytes. False when the magic or font name does not fit.
bool BuildConfigFile(const CONFIG_VALUES &values, std::vector<unsigned char> *bytes, std::string *error);
