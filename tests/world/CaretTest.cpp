// Carets: every kind's pictures and life through the behaviour table, their
// motion, the view table, the pool and the kinds and directions refused.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "BackScreenSupport.h"
#include "Caret.h"
#include "Draw.h"
#include "MyRandom.h"
#include "Triangle.h"

namespace
{

const RECT kEmpty = {0, 0, 0, 0};
// Frames are counted from 1, so 0 can't be mistaken for a real life.
constexpr int kNever = 0;

// The picture shown after the n-th frame (n from 1).
using Picture = std::function<RECT(int n)>;

// Kinds on the common animation step: frame k lasts `frame_time` frames
// (frame 0 one less, as the first frame already counts).
Picture Animated(int frame_time, std::function<RECT(int k)> frame)
{
	// With a frame_time of 6, n = 1 to 5 gives k = 0, n = 6 to 11 gives k = 1, and n = 23 gives k
	// = 3, the last picture of a life of 24.
	return [=](int n) { return frame(n / frame_time); };
}

// Blinking kinds: the picture of (n / 2) % count.
Picture Blinking(std::vector<RECT> pictures)
{
	// The first picture shows for frame 1 alone, then each for two frames: of three pictures, n =
	// 2 and 3 show the second, 4 and 5 the third, and 6 the first again.
	return [=](int n) { return pictures[(n / 2) % pictures.size()]; };
}

Picture Still(RECT picture)
{
	return [=](int) { return picture; };
}

// Picture k of a horizontal strip: the left edge moves by step for each k, while the top and the
// size stay the same.
RECT Cell(long long left, long long top, long long step, long long width, long long height, int k)
{
	return RECT{left + step * k, top, left + step * k + width, top + height};
}

struct CaretCase
{
	const char *name;
	int kind;
	int direction;
	int life; // the frame in which it is freed, or kNever
	Picture picture;
};

class CaretKind : public testing::TestWithParam<CaretCase>
{
protected:
	void SetUp() override
	{
		// The pool must be empty so that the caret under test lands in record 0, and the fixed
		// seed makes random draws repeat from run to run.
		InitCaret();
		InitTriangleTable();
		msvc_srand(3);
	}
};

TEST_P(CaretKind, PicturesAndLife)
{
	const CaretCase c = GetParam();
	SetCaret(0x10000, 0x10000, c.kind, c.direction);
	ASSERT_EQ(gCrt[0].state, 0x80);

	// A life of 24 means 23 frames with a picture to compare and a 24th that frees the record.
	// Kinds that never end are followed for 200 frames, five full rounds of the 40-frame blink of
	// kind 17.
	const int frames = c.life == kNever ? 200 : c.life - 1;
	for (int n = 1; n <= frames; ++n)
	{
		ActCaret();
		ASSERT_EQ(gCrt[0].state, 0x80) << "freed early, in frame " << n;
		const RECT expected = c.picture(n);
		ASSERT_TRUE(worldfx::SameRect(gCrt[0].rect, expected)) << "frame " << n << ": " << gCrt[0].rect << " want " << expected;
	}
	if (c.life != kNever)
	{
		ActCaret();
		EXPECT_EQ(gCrt[0].state, 0) << "still alive in frame " << c.life;
	}
}

const RECT kZ1 = {40, 64, 48, 72};
const RECT kZ2 = {40, 72, 48, 80};

// For most animated rows the life is the number of pictures times the frame time, as in four
// pictures of 6 frames for 24. Rows with an unusual direction pin down which branch of the
// behaviour it falls into.
INSTANTIATE_TEST_SUITE_P(Table, CaretKind,
	testing::Values(
		CaretCase{"Kind0", 0, 0, kNever, Still(kEmpty)},
		CaretCase{"Kind1Left", 1, 0, 24, Animated(6, [](int k) { return Cell(0, 64, 8, 8, 8, k); })},
		CaretCase{"Kind1Other", 1, 2, 24, Animated(6, [](int k) { return Cell(64, 24, 8, 8, 8, k); })},
		CaretCase{"Kind1Direction4", 1, 4, 24, Animated(6, [](int k) { return Cell(64, 24, 8, 8, 8, k); })},
		CaretCase{"Kind2Puff", 2, 0, 24, Animated(6, [](int k) { return Cell(0, 32, 16, 16, 16, k); })},
		CaretCase{"Kind2Spark", 2, 1, 25, Blinking({{0, 32, 16, 48}, {32, 32, 48, 48}, {16, 32, 32, 48}})},
		CaretCase{"Kind2Wall", 2, 2, 12, Animated(3, [](int k) { return Cell(176, 0, 16, 16, 16, k); })},
		CaretCase{"Kind2Other", 2, 3, kNever, Still(kEmpty)},
		CaretCase{"Kind2Direction5", 2, 5, kNever, Still(kEmpty)},
		CaretCase{"Kind3", 3, 0, 12, Animated(3, [](int k) { return Cell(0, 48, 16, 16, 16, k); })},
		CaretCase{"Kind4Row0", 4, 0, 6, Animated(2, [](int k) { return Cell(64, 32, 16, 16, 16, k); })},
		CaretCase{"Kind4Row2", 4, 2, 6, Animated(2, [](int k) { return Cell(64, 64, 16, 16, 16, k); })},
		CaretCase{"Kind6Row1", 6, 1, 6, Animated(2, [](int k) { return Cell(64, 48, 16, 16, 16, k); })},
		CaretCase{"Kind5", 5, 0, 35, Animated(5, [](int k) {
					  const RECT frames[7] = {{32, 64, 40, 72}, {32, 72, 40, 80}, kZ1, kZ2, kZ1, kZ2, kZ1};
					  // The last frame compared is 34, and 34 / 5 = 6 is the last index, so a life
					  // longer than 35 would read past the array.
					  return frames[k];
				  })},
		CaretCase{"Kind7", 7, 3, 14, Animated(2, [](int k) { return Cell(56, 0, 8, 8, 8, k); })}, CaretCase{"Kind7Direction4", 7, 4, 14, Animated(2, [](int k) { return Cell(56, 0, 8, 8, 8, k); })}, CaretCase{"Kind8Left", 8, 0, kNever, Still({16, 80, 32, 96})}, CaretCase{"Kind8Other", 8, 1, kNever, Still({32, 80, 48, 96})}, CaretCase{"Kind9Left", 9, 0, 32, Still({0, 80, 16, 96})}, CaretCase{"Kind9Other", 9, 2, 32, Still({48, 64, 64, 80})}, CaretCase{"Kind10Up", 10, 0, 80, Blinking({{0, 0, 56, 16}, {0, 16, 56, 32}})}, CaretCase{"Kind10Down", 10, 2, 80, Blinking({{0, 96, 56, 112}, {0, 112, 56, 128}})}, CaretCase{"Kind10Direction4", 10, 4, 80, Blinking({{0, 96, 56, 112}, {0, 112, 56, 128}})}, CaretCase{"Kind11", 11, 0, 21, Animated(3, [](int k) { return Cell(56, 8, 8, 8, 8, k); })}, CaretCase{"Kind12", 12, 0, 6, Animated(3, [](int k) { return Cell(112, 0, 32, 32, 32, k); })}, CaretCase{"Kind13", 13, 0, 21, Blinking({{56, 24, 64, 32}, kEmpty})}, CaretCase{"Kind13Drift", 13, 5, 21, Blinking({{56, 24, 64, 32}, kEmpty})}, CaretCase{"Kind13Direction4", 13, 4, 21, Blinking({{56, 24, 64, 32}, kEmpty})}, CaretCase{"Kind14", 14, 0, 10, Animated(2, [](int k) { return Cell(0, 96, 40, 40, 40, k); })}, CaretCase{"Kind15", 15, 0, 12, Animated(3, [](int k) { return Cell(0, 72, 8, 8, 8, k); })}, CaretCase{"Kind16", 16, 0, 40, Blinking({{104, 96, 144, 104}, {104, 104, 144, 112}})}, CaretCase{"Kind17", 17, 0, kNever, [](int n) { return n % 40 < 30 ? RECT{0, 144, 144, 152} : kEmpty; }}),
	[](const testing::TestParamInfo<CaretCase> &info) { return std::string(info.param.name); });

class Carets : public testing::Test
{
protected:
	void SetUp() override
	{
		InitCaret();
		InitTriangleTable();
		msvc_srand(11);
	}

