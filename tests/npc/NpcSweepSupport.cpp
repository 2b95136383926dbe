// The sweep's test and stage; the rows come from the behaviour tests.
#include "NpcSweep.h"

#include <algorithm>
#include <cstring>

#include "Back.h"
#include "Map.h"
#include "NpcAct.h"
#include "NpcHit.h"

namespace npctest
{
namespace
{

// The sweep's stage: 20 x 15 cells with a solid floor (rows 13 and 14), walls
// (columns 0, 1, 18 and 19) and a ceiling (row 3), all of tile 1.
constexpr int ROOM_W = 20;
constexpr int ROOM_H = 15;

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

} // namespace

std::ostream &operator<<(std::ostream &out, const SweepRow &row)
{
	return out << "type " << row.type << " background " << row.background;
}

void NpcSweep::SetUp()
{
	NpcTest::SetUp();
	gBack.type = 0;
	ASSERT_TRUE(InitMapData2());
}

void NpcSweep::TearDown()
{
	EndMapData();
	gBack.type = 0;
	NpcTest::TearDown();
}

// From each state and each direction of the row, for 300 frames on the stage
// with the map pass: every rect stays on the row's sheet and every type
// within the table.
TEST_P(NpcSweep, RectsStayOnTheSheet)
{
	const SweepRow &row = GetParam();
	for (int state : row.states)
	{
		for (int direction : row.directions)
		{
			SCOPED_TRACE(testing::Message() << "state " << state << " direction " << direction);
			InitNpChar();
			BuildRoom();
			gBack.type = row.background;
			msvc_srand(static_cast<unsigned int>(state * 8 + direction));
			NPCHAR *placed = Place(170, row.type, 10 * 0x2000, 11 * 0x2000);
			placed->direction = direction;
			placed->action_no = state;
			placed->hit_box = {0x1000, 0x1000, 0x1000, 0x1000};
			gMC.x = placed->x + 0x1000;
			gMC.y = placed->y;

			for (int frame = 0; frame < 300; ++frame)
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
				HitNpCharMap();

				for (const NPCHAR &npc : gNPC)
				{
					if (!(npc.state & STATE_ALIVE))
						continue;
					ASSERT_GE(npc.npc_code, 0);
					ASSERT_LT(npc.npc_code, NPC_TYPE_COUNT);
					const bool shivers = npc.npc_code == row.type && Contains(row.shiver_states, npc.action_no);
					const int right_edge = row.sheet_width + (shivers ? 1 : 0);
					const RECT &r = npc.rect;
					ASSERT_TRUE(r.left >= 0 && r.left <= row.sheet_width && r.right >= 0 && r.right <= right_edge && r.top >= 0 && r.top <= row.sheet_height && r.bottom >= 0 && r.bottom <= row.sheet_height)
						<< "frame " << frame << " slot " << (&npc - gNPC) << " type " << npc.npc_code << " action "
						<< npc.action_no << " rect " << r.left << "," << r.top << "," << r.right << ","
						<< r.bottom;
				}
			}
		}
	}
}

} // namespace npctest
