// The back-end-neutral half of the replay shim (see replay_shim.h): the
// recording, the frame count, the waypoints and the stage read from the
// program's symbol table.
#include "replay_shim.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReplaySupport.h"

namespace replay_shim
{

namespace
{

// The progress of one replay, shared by the functions below. presents is the clock: next_change
// and next_waypoint only move forward, each past the entries already dealt with at that count.
struct State
{
	bool loaded = false;
	// Stays false when any step of Load fails; presents are then still counted, but no key is sent
	// and no waypoint checked.
	bool usable = false;
	replay::Recording recording;
	unsigned long last_frame = 0;
	size_t next_change = 0;
	std::vector<int> held; // ascending
	size_t next_waypoint = 0;
	unsigned long presents = 0;
	const int *stage = nullptr;
	int last_stage = -1;
	unsigned long checked = 0;
	unsigned long wrong = 0;
	bool ended = false;
	FILE *report = nullptr;
};

State &Shim()
{
	// Built at the first call, so it is ready however early a wrapper runs.
	static State state;
	return state;
}

int FirstObjectBias(struct dl_phdr_info *info, size_t, void *data)
{
	// The first object listed is the program itself.
	*static_cast<ElfW(Addr) *>(data) = info->dlpi_addr;
	// A nonzero result ends the iteration; otherwise each library after the program would
	// overwrite the address.
	return 1;
}

// The address of the program's global int NAME, from the symbol table of
// /proc/self/exe and the program's load address; null when not found.
const int *FindProgramInt(const char *name, std::string *why)
{
	std::ifstream in("/proc/self/exe", std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	const std::string image = bytes.str();
	// Subtracts instead of adding offset and size, so huge values from a header cannot wrap round
	// and pass.
	const auto fits = [&](size_t offset, size_t size) { return offset <= image.size() && size <= image.size() - offset; };
	if (!fits(0, sizeof(ElfW(Ehdr))) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
	{
		*why = "/proc/self/exe is not an ELF file";
		return nullptr;
	}
	ElfW(Ehdr) header;
	std::memcpy(&header, image.data(), sizeof(header));
	if (header.e_shentsize != sizeof(ElfW(Shdr)) || !fits(header.e_shoff, size_t(header.e_shnum) * sizeof(ElfW(Shdr))))
	{
		*why = "the program's section table is unreadable";
		return nullptr;
	}
	std::vector<ElfW(Shdr)> sections(header.e_shnum);
	std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(ElfW(Shdr)));
	for (const ElfW(Shdr) & table : sections)
	{
		// A symbol table's sh_link is the index of the section holding its names, so it is checked
		// before it is used as one.
		if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size() || !fits(table.sh_offset, table.sh_size))
			continue;
		const ElfW(Shdr) &names = sections[table.sh_link];
		if (!fits(names.sh_offset, names.sh_size))
			continue;
		for (size_t i = 0; i < table.sh_size / sizeof(ElfW(Sym)); ++i)
		{
			ElfW(Sym) symbol;
			std::memcpy(&symbol, image.data() + table.sh_offset + i * sizeof(symbol), sizeof(symbol));
			if (ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol.st_size != sizeof(int) || symbol.st_name >= names.sh_size)
				continue;
			const char *symbol_name = image.data() + names.sh_offset + symbol.st_name;
			// strnlen returning all the bytes left means the name has no terminator inside the
			// table; strcmp must not run on it.
			if (strnlen(symbol_name, names.sh_size - symbol.st_name) == names.sh_size - symbol.st_name || std::strcmp(symbol_name, name) != 0)
				continue;
			// st_value is relative to where the program was loaded: with a bias of 0x5000 and a
			// value of 0x4010 the variable is at 0x9010. A program linked at a fixed address has a
			// bias of 0.
			ElfW(Addr) bias = 0;
			dl_iterate_phdr(FirstObjectBias, &bias);
			return reinterpret_cast<const int *>(bias + symbol.st_value);
		}
	}
	*why = std::string("no symbol ") + name + " in the program's symbol table (a stripped build?)";
	return nullptr;
}

void Load()
{
	State &state = Shim();
	if (state.loaded)
		return;
	// Set before the work, because Report calls Load again: an error reported below would
	// otherwise recurse without end.
	state.loaded = true;

	const char *report = std::getenv("REPLAY_SHIM_REPORT");
	state.report = report != nullptr ? std::fopen(report, "w") : nullptr;
	if (state.report == nullptr)
		state.report = stderr;

	const char *path = std::getenv("REPLAY_SHIM_RECORDING");
	const char *frames = std::getenv("REPLAY_SHIM_FRAMES");
	std::string error;
	if (path == nullptr || frames == nullptr)
	{
		Report("error REPLAY_SHIM_RECORDING and REPLAY_SHIM_FRAMES must be set");
		return;
	}
	if (!replay::LoadRecording(path, &state.recording, &error))
	{
		Report("error %s", error.c_str());
		return;
	}
	state.last_frame = std::strtoul(frames, nullptr, 10);
	state.stage = FindProgramInt("gStageNo", &error);
	if (state.stage == nullptr)
	{
		Report("error %s", error.c_str());
		return;
	}
	// Uses the same limit as Presented, which skips waypoints after last_frame, so this count can
	// be compared with the one in the end line.
	const auto in_span = std::count_if(state.recording.waypoints.begin(), state.recording.waypoints.end(),
		[&](const replay::Waypoint &waypoint) { return waypoint.frame <= state.last_frame; });
	Report("start %lu %ld", state.last_frame, static_cast<long>(in_span));
	state.usable = true;
}

} // namespace

void Report(const char *format, ...)
{
	Load(); // opens the report
	FILE *out = Shim().report != nullptr ? Shim().report : stderr;
	va_list arguments;
	va_start(arguments, format);
	std::vfprintf(out, format, arguments);
	va_end(arguments);
	std::fputc('\n', out);
	std::fflush(out);
}

unsigned long Frame()
{
	return Shim().presents;
}

// Sends the difference between held and the wanted keys: with 3 and 5 held and 5 and 7 wanted, 3
// goes up, 7 goes down and 5 is left alone. The binary searches need each change's keys in
// ascending order.
void DeliverDueKeys(bool (*send)(int index, bool down))
{
	Load();
	State &state = Shim();
	if (!state.usable)
		return;
	const std::vector<replay::KeyChange> &changes = state.recording.changes;
	while (state.next_change < changes.size() && changes[state.next_change].frame <= state.presents)
	{
		const std::vector<int> &wanted = changes[state.next_change].keys;
		// A key that cannot be handed over now stays due for the next call.
		for (auto key = state.held.begin(); key != state.held.end();)
		{
			if (std::binary_search(wanted.begin(), wanted.end(), *key))
			{
				++key;
				continue;
			}
			// held changes only after a successful send, and next_change only after the whole set,
			// so a retry resumes here without repeating keys already sent.
			if (!send(*key, false))
				return;
			key = state.held.erase(key);
		}
		for (int key : wanted)
		{
			if (std::binary_search(state.held.begin(), state.held.end(), key))
				continue;
			if (!send(key, true))
				return;
			state.held.insert(std::upper_bound(state.held.begin(), state.held.end(), key), key);
		}
		++state.next_change;
	}
}

bool Presented()
{
	Load();
	State &state = Shim();
	const unsigned long frame = ++state.presents;
	if (!state.usable)
		return false;
	// last_stage starts at -1, so the first present normally reports a stage too.
	if (*state.stage != state.last_stage)
	{
		state.last_stage = *state.stage;
		Report("stage %lu %d", frame, state.last_stage);
	}
	const std::vector<replay::Waypoint> &waypoints = state.recording.waypoints;
	while (state.next_waypoint < waypoints.size() && waypoints[state.next_waypoint].frame <= frame)
	{
		const replay::Waypoint &waypoint = waypoints[state.next_waypoint++];
		if (waypoint.frame > state.last_frame)
			continue;
		// A waypoint whose frame has already passed counts as wrong, whatever the stage is now.
		const bool ok = waypoint.frame == frame && *state.stage == waypoint.stage;
		++state.checked;
		if (!ok)
			++state.wrong;
		Report("waypoint %lu %d seen %d at %lu %s", waypoint.frame, waypoint.stage, *state.stage, frame, ok ? "ok" : "wrong");
	}
	// ended keeps the request to quit single: with last_frame 600, present 600 returns true and
	// present 601, should the program still draw, returns false.
	if (frame >= state.last_frame && !state.ended)
	{
		state.ended = true;
		Report("end %lu %lu %lu", frame, state.checked, state.wrong);
		return true;
	}
	return false;
}

} // namespace replay_shim
