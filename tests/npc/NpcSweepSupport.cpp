// The sweep's test and stage; the rows are the shared table of
// NpcAllTypesTest.cpp.
#include "NpcSweep.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "Back.h"
#include "Bitmap.h"
#include "Boss.h"
#include "FrameList.h"
#include "Headless.h"
#include "Map.h"
#include "MyChar.h"
#include "NpcAct.h"
#include "NpcHit.h"
#include "NpcTable.h"
#include "Stage.h"

namespace npctest
{
namespace
{

// The sweep's stage: 20 x 15 cells with a solid floor (rows 13 and 14), walls
// (columns 0, 1, 18 and 19) and a ceiling (row 3), all of tile 1.
constexpr int ROOM_W = 20;
constexpr int ROOM_H = 15;
constexpr int FRAMES = 300;
// The slot of the swept NPC (the first entity slot) and of its parent.
constexpr int SWEPT_SLOT = 170;
constexpr int PARENT_SLOT = 169;

void BuildRoom()
{
	gMap.width = ROOM_W;
	gMap.height = ROOM_H;
	memset(gMap.attributes, 0, sizeof(gMap.attributes));
	gMap.attributes[1] = ATTR_WALL;
	for (int y = 0; y < ROOM_H; ++y)
	{
		for (int x = 0; x < ROOM_W; ++x)
		{
			const bool solid = y == 3 || y >= 13 || x <= 1 || x >= 18;
			gMap.tiles[y * ROOM_W + x] = solid ? 1 : 0;
		}
	}
	gWaterY = 0x1000000; // far below the room
}

bool Contains(const std::vector<int> &values, int value)
{
	return std::find(values.begin(), values.end(), value) != values.end();
}

std::string ReadText(const std::string &path, bool *found)
{
	std::ifstream in(path, std::ios::binary);
	*found = static_cast<bool>(in);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The NPC table's source (its sheet column is the plan of which sheet each
// type is painted on) and the frame list, read once a process.
struct Sources
{
	std::vector<NPC_TABLE_ROW> table;
	std::string table_error;
	bool has_frames = false;
	FRAME_LIST frames;
	std::string frames_error;
};

const Sources &LoadSources()
{
	static const std::unique_ptr<Sources> sources = [] {
		auto s = std::make_unique<Sources>();
		bool found = false;
		const std::string table = ReadText(NPC_TABLE_SOURCE, &found);
		if (!found)
			s->table_error = std::string(NPC_TABLE_SOURCE) + ": cannot be read";
		else if (!ParseNpcTableCsv(NPC_TABLE_SOURCE, table, &s->table, &s->table_error))
			s->table.clear();
		const std::string frames = ReadText(NPC_FRAME_LIST, &s->has_frames);
		if (s->has_frames && !ParseFrameList(NPC_FRAME_LIST, frames, &s->frames, &s->frames_error))
			s->frames = FRAME_LIST();
		return s;
	}();
	return *sources;
}

// Whether some pixel of the rectangle (clipped to the sheet) is not black,
// the colour drawn as transparent.
bool Painted(const PaintedSheet &sheet, const RECT &r)
{
	const int right = std::min(static_cast<int>(r.right), sheet.width);
	const int bottom = std::min(static_cast<int>(r.bottom), sheet.height);
	for (int y = std::max(static_cast<int>(r.top), 0); y < bottom; ++y)
	{
		for (int x = std::max(static_cast<int>(r.left), 0); x < right; ++x)
		{
			const unsigned char *p = &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3];
			if (p[0] != 0 || p[1] != 0 || p[2] != 0)
				return true;
		}
	}
	return false;
}

// The stage sheet a boss draws from: the second NPC sheet of the first
// stage-table row of that boss.
std::string BossSheet(int boss)
{
	for (const STAGE_RECORD &row : gTMT)
		if (row.boss_no == boss)
			return row.npc2;
	return std::string();
}

// Whether the NPC draws from the surface its type's table row names (a type
// change keeps the surface of the type it was).
bool OwnSurface(const NPCHAR &npc)
{
	const std::vector<NPC_TABLE_ROW> &table = LoadSources().table;
	const size_t type = static_cast<size_t>(npc.npc_code);
	return type < table.size() && table[type].surface == static_cast<unsigned int>(npc.surface);
}

// The sheet an NPC's picture is on: surface 20 the shared sheet, 23 the
// regular one, 21 and 22 its type's planned stage sheet; on a stage surface
// that is not its type's own, the sheet of the stage the swept type is met
// on. Empty when nothing says.
std::string NpcSheet(const NPCHAR &npc, const SweepRow &row)
{
	return PlannedSheet(OwnSurface(npc) ? npc.npc_code : row.type, npc.surface);
}

bool InsidePools(const NPCHAR *p)
{
	const std::less<const NPCHAR *> before;
	const auto inside = [&](const NPCHAR *first, size_t count) {
		return !before(p, first) && before(p, first + count);
	};
	return p == nullptr || inside(gNPC, NPC_MAX) || inside(gBoss, BOSS_MAX);
}

std::string Describe(const char *pool, const NPCHAR &npc, const NPCHAR *first, int frame)
{
	std::ostringstream out;
	const RECT &r = npc.rect;
	out << "frame " << frame << " " << pool << " slot " << (&npc - first) << " type " << npc.npc_code << " action "
		<< npc.action_no << " rect {" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
	return out.str();
}

// What the sweep holds still: the player, the map's tiles, the water line and
// the boss parts, as they were when the run began.
struct World
{
	MYCHAR player;
	std::vector<unsigned char> tiles;
	int water_y;
	NPCHAR bosses[BOSS_MAX];