	static void Run(int frames)
	{
		for (int i = 0; i < frames; ++i)
			ActCaret();
	}
};

TEST_F(Carets, ViewExtentsComeFromTheTable)
{
	// Half extents in pixels, indexed by kind as x then y; the records hold them in units of 1/512
	// pixel.
	const int pixels[CARET_KIND_COUNT][2] = {
		{0, 0}, {4, 4}, {8, 8}, {8, 8}, {8, 8}, {4, 4}, {8, 8}, {4, 4}, {8, 8},
		{8, 8}, {28, 8}, {4, 4}, {16, 16}, {4, 4}, {20, 20}, {4, 4}, {20, 4}, {52, 4}};
	for (int kind = 0; kind < CARET_KIND_COUNT; ++kind)
	{
		// No frame runs in this loop, so nothing is freed and each kind's caret sits in the record
		// of the same number.
		SetCaret(0, 0, kind, 0);
		EXPECT_EQ(gCrt[kind].caret_code, kind);
		EXPECT_EQ(gCrt[kind].view_left, pixels[kind][0] * 512) << "kind " << kind;
		EXPECT_EQ(gCrt[kind].view_top, pixels[kind][1] * 512) << "kind " << kind;
	}
}

// Direction 4 is the trail that stays where it was left.
TEST_F(Carets, Kind7MovesTwoPixelsAFrameInItsDirection)
{
	// 1024 units are two pixels. The directions run left, up, right, down, and the fifth stands
	// still.
	const int dx[5] = {-1024, 0, 1024, 0, 0};
	const int dy[5] = {0, -1024, 0, 1024, 0};
	for (int direction = 0; direction < 5; ++direction)
		SetCaret(0x10000, 0x20000, 7, direction);
	for (int frame = 1; frame <= 13; ++frame)
	{
		ActCaret();
		for (int d = 0; d < 5; ++d)
		{
			EXPECT_EQ(gCrt[d].x, 0x10000 + dx[d] * frame) << "direction " << d << " frame " << frame;
			EXPECT_EQ(gCrt[d].y, 0x20000 + dy[d] * frame) << "direction " << d << " frame " << frame;
		}
	}
	// Frame 14 ends the life of kind 7 in all five directions, so positions are only compared up
	// to frame 13.
	ActCaret();
	for (int d = 0; d < 5; ++d)
		EXPECT_EQ(gCrt[d].state, 0);
}

TEST_F(Carets, Kind1FallsBackUnderGravity)
{
	// Draws the caret's two starting speeds ahead of time, x before y, then seeds again so that
	// the caret gets the same numbers. The order of the draws is part of what is tested.
	msvc_srand(11);
	const int vx = Random(-1024, 1024);
	const int vy0 = Random(-1024, 0);
	msvc_srand(11);

	SetCaret(0, 0, 1, 0);
	int y = 0;
	for (int frame = 1; frame <= 20; ++frame)
	{
		ActCaret();
		// Gravity is added before the move, so frame 1 already moves by vy0 + 64 and two frames
		// together by 2 * vy0 + 192.
		y += vy0 + 64 * frame;
		EXPECT_EQ(gCrt[0].vy, vy0 + 64 * frame);
		EXPECT_EQ(gCrt[0].y, y) << "frame " << frame;
		EXPECT_EQ(gCrt[0].x, vx * frame) << "frame " << frame;
	}
}

// One label's climb: it moves up by step in each of its first frames, then stands still.
struct RiseCase
{
	int kind;
	int direction;
	int step;   // units up a frame
	int frames; // frames that move
};

TEST_F(Carets, LabelsRiseForTheirFirstFrames)
{
	const RiseCase cases[] = {
		{9, 0, 2048, 4},
		{10, 0, 1024, 19},
		{10, 2, 512, 19},
		{10, 7, 512, 19},
		{16, 0, 1024, 9},
	};
	for (const RiseCase &c : cases)
	{
		InitCaret();
		SetCaret(0x1000, 0x40000, c.kind, c.direction);
		// The five extra frames check that the label stops: kind 9 climbs 4 * 2048 = 8192 units,
		// 16 pixels, and stays there.
		for (int frame = 1; frame <= c.frames + 5; ++frame)
		{
			ActCaret();
			const int moved = frame < c.frames ? frame : c.frames;
			EXPECT_EQ(gCrt[0].y, 0x40000 - c.step * moved) << "kind " << c.kind << " frame " << frame;
			EXPECT_EQ(gCrt[0].x, 0x1000);
		}
	}
}

TEST_F(Carets, Kind5DriftsUpRightWhileShown)
{
	SetCaret(0, 0, 5, 0);
	// Frame 34 is the last one before kind 5 is freed in frame 35.
	Run(34);
	EXPECT_EQ(gCrt[0].x, 34 * 128);
	EXPECT_EQ(gCrt[0].y, -34 * 128);
}

TEST_F(Carets, Kind2PuffAccelerates)
{
	SetCaret(0, 0, 2, 0);
	// The upward speed grows by 16 before each move, so three frames move by 16, 32 and 48, or 96
	// units in all.
	Run(3);
	EXPECT_EQ(gCrt[0].vy, -48);
	EXPECT_EQ(gCrt[0].y, -16 - 32 - 48);
}

TEST_F(Carets, Kind11FliesAtARandomAngle)
{
	msvc_srand(11);
	const unsigned char angle = static_cast<unsigned char>(Random(0, 255));
	msvc_srand(11);
	SetCaret(0, 0, 11, 0);
	Run(4);
	EXPECT_EQ(gCrt[0].x, 4 * 2 * GetCos(angle));
	EXPECT_EQ(gCrt[0].y, 4 * 2 * GetSin(angle));
}

TEST_F(Carets, Kind13SparksByDirection)
{
	// The draws follow the order of the records: two for direction 0 in record 0, then one for
	// direction 1 in record 1. Spawning these two in another order would hand them different
	// numbers. The other two carets come last, so they can't shift these draws.
	msvc_srand(11);
	int vx = Random(-1536, 1536);
	int vy = Random(-512, 512);
	const int rise = -512 * Random(1, 3);
	msvc_srand(11);

	SetCaret(0, 0, 13, 0);
	SetCaret(0, 0, 13, 1);
	SetCaret(0, 0, 13, 5);
	SetCaret(0, 0, 13, 4);
	int x = 0;
	int y = 0;
	for (int frame = 1; frame <= 5; ++frame)
	{
		ActCaret();
		// Slowed to four fifths before the move. Multiplying first keeps the precision, and the
		// division drops the fraction toward zero, so -7 becomes -28 / 5 = -5; a different
		// rounding would drift from the caret's own sum.
		vx = vx * 4 / 5;
		vy = vy * 4 / 5;
		x += vx;
		y += vy;
		EXPECT_EQ(gCrt[0].x, x) << "frame " << frame;
		EXPECT_EQ(gCrt[0].y, y) << "frame " << frame;
		EXPECT_EQ(gCrt[1].y, rise * frame) << "frame " << frame;
		EXPECT_EQ(gCrt[1].x, 0);
		EXPECT_EQ(gCrt[2].x, -2048 * frame) << "frame " << frame;
		EXPECT_EQ(gCrt[2].y, 0);
		EXPECT_EQ(gCrt[3].x, 0) << "frame " << frame;
		EXPECT_EQ(gCrt[3].y, 0) << "frame " << frame;
	}
}

TEST_F(Carets, PoolOf64TakesTheFirstFreeRecord)
{
	for (int i = 0; i < 64; ++i)
		SetCaret(i, 0, 8, 0);
	// The 65th spawn finds no free record and must leave the others as they are, which the x
	// values stamped above show.
	SetCaret(999, 0, 8, 0);
	for (int i = 0; i < 64; ++i)
		EXPECT_EQ(gCrt[i].x, i);

	// Frees a record in the middle by writing its state directly; the next spawn has to find it
	// there.
	gCrt[10].state = 0;
	SetCaret(555, 7, 3, 0);
	EXPECT_EQ(gCrt[10].x, 555);
	EXPECT_EQ(gCrt[10].caret_code, 3);
	EXPECT_EQ(gCrt[10].anim_frame, 0);
}

// The free-slot map against the plain walk over the records, through random
// histories of spawns of every kind, frames whose behaviours free records,
// direct writes of state fields and pool resets.
TEST_F(Carets, TheFreeSlotMapAgreesWithThePlainSearchThroughRandomHistories)
{
	// The reference answer: the lowest record whose state is 0, or -1 when the pool is full.
	const auto plain = []() {
		for (int i = 0; i < CARET_MAX; ++i)
			if (gCrt[i].state == 0)
				return i;
		return -1;
	};
	// The fixed seed makes every run go through the same history, so the step number in a failure
	// message is enough to find it again.
	std::mt19937 random(64);
	const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
	int full = 0;
	CARET backup[CARET_MAX] = {};
	for (int step = 0; step < 20000; ++step)
	{
		// Out of 100, 50 spawn, 30 run frames, 17 write a state field, 2 restore a copy and 1
		// resets the pool.
		const int op = pick(100);
		const std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
		if (op < 50)
		{
			// One spawn, or a burst that fills the pool.
			for (int n = op < 40 ? 1 : pick(80); n > 0; --n)
			{
				// The expected record is taken before the spawn, since the spawn itself fills it.
				const int expected = plain();
				ASSERT_EQ(FreeCaretSlot(), expected) << what;
				full += expected < 0;
				const int kind = pick(CARET_KIND_COUNT);
				// Directions stay within 0 to 2 because kinds 4 and 6 refuse anything beyond, and
				// a refused spawn would leave the expected record empty. The step number as y
				// marks the record as freshly written.
				SetCaret(0x1234, step, kind, pick(3));
				if (expected >= 0)
				{
					ASSERT_EQ(gCrt[expected].state, STATE_ALIVE) << what;
					ASSERT_EQ(gCrt[expected].y, step) << what;
					ASSERT_EQ(gCrt[expected].caret_code, kind) << what;
				}
			}
		}
		else if (op < 80)
		{
			Run(1 + pick(4));
		}
		else if (op < 95)
		{
			// Any state other than 0 counts as taken, even 1 and -1, which a test of the alive bit
			// alone could judge differently.
			const int values[] = {0, STATE_ALIVE, 1, -1};
			gCrt[pick(CARET_MAX)].state = values[pick(4)];
		}
		else if (op < 97)
		{
			gCrt[pick(CARET_MAX)].state |= STATE_ALIVE;
		}
		else if (op < 99)
		{
			// A restore of an earlier copy of the pool, as a backup makes it.
			memcpy(gCrt, backup, sizeof(gCrt));
			// The memcpy replaces the state fields without assigning them one by one, so the map
			// has to be rebuilt from the records before the checks below.
			SyncCaretFreeSlots();
		}
		else
		{
			InitCaret();
		}
		if (step % 97 == 0)
			memcpy(backup, gCrt, sizeof(gCrt));
		ASSERT_TRUE(CaretFreeSlotsExact()) << what;
		ASSERT_EQ(FreeCaretSlot(), plain()) << what;
	}
	// Guards the test itself: without enough spawns into a full pool, the -1 answer would hardly
	// be tried.
	EXPECT_GT(full, 100); // the pool was often full
}

TEST_F(Carets, SetCaretClearsTheReusedRecord)
{
	SetCaret(0, 0, 17, 0);
	Run(35);
	gCrt[0].state = 0;
	SetCaret(0, 0, 17, 0);
	// No frame runs after the second spawn, so these values are what SetCaret itself left in the
	// record.
	EXPECT_EQ(gCrt[0].anim_wait, 0);
	EXPECT_TRUE(worldfx::SameRect(gCrt[0].rect, kEmpty));
}

// Only kinds outside the table and kinds 4 and 6 beyond their three rows are
// refused; every other direction, named by the kind or not, takes a record.
TEST_F(Carets, RefusedAndTakenKindsAndDirections)
{
	struct Call
	{
		int kind;
		int direction;
		bool taken;
	};
	const Call calls[] = {
		{-1, 0, false}, {18, 0, false}, {1000, 0, false},
		{4, 3, false}, {6, 3, false}, {4, -1, false}, {6, 100, false},
		{4, 2, true}, {6, 2, true},
		{1, -1, true}, {1, 4, true}, {2, 5, true}, {7, 4, true}, {7, 9, true},
		{10, 4, true}, {13, 4, true}, {13, 6, true}, {13, 5, true}, {17, 3, true},
		{0, 1000, true}, {9, -3, true}};
	for (const Call &c : calls)
	{
		// Each call starts from an empty pool, so a taken caret must be in record 0 and a refused
		// one must leave every record free.
		InitCaret();
		SetCaret(0x3000, 0x5000, c.kind, c.direction);
		if (!c.taken)
		{
			for (const CARET &crt : gCrt)
				EXPECT_EQ(crt.state, 0) << "kind " << c.kind << " direction " << c.direction;
			continue;
		}
		EXPECT_EQ(gCrt[0].state, 0x80) << "kind " << c.kind << " direction " << c.direction;
		EXPECT_EQ(gCrt[0].caret_code, c.kind);
		EXPECT_EQ(gCrt[0].direction, c.direction);
		EXPECT_EQ(gCrt[1].state, 0);
	}
}

class CaretDrawing : public worldfx::ScreenTest
{
};

TEST_F(CaretDrawing, PositionTruncatesTowardZeroOnEachTerm)
{
	InitCaret();
	SetCaret(16 * 512, 16 * 512 - 700, 8, 0);
	// A new caret's rect is empty until its first frame sets the picture, so there would be
	// nothing to draw without this.
	ActCaret();
	PutCaret(-700, 0);

	const std::vector<worldfx::Blit> blits = worldfx::BlitsFrom(SURF_EFFECTS);
	ASSERT_EQ(blits.size(), 1u);
	// The caret's left edge is 16 - 8 = 8 pixels. The camera's -700 / 512 truncates to -1, giving
	// 9, where rounding down to -2 would give 10. For y, (8192 - 700 - 4096) / 512 = 3396 / 512
	// truncates to 6.
	EXPECT_EQ(blits[0].x, 8 - (-1));
	EXPECT_EQ(blits[0].y, 6);
	EXPECT_TRUE(blits[0].colour_key);
	EXPECT_TRUE(worldfx::SameRect(blits[0].rect, RECT{16, 80, 32, 96}));
}

} // namespace
