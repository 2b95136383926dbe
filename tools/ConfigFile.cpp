/*
 * Turns command-line options into the bytes of a settings file. A CONFIG_VALUES normally starts as
 * the defaults, has fields replaced by ParseConfigArgs, and is then laid out by BuildConfigFile.
 * The two steps share no other state, and both report failure by returning false with a message.
 */
#include "ConfigFile.h"

#include "DataFormats.h"
#include "ToolCommon.h"

namespace
{

constexpr int kMagicField = 32;
constexpr int kFontField = 64;

// Lets callers report and return in one statement. A null error pointer drops the message but
// still yields false.
bool Fail(std::string *error, const std::string &message)
{
	if (error != nullptr)
		*error = message;
	return false;
}

// Writes *v only on success, so a rejected number leaves the field at its former value.
bool Int32(const std::string &token, int32_t *v)
{
	long long value;
	if (!ParseInt(token, INT32_MIN, INT32_MAX, &value))
		return false;
	*v = (int32_t)value;
	return true;
}

} // namespace

CONFIG_VALUES DefaultConfigValues()
{
	// The other defaults come from the member initialisers; only the magic has to be filled in
	// here.
	CONFIG_VALUES values;
	values.magic = CONFIG_MAGIC;
	return values;
}

// Options are applied as they are read: a repeated one overrides the earlier, and those before a
// bad one stay applied when this returns false. *out_path is untouched unless --out is given.
bool ParseConfigArgs(const std::vector<std::string> &args, CONFIG_VALUES *values, std::string *out_path, std::string *error)
{
	for (size_t i = 0; i < args.size(); ++i)
	{
		const std::string &name = args[i];
		if (i + 1 >= args.size())
			return Fail(error, "option " + name + " needs a value");
		// Takes the next argument whatever it looks like, even if it starts with "--", and moves i
		// past it.
		const std::string &value = args[++i];

		int32_t *field = nullptr;
		if (name == "--move-mode")
			field = &values->move_mode;
		else if (name == "--attack-mode")
			field = &values->attack_mode;
		else if (name == "--ok-mode")
			field = &values->ok_mode;
		else if (name == "--display-mode")
			field = &values->display_mode;
		else if (name == "--pad-enabled")
			field = &values->pad_enabled;

		if (field != nullptr)
		{
			if (!Int32(value, field))
				return Fail(error, "option " + name + " needs a signed 32-bit number, not \"" + value + "\"");
		}
		else if (name == "--magic")
		{
			values->magic = value;
		}
		else if (name == "--font-name")
		{
			values->font_name = value;
		}
		else if (name == "--pad-buttons")
		{
			std::vector<std::string> parts;
			std::string part;
			// The added comma closes the last part, so "2,1" gives "2" and "1" without extra code
			// after the loop. Empty parts count too, so a trailing comma after eight numbers makes
			// nine and is refused.
			for (char c : value + ",")
			{
				if (c == ',')
				{
					parts.push_back(part);
					part.clear();
				}
				else
				{
					part += c;
				}
			}
			if (parts.size() != 8)
				return Fail(error, "--pad-buttons needs eight comma-separated numbers");
			for (int b = 0; b < 8; ++b)
				if (!Int32(parts[(size_t)b], &values->pad_buttons[b]))
					return Fail(error, "--pad-buttons: bad number \"" + parts[(size_t)b] + "\"");
		}
		else if (name == "--length")
		{
			long long n;
			if (!ParseInt(value, 0, CONFIG_FILE_SIZE, &n))
				return Fail(error, "--length must lie in 0.." + std::to_string((int)CONFIG_FILE_SIZE));
			values->length = (int)n;
		}
		else if (name == "--out")
		{
			*out_path = value;
		}
		else
		{
			return Fail(error, "unknown option " + name);
		}
	}
	return true;
}

bool BuildConfigFile(const CONFIG_VALUES &values, std::vector<unsigned char> *bytes, std::string *error)
{
	// Cleared first, so every failure below leaves the output empty.
	bytes->clear();
	// The magic keeps at least one zero byte after it.
	if (values.magic.size() >= (size_t)kMagicField)
		return Fail(error, "the magic must be shorter than 32 bytes");
	if (values.font_name.size() >= (size_t)kFontField)
		return Fail(error, "the font name must be shorter than 64 bytes");
	// Checked again because a caller can fill the struct without the parser; a negative length
	// would become a huge size in the resize.
	if (values.length < 0 || values.length > CONFIG_FILE_SIZE)
		return Fail(error, "bad length");

	std::vector<unsigned char> out(kMagicField + kFontField, 0);
	for (size_t i = 0; i < values.magic.size(); ++i)
		out[i] = (unsigned char)values.magic[i];
	for (size_t i = 0; i < values.font_name.size(); ++i)
		out[kMagicField + i] = (unsigned char)values.font_name[i];

	const int32_t fields[5] = {values.move_mode, values.attack_mode, values.ok_mode, values.display_mode, values.pad_enabled};
	// The cast keeps the bit pattern of negative numbers: -1 is stored as four 0xFF bytes.
	for (int32_t v : fields)
		AppendLE32(&out, (uint32_t)v);
	for (int32_t v : values.pad_buttons)
		AppendLE32(&out, (uint32_t)v);

	// Ties the layout to the declared size: 32 + 64 + 5 * 4 + 8 * 4 = 148.
	if (out.size() != (size_t)CONFIG_FILE_SIZE)
		return Fail(error, "internal size mismatch");
	// The file is built whole and then cut, so a short one is a true prefix: length 100 ends right
	// after the move mode, and 0 gives an empty file that still counts as success.
	out.resize((size_t)values.length);
	*bytes = out;
	return true;
}