	void Take()
	{
		memcpy(&player, &gMC, sizeof(player));
		tiles.assign(gMap.tiles, gMap.tiles + ROOM_W * ROOM_H);
		water_y = gWaterY;
		memcpy(bosses, gBoss, sizeof(bosses));
	}
};

// The checks of one frame; the set of pictures already found good keeps the
// pixel search to once a picture.
class FrameCheck
{
public:
	FrameCheck(const SweepRow &row) : row_(row) {}

	void Npc(const NPCHAR &npc, const char *pool, const NPCHAR *first, int frame, const std::string &sheet_name,
		bool from_list)
	{
		ASSERT_GE(npc.npc_code, 0) << Describe(pool, npc, first, frame);
		ASSERT_LT(npc.npc_code, NPC_TYPE_COUNT) << Describe(pool, npc, first, frame);
		ASSERT_TRUE(InsidePools(npc.parent)) << Describe(pool, npc, first, frame) << ": its parent lies outside the pools";
		const RECT &r = npc.rect;
		if (r.right <= r.left || r.bottom <= r.top)
			return;
		const auto key = std::make_tuple(sheet_name, npc.npc_code, r.left, r.top, r.right, r.bottom);
		if (good_.count(key) != 0)
			return;
		ASSERT_FALSE(sheet_name.empty()) << Describe(pool, npc, first, frame) << ": no sheet is planned for surface "
										 << npc.surface;
		const PaintedSheet &sheet = LoadPaintedSheet(sheet_name);
		ASSERT_GT(sheet.width, 0) << "Npc/Npc" << sheet_name << ".qbm is missing from the data directory";
		const bool cut = first == gNPC && row_.type == npc.npc_code && Contains(row_.cut_states, npc.action_no);
		const int right_edge = sheet.width + (cut ? 1 : 0);
		ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= right_edge && r.bottom <= sheet.height)
			<< Describe(pool, npc, first, frame) << ": off the " << sheet.width << " x " << sheet.height << " sheet Npc"
			<< sheet_name;
		const std::vector<SweepRow> &rows = AllSweepRows();
		const bool unpainted = first == gNPC && static_cast<size_t>(npc.npc_code) < rows.size() && rows[static_cast<size_t>(npc.npc_code)].unpainted;
		if (cut)
		{
			good_.insert(key);
			return;
		}
		if (unpainted)
		{
			// Only its own sheet is kept blank for it; on the surface of a
			// type it was changed from, it shows what that sheet holds.
			if (OwnSurface(npc))
			{
				ASSERT_FALSE(Painted(sheet, r))
					<< Describe(pool, npc, first, frame) << ": its picture shows on Npc" << sheet_name;
			}
		}
		else
		{
			ASSERT_TRUE(Painted(sheet, r)) << Describe(pool, npc, first, frame) << ": nothing is painted there on Npc"
										   << sheet_name;
		}
		if (from_list)
		{
			const Sources &sources = LoadSources();
			const bool listed = first == gBoss ? sources.frames.BossHasFrame(BossOf(row_), r.left, r.top, r.right, r.bottom)
											   : sources.frames.TypeHasFrame(npc.npc_code, r.left, r.top, r.right, r.bottom);
			ASSERT_TRUE(listed) << Describe(pool, npc, first, frame) << ": not one of its frames in the frame list";
		}
		good_.insert(key);
	}

