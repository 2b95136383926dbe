/*
 * Helpers for turning text tokens into numbers and bit masks, and for writing little-endian bytes.
 * The parsers return false on a bad token and write their result only on success; ParseNpcBits
 * tries ParseValue on each part before it looks up names.
 */
#include "DataToolCommon.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ToolCommon.h"

void PROBLEMS::Add(int line, const std::string &message)
{
	text += source + ":" + std::to_string(line) + ": " + message + "\n";
}

// Digits are checked before strtoll because that call would also take leading blanks and a plus
// sign. An empty token, "-", "0x" and "-0x10" are all refused.
bool ParseValue(const std::string &token, long long min, long long max, long long *value)
{
	const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
	const std::string digits = hex ? token.substr(2) : token;
	const size_t first = !hex && !digits.empty() && digits[0] == '-' ? 1 : 0;
	if (digits.size() <= first)
		return false;
	for (size_t i = first; i < digits.size(); ++i)
		if (hex ? isxdigit((unsigned char)digits[i]) == 0 : !isdigit((unsigned char)digits[i]))
			return false;
	// strtoll reports overflow through errno but never clears it, so an old value would refuse a
	// good number.
	errno = 0;
	char *end = nullptr;
	const long long v = strtoll(digits.c_str(), &end, hex ? 16 : 10);
	if (errno != 0 || *end != '\0' || v < min || v > max)
		return false;
	*value = v;
	return true;
}

namespace
{

const struct
{
	const char *name;
	unsigned int bit;
} kNpcBitNames[] = {
	{"PUSH_SOFT", 0x0001},
	{"PASS_44", 0x0002},
	{"BLOCK_SHOTS", 0x0004},
	{"NO_MAP", 0x0008},
	{"SPRING", 0x0010},
	{"SHOOTABLE", 0x0020},
	{"PUSH_HARD", 0x0040},
	{"HURT_MOVING", 0x0080},
	{"TOUCH_EVENT", 0x0100},
	{"DEATH_EVENT", 0x0200},
	{"SPARE", 0x0400},
	{"IF_FLAG", 0x0800},
	{"FACE_RIGHT", 0x1000},
	{"CHECKABLE", 0x2000},
	{"IF_NO_FLAG", 0x4000},
	{"DAMAGE_NUMBERS", 0x8000},
};

} // namespace

// Parts may mix names and numbers: "SHOOTABLE|0x800" gives 0x0020 | 0x0800 = 0x0820. An empty
// part, as after a trailing '|', is neither and fails with *bad empty.
bool ParseNpcBits(const std::string &token, unsigned int *bits, std::string *bad)
{
	unsigned int result = 0;
	size_t start = 0;
	for (;;)
	{
		const size_t bar = token.find('|', start);
		std::string part = token.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
		long long number;
		if (ParseValue(part, 0, 0xFFFF, &number))
		{
			result |= (unsigned int)number;
		}
		else
		{
			const std::string prefix = "NPC_ATTR_";
			const std::string name = part.compare(0, prefix.size(), prefix) == 0 ? part.substr(prefix.size()) : part;
			bool found = false;
			for (const auto &entry : kNpcBitNames)
				if (name == entry.name)
				{
					result |= entry.bit;
					found = true;
				}
			if (!found)
			{
				if (bad != nullptr)
					*bad = part;
				return false;
			}
		}
		if (bar == std::string::npos)
			break;
		start = bar + 1;
	}
	*bits = result;
	return true;
}

// Low byte first, so 0x1234 is stored as 34 12; bits above the low 16 are dropped.
void AppendLE16(std::vector<unsigned char> *out, unsigned int value)
{
	out->push_back((unsigned char)(value & 0xFF));
	out->push_back((unsigned char)((value >> 8) & 0xFF));
}
