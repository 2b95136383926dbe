// The fixture of the behaviour tests: a fresh NPC engine (NpcTest) that
// records every spawn and sound, with the player far away and still, and
// the helpers every behaviour file's tests use to place, run and count.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Caret.h"
#include "MyChar.h"
#include "NpcAct.h"
#include "NpcActSpy.h"
#include "NpcEngineSupport.h"
#include "Triangle.h"

namespace npctest
{

// Where a behaviour test places its NPC, and a player position out of every
// type's reach.
constexpr int X0 = 0x40000;
constexpr int Y0 = 0x30000;
constexpr int FAR = 0x1000000;

inline bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string RectText(const RECT &r)
{
	return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

inline ::testing::AssertionResult RectIs(const RECT &a, const RECT &b)
{
	if (SameRect(a, b))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "rect " << RectText(a) << " expected " << RectText(b);
}

class NpcBehaviourTest : public NpcTest
{
protected:
	void SetUp() override
	{
		NpcTest::SetUp();
		InitTriangleTable();
		spawns = &RecordSpawns();
		sounds = &RecordSounds();
		gMC.x = FAR;
		gMC.y = FAR;
		gMC.vx = 0;
		gMC.vy = 0;
		gMC.state = 0;
	}
	void TearDown() override
	{
		StopRecordingSounds();
		StopRecordingSpawns();
		NpcTest::TearDown();
	}

	// An alive record of the type at (X0, Y0) in the direction and state.
	NPCHAR *Make(int type, int direction = FACING_LEFT, int action = 0, int slot = 170)
	{
		NPCHAR *npc = Place(slot, type, X0, Y0);
		npc->direction = direction;
		npc->action_no = action;
		return npc;
	}

	// Runs the type's behaviour for so many frames.
	static void Run(NPCHAR *npc, int frames = 1)
	{
		for (int i = 0; i < frames; ++i)
			gpNpcFuncTbl[npc->npc_code](npc);
	}

	// The same, counting hurt_timer down by one after each frame as the
	// engine does.
	static void RunHurt(NPCHAR *npc, int frames)
	{
		for (int i = 0; i < frames; ++i)
		{
			gpNpcFuncTbl[npc->npc_code](npc);
			if (npc->hurt_timer != 0)
				--npc->hurt_timer;
		}
	}

	static int Carets(int kind)
	{
		int count = 0;
		for (const CARET &caret : gCrt)
			if (caret.state != 0 && caret.caret_code == kind)
				++count;
		return count;
	}

	static int Alive(int type)
	{
		int count = 0;
		for (const NPCHAR &npc : gNPC)
			if ((npc.state & STATE_ALIVE) && npc.npc_code == type)
				++count;
		return count;
	}

	int SpawnsOf(int type) const
	{
		int count = 0;
		for (const Spawn &s : *spawns)
			if (s.type == type)
				++count;
		return count;
	}

	int SoundsOf(int no) const
	{
		int count = 0;
		for (int s : *sounds)
			if (s == no)
				++count;
		return count;
	}

	std::vector<Spawn> *spawns = nullptr;
	std::vector<int> *sounds = nullptr;
};

} // namespace npctest