	void Unchanged(const World &before, int frame)
	{
		if (!(row_.changes & CHANGES_PLAYER))
		{
			ASSERT_EQ(memcmp(&before.player, &gMC, sizeof(gMC)), 0) << "frame " << frame << ": the player changed";
		}
		if (!(row_.changes & CHANGES_MAP))
		{
			ASSERT_TRUE(std::equal(before.tiles.begin(), before.tiles.end(), gMap.tiles))
				<< "frame " << frame << ": the map changed";
		}
		if (!(row_.changes & CHANGES_WATER))
		{
			ASSERT_EQ(before.water_y, gWaterY) << "frame " << frame << ": the water line moved";
		}
		// A boss row changes its own parts.
		if (!(row_.changes & CHANGES_BOSSES) && row_.type >= 0)
		{
			ASSERT_EQ(memcmp(before.bosses, gBoss, sizeof(gBoss)), 0) << "frame " << frame << ": a boss part changed";
		}
	}

private:
	const SweepRow &row_;
	std::set<std::tuple<std::string, int, int, int, int, int>> good_;
};

// Every alive NPC acts, then the map pass; for a boss row the boss acts
// after the NPCs and its parts take the map pass after theirs.
void RunFrame(bool boss)
{
	for (NPCHAR &npc : gNPC)
	{
		if (!(npc.state & STATE_ALIVE))
			continue;
		ASSERT_GE(npc.npc_code, 0);
		ASSERT_LT(npc.npc_code, NPC_TYPE_COUNT);
		gpNpcFuncTbl[npc.npc_code](&npc);
		if (npc.hurt_timer != 0)
			--npc.hurt_timer;
	}
	if (boss)
		ActBossChar();
	HitNpCharMap();
	if (boss)
		HitBossMap();
}

enum class Parent
{
	NONE,
	LIVE,
	GONE
};

const char *ParentName(Parent parent)
{
	switch (parent)
	{
	case Parent::LIVE:
		return "a live parent";
	case Parent::GONE:
		return "a parent that is gone";
	default:
		return "no parent";
	}
}

} // namespace

const FRAME_LIST *SweepFrameList()
{
	const Sources &sources = LoadSources();
	return sources.has_frames && sources.frames_error.empty() ? &sources.frames : nullptr;
}

std::string PlannedSheet(int type, int surface)
{
	if (surface == SURF_PLAYER)
		return PLAYER_SHEET;
	if (surface == SURF_NPC_SHARED)
		return "Sym";
	if (surface == SURF_NPC_REGULAR)
		return "Regu";
	if (surface != SURF_NPC_STAGE_1 && surface != SURF_NPC_STAGE_2)
		return std::string();
	const std::vector<NPC_TABLE_ROW> &table = LoadSources().table;
	const std::vector<SweepRow> &rows = AllSweepRows();
	const size_t at = static_cast<size_t>(type);
	if (at < table.size() && !table[at].sheet.empty())
		return table[at].sheet;
	if (at < rows.size() && rows[at].sheet != nullptr)
		return rows[at].sheet;
	return std::string();
}

const PaintedSheet &LoadPaintedSheet(const std::string &name)
{
	static std::map<std::string, PaintedSheet> sheets;
	auto found = sheets.find(name);
	if (found != sheets.end())
		return found->second;
	PaintedSheet &sheet = sheets[name];
	size_t width = 0, height = 0;
	const std::string path = headless::DataDirectory() + (name == PLAYER_SHEET ? "/" : "/Npc/Npc") + name + ".qbm";
	unsigned char *pixels = DecodeBitmapFromFile(path.c_str(), &width, &height, 3);
	if (pixels != nullptr)
	{
		sheet.rgb.assign(pixels, pixels + width * height * 3);
		sheet.width = static_cast<int>(width);
		sheet.height = static_cast<int>(height);
		FreeBitmap(pixels);
	}
	return sheet;
}

