// make_tsc: checks a script source and writes it scrambled (".tsc").
//
//   make_tsc [--credit] [--head HEAD_SOURCE] --out PATH SOURCE
//   make_tsc --decode --out PATH FILE.tsc
//
// --credit checks the source as the credit script. --head names the source
// of the head script that the game loads in front of this stage script; both
// are then checked together. --decode turns a ".tsc" back into its text.
#include <cstdio>
#include <string>
#include <vector>

#include "EventScript.h"
#include "ToolCommon.h"

namespace
{

int Usage()
{
	fprintf(stderr, "usage: make_tsc [--credit] [--head HEAD_SOURCE] --out PATH SOURCE\n       make_tsc --decode --out PATH FILE.tsc\n");
	return 2;
}

bool ReadSource(const std::string &path, std::string *text)
{
	if (ReadTextFile(path, text))
		return true;
	fprintf(stderr, "%s: cannot read\n", path.c_str());
	return false;
}

} // namespace

int main(int argc, char **argv)
{
	std::string out, source, head;
	bool credit = false, decode = false;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool has_value = i + 1 < argc;
		if (arg == "--out" && has_value)
			out = argv[++i];
		else if (arg == "--head" && has_value)
			head = argv[++i];
		else if (arg == "--credit")
			credit = true;
		else if (arg == "--decode")
			decode = true;
		else if (!arg.empty() && arg[0] != '-' && source.empty())
			source = arg;
		else
			return Usage();
	}
	if (out.empty() || source.empty() || (decode && (credit || !head.empty())) || (credit && !head.empty()))
		return Usage();

	std::vector<unsigned char> bytes;
	if (decode)
	{
		if (!ReadWholeFile(source, &bytes))
		{
			fprintf(stderr, "%s: cannot read\n", source.c_str());
			return 1;
		}
		DescrambleScript(&bytes);
		if (!WriteTextFile(out, ScriptSourceText(bytes)))
		{
			fprintf(stderr, "%s: cannot write\n", out.c_str());
			return 1;
		}
		return 0;
	}

	std::string text, error, warnings;
	if (!ReadSource(source, &text))
		return 1;
	bool ok;
	if (credit)
	{
		ok = ConvertCreditScript(source, text, &bytes, &error, &warnings);
	}
	else
	{
		std::vector<int> labels;
		ok = ConvertEventScript(source, text, &bytes, &labels, &error, &warnings);
		if (ok && !head.empty())
		{
			std::string head_text;
			std::vector<unsigned char> head_bytes;
			std::vector<int> head_labels;
			if (!ReadSource(head, &head_text))
				return 1;
			// The head script reports its own problems when it is built.
			if (ConvertEventScript(head, head_text, &head_bytes, &head_labels, nullptr))
				ok = CheckStageAfterHead(source, head_bytes.size(), head_labels, bytes.size(), labels, &error);
		}
	}
	// "SOURCE:LINE: message" lines become "SOURCE:LINE: warning: message".
	std::string::size_type start = 0;
	for (std::string::size_type lf; (lf = warnings.find('\n', start)) != std::string::npos; start = lf + 1)
	{
		const std::string one = warnings.substr(start, lf - start);
		const std::string::size_type message = one.find(": ", source.size());
		fprintf(stderr, "%s: warning%s\n", one.substr(0, message).c_str(), one.substr(message).c_str());
	}
	if (!ok)
	{
		fprintf(stderr, "%s", error.c_str());
		return 1;
	}

	ScrambleScript(&bytes);
	if (!WriteWholeFile(out, bytes))
	{
		fprintf(stderr, "%s: cannot write\n", out.c_str());
		return 1;
	}
	return 0;
}
