/*
 * Builds the surroundings the core tests run in and the bytes they feed to the game.
 * MakeModuleFolder comes first, because it points gModulePath and gDataPath at a new folder and
 * WriteSheet writes below gDataPath. Images, end mark and settings are made as plain byte vectors,
 * so a test can change or cut them before WriteFile puts them on disk. The paths and the key masks
 * are globals of the game and keep their values after a helper returns.
 */
#include "CoreTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "DataFormats.h"
#include "Headless.h"
#include "Input.h"
#include "KeyControl.h"
#include "Main.h"

namespace coretest
{

std::string MakeModuleFolder(const std::string &name)
{
	// Tests run in parallel processes: each test gets a folder of its own.
	std::string unique = name;
	// Null outside a running test; the folder then has just the given name.
	if (const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info())
		unique += std::string("_") + test->test_suite_name() + "_" + test->name();

	const std::string folder = headless::MakeModuleFolder(unique, false);
	if (folder.empty())
		return folder;

	std::error_code error;
	std::filesystem::create_directories(folder + "/data", error);
	if (error)
		return std::string();

	// Set only once both folders exist, so a failure leaves the game's earlier paths untouched.
	gModulePath = folder;
	gDataPath = folder + "/data";
	return folder;
}

bool WriteFile(const std::string &path, const Bytes &bytes)
{
	// Not looked at afterwards: if the folder could not be made, opening the file fails and
	// reports it.
	std::error_code error;
	const std::filesystem::path parent = std::filesystem::path(path).parent_path();
	if (!parent.empty())
		std::filesystem::create_directories(parent, error);

	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	if (!out)
		return false;
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

bool WriteText(const std::string &path, const std::string &text)
{
	return WriteFile(path, Bytes(text.begin(), text.end()));
}

// A missing file and an empty one both give an empty vector; FileExists tells them apart.
Bytes ReadFile(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return Bytes();
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string &path)
{
	const Bytes bytes = ReadFile(path);
	return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string &path)
{
	std::error_code error;
	return std::filesystem::exists(path, error);
}

// "a\n\nb" gives "a", "" and "b". Empty text gives no lines at all.
std::vector<std::string> Lines(const std::string &text)
{
	std::vector<std::string> lines;
	std::string line;
	std::istringstream in(text);
	while (std::getline(in, line))
		lines.push_back(line);
	return lines;
}

namespace
{

// The image writer may deliver its output in several pieces, so each is added at the end.
// `context` is the Bytes passed along by the encoder.
void AppendBytes(void *context, void *data, int size)
{
	Bytes *out = static_cast<Bytes *>(context);
	const unsigned char *p = static_cast<const unsigned char *>(data);
	out->insert(out->end(), p, p + size);
}

} // namespace

Bytes EncodePng(int width, int height, int channels, const Bytes &pixels)
{
	Bytes out;
	// The last argument is the length of a row in bytes; the rows follow each other without
	// padding.
	stbi_write_png_to_func(AppendBytes, &out, width, height, channels, pixels.data(), width * channels);
	return out;
}

Bytes EncodeBmp(int width, int height, int channels, const Bytes &pixels)
{
	Bytes out;
	stbi_write_bmp_to_func(AppendBytes, &out, width, height, channels, pixels.data());
	return out;
}

Bytes EncodeTga(int width, int height, int channels, const Bytes &pixels)
{
	Bytes out;
	stbi_write_tga_to_func(AppendBytes, &out, width, height, channels, pixels.data());
	return out;
}

Bytes WithEndMark(Bytes bytes)
{
	bytes.insert(bytes.end(), kSheetEndMark, kSheetEndMark + SHEET_END_MARK_SIZE);
	return bytes;
}

Bytes CoordinatePattern(int width, int height)
{
	Bytes pixels;
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			// The cast wraps at 256, so beyond that size the coordinates repeat.
			pixels.push_back(static_cast<unsigned char>(x));
			pixels.push_back(static_cast<unsigned char>(y));
			pixels.push_back(200);
		}
	}
	return pixels;
}

Bytes Solid(int width, int height, int channels, unsigned char r, unsigned char g, unsigned char b)
{
	Bytes pixels;
	for (int i = 0; i < width * height; ++i)
	{
		// A fourth channel is opaque alpha. `channels` must be 1 to 4, the length of this array.
		const unsigned char values[4] = {r, g, b, 255};
		for (int c = 0; c < channels; ++c)
			pixels.push_back(values[c]);
	}
	return pixels;
}

bool WriteSheet(const std::string &name, int width, int height)
{
	// The name may hold a folder, as in "Npc/NpcSym", because WriteFile creates missing parents.
	return WriteFile(gDataPath + "/" + name + ".qbm", WithEndMark(EncodePng(width, height, 3, CoordinatePattern(width, height))));
}

namespace
{

void PutLE32(Bytes *out, int32_t value)
{
	// Shifting the unsigned value gives the low byte first on any host: -8 becomes F8 FF FF FF.
	const uint32_t v = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; ++i)
		out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

} // namespace

Bytes ConfigBytes(const ConfigFile &config)
{
	Bytes out(32, 0);
	// A longer magic is cut at 32 bytes so that it cannot run into the font name.
	std::memcpy(out.data(), config.magic.data(), std::min<size_t>(config.magic.size(), 32));
	out.resize(96, 0); // the font name, all zero
	PutLE32(&out, config.move_mode);
	PutLE32(&out, config.attack_mode);
	PutLE32(&out, config.ok_mode);
	PutLE32(&out, config.display_mode);
	PutLE32(&out, config.pad_enabled);
	for (int32_t button : config.pad_buttons)
		PutLE32(&out, button);
	return out;
}

bool WriteConfig(const std::string &folder, const ConfigFile &config)
{
	return WriteFile(folder + "/Config.dat", ConfigBytes(config));
}

std::string NamePart(const std::string &text)
{
	// Different texts can give the same part: "a b" and "a_b" both become "a_b". The empty text
	// gets a word because a test name may not be empty.
	std::string out;
	for (char c : text)
		out += ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c : '_';
	return out.empty() ? "empty" : out;
}

std::string NamePart(long long value)
{
	// Adding 1 before negating keeps the smallest long long from overflowing: -1 goes through 0 to
	// "m1", and the smallest value reaches 9223372036854775808 as an unsigned number.
	return value < 0 ? "m" + std::to_string(-(value + 1) + 1ULL) : std::to_string(value);
}

void ResetKeyMasks()
{
	gKeyLeft = 0x1;
	gKeyRight = 0x2;
	gKeyUp = 0x4;
	gKeyDown = 0x8;
	// Jump shares its bit with OK, and shoot shares its bit with cancel.
	gKeyJump = 0x40;
	gKeyShot = 0x20;
	gKeyOk = 0x40;
	gKeyCancel = 0x20;
	gKeyArms = 0x80;
	gKeyArmsRev = 0x100;
	gKeyItem = 0x1000;
	gKeyMap = 0x10;
	for (int &mask : gJoystickButtonTable)
		mask = 0;
}

} // namespace coretest