std::ostream &operator<<(std::ostream &out, const SweepRow &row)
{
	if (row.type < 0)
		return out << "boss " << BossOf(row);
	return out << "type " << row.type;
}

void NpcSweep::SetUp()
{
	NpcTest::SetUp();
	// The game's own table: spawned children get their real sheets and boxes.
	ReleaseNpcTable();
	ASSERT_TRUE(LoadNpcTable((headless::DataDirectory() + "/npc.tbl").c_str()));
	gBack.type = 0;
	ASSERT_TRUE(InitMapData2());
}

void NpcSweep::TearDown()
{
	EndMapData();
	gBack.type = 0;
	memset(gBoss, 0, sizeof(gBoss));
	NpcTest::TearDown();
}

TEST_P(NpcSweep, EveryFrameStaysOnItsSheetAndInItsBounds)
{
	const SweepRow &row = GetParam();
	const Sources &sources = LoadSources();
	ASSERT_TRUE(sources.table_error.empty()) << sources.table_error;
	ASSERT_TRUE(sources.frames_error.empty()) << sources.frames_error;
	const bool boss = row.type < 0;
	const bool from_list = boss || row.type >= 20;
	if (from_list && !sources.has_frames)
		GTEST_SKIP() << NPC_FRAME_LIST << " does not exist yet: the frame list checks " << row
					 << "'s pictures, so its row waits for it";

	const std::vector<Parent> parents =
		boss ? std::vector<Parent>{Parent::NONE} : std::vector<Parent>{Parent::NONE, Parent::LIVE, Parent::GONE};
	const std::string boss_sheet = boss ? BossSheet(BossOf(row)) : std::string();
	FrameCheck check(row);
	for (int background : row.backgrounds)
	{
		for (int state : row.states)
		{
			for (int direction : row.directions)
			{
				for (Parent parent : parents)
				{
					SCOPED_TRACE(testing::Message() << "background " << background << " state " << state << " direction "
													<< direction << ", " << ParentName(parent));
					InitNpChar();
					memset(gBoss, 0, sizeof(gBoss));
					BuildRoom();
					gBack.type = background;
					msvc_srand(static_cast<unsigned int>(state * 8 + (direction & 7)));
					const int x = 10 * 0x2000, y = 11 * 0x2000;
					if (boss)
					{
						InitBossChar(BossOf(row));
						gBoss[0].x = x;
						gBoss[0].y = y;
						gBoss[0].direction = direction;
						gBoss[0].action_no = state;
					}
					else
					{
						NPCHAR *placed = Place(SWEPT_SLOT, row.type, x, y);
						placed->direction = direction;
						placed->action_no = state;
						if (parent != Parent::NONE)
						{
							NPCHAR *mother = Place(PARENT_SLOT, 0, x - 0x4000, y);
							if (parent == Parent::GONE)
								memset(mother, 0, sizeof(*mother));
							placed->parent = mother;
						}
					}
					memset(&gMC, 0, sizeof(gMC));
					gMC.x = x + 0x1000;
					gMC.y = y;
					World before;
					before.Take();

					for (int frame = 0; frame < FRAMES; ++frame)
					{
						ASSERT_NO_FATAL_FAILURE(RunFrame(boss));
						for (const NPCHAR &npc : gNPC)
						{
							if (npc.state & STATE_ALIVE)
							{
								ASSERT_NO_FATAL_FAILURE(
									check.Npc(npc, "NPC", gNPC, frame, NpcSheet(npc, row), npc.npc_code >= 20));
							}
						}
						if (boss)
						{
							for (const NPCHAR &part : gBoss)
							{
								if (part.state & STATE_ALIVE)
								{
									ASSERT_NO_FATAL_FAILURE(check.Npc(part, "boss part", gBoss, frame, boss_sheet, true));
								}
							}
						}
						ASSERT_NO_FATAL_FAILURE(check.Unchanged(before, frame));
					}
				}
			}
		}
	}
}

} // namespace npctest
