// The small world in which the bullet tests run: an empty bullet array, the
// player at rest at the origin, no keys held, a seeded random generator and
// a spy session on sounds, carets, NPC spawns and smoke.
#pragma once

#include <gtest/gtest.h>

#include "Bullet.h"
#include "BulletSpySupport.h"
#include "Caret.h"
#include "KeyControl.h"
#include "MyChar.h"
#include "MyRandom.h"

namespace bullettest
{

class BulletTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitBullet();
		InitCaret();
		msvc_srand(12345);
		gMC = MYCHAR();
		gMC.direction = FACING_RIGHT;
		gKey = 0;
		gKeyTrg = 0;
		gKeyShot = KEYBIT_X;
		spy = &StartSpying();
	}

	void TearDown() override
	{
		StopSpying();
	}

	static void Run(int frames)
	{
		for (int n = 0; n < frames; ++n)
			ActBullet();
	}

	// Recorded calls of one kind.
	int Carets(int kind) const
	{
		int n = 0;
		for (const CaretCall &c : spy->carets)
			if (c.kind == kind)
				++n;
		return n;
	}

	int Sounds(int no) const
	{
		int n = 0;
		for (const SoundCall &s : spy->sounds)
			if (s.no == no)
				++n;
		return n;
	}

	static int AliveCount()
	{
		int n = 0;
		for (const BULLET &b : gBul)
			if (b.state & STATE_ALIVE)
				++n;
		return n;
	}

	SpySession *spy = nullptr;
};

inline bool SameRect(const RECT &a, const RECT &b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace bullettest
