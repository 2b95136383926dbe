// Drawing bullets: where each direction puts the picture, with both terms of
// the screen position rounded toward zero, and only alive bullets drawn.
#include "BulletFixture.h"

#include <ostream>
#include <vector>

#include "Draw.h"
#include "Headless.h"
#include "Main.h"
#include "backends/Platform.h"

namespace bullettest
{
namespace
{

class BulletDrawing : public BulletTest
{
protected:
	void SetUp() override
	{
		BulletTest::SetUp();
		headless::Reset();
		headless::SetEcho(false);
		ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
		grcGame = RECT{0, 0, 320, 240};
		ASSERT_TRUE(StartDirectDraw("bullet test", 320, 240, 0));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_BULLETS, false, false));
		headless::ClearDrawLog();
	}

	void TearDown() override
	{
		EndDirectDraw();
		EXPECT_TRUE(headless::Misuses().empty());
		BulletTest::TearDown();
	}

	static std::vector<headless::DrawOp> BulletBlits()
	{
		std::vector<headless::DrawOp> blits;
		for (const headless::DrawOp &op : headless::DrawLog())
			if (op.kind == headless::DrawKind::Blit && op.source == GetSurface(SURF_BULLETS) && op.destination == GetFramebuffer())
				blits.push_back(op);
		return blits;
	}
};

struct PlaceCase
{
	const char *name;
	int direction;
	long long x; // expected screen position
	long long y;
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
	*os << c.name;
}

class BulletPlacement : public BulletDrawing, public testing::WithParamInterface<PlaceCase>
{
};

TEST_P(BulletPlacement, ByDirectionFromItsViewBox)
{
	const PlaceCase c = GetParam();
	// The bullet at (100.5, 40.75) pixels; a view box of front 3, top 5,
	// back 7 pixels; the camera at (-1.4, 2.9) pixels.
	SetBullet(10, 100 * 512 + 256, 40 * 512 + 384, c.direction);
	BULLET &b = gBul[0];
	b.view_box = SIDE_BOX{3 * 512, 5 * 512, 7 * 512, 0};
	b.rect = RECT{64, 0, 80, 16};
	PutBullet(-700, 1500);

	const std::vector<headless::DrawOp> blits = BulletBlits();
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].x, c.x);
	EXPECT_EQ(blits[0].y, c.y);
	EXPECT_TRUE(blits[0].colour_key);
	EXPECT_EQ(blits[0].rect.left, 64);
	EXPECT_EQ(blits[0].rect.bottom, 16);
}

// Camera terms: -700 / 512 = -1 and 1500 / 512 = 2.
INSTANTIATE_TEST_SUITE_P(Directions, BulletPlacement,
	testing::Values(
		PlaceCase{"Left", FACING_LEFT, 97 + 1, 35 - 2},   // x - front, y - top
		PlaceCase{"Up", FACING_UP, 95 + 1, 37 - 2},       // x - top, y - front
		PlaceCase{"Right", FACING_RIGHT, 93 + 1, 35 - 2}, // x - back, y - top
		PlaceCase{"Down", FACING_DOWN, 95 + 1, 33 - 2}),  // x - top, y - back
	[](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(BulletDrawing, NegativePositionsRoundTowardZero)
{
	// x - front = -1.5 pixels, which is -1 rounded toward zero (not -2):
	// one column is clipped off at the view's left edge.
	SetBullet(10, 512 + 256, 0, FACING_LEFT);
	gBul[0].view_box = SIDE_BOX{3 * 512, 0, 0, 0};
	gBul[0].rect = RECT{64, 0, 80, 16};
	PutBullet(0, 0);
	const std::vector<headless::DrawOp> blits = BulletBlits();
	ASSERT_EQ(blits.size(), 1u);
	EXPECT_EQ(blits[0].x, 0);
	EXPECT_EQ(blits[0].rect.left, 65);
	EXPECT_EQ(blits[0].rect.right, 80);
}

TEST_F(BulletDrawing, OnlyAliveBulletsAreDrawn)
{
	SetBullet(12, 50 * 512, 50 * 512, FACING_RIGHT);
	SetBullet(12, 60 * 512, 50 * 512, FACING_RIGHT);
	SetBullet(12, 70 * 512, 50 * 512, FACING_RIGHT);
	Run(2);
	gBul[1].state = 0;
	PutBullet(0, 0);
	const std::vector<headless::DrawOp> blits = BulletBlits();
	ASSERT_EQ(blits.size(), 2u);
	EXPECT_EQ(blits[0].rect.left, 96);
	EXPECT_EQ(blits[0].rect.top, 32);
	EXPECT_EQ(blits[1].x - blits[0].x, 20 + 0);
}

} // namespace
} // namespace bullettest
