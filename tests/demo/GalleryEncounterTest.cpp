// The ember gallery off the workshop's far end, played: the player goes in
// by the workshop's far door and meets the figure that gathers itself out
// of the embers, the leaper, the homing flyer, the archer with its arrows
// and the brute with its blocks. Each is alive and drawn from the sheet its
// stage row loads; the figure appears when the player passes its marker,
// is revealed from its top line down, lands and talks; the leaper wakes,
// runs at the player and leaps; the flyer lies hidden and harmless until
// the player is far to its left, then shows itself and homes in; the
// archer wakes, aims and shoots arrows; the brute lifts a block and throws
// it, and the block bursts where it lands. Each of the four falls to the
// Blaster: it topples into its dead form, which slides to a stop and dies
// leaving its drop. The door back leads to the workshop's far door.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ArmsItem.h"
#include "Common.h"
#include "Draw.h"
#include "Flags.h"
#include "Frame.h"
#include "Headless.h"
#include "MyChar.h"
#include "NpChar.h"
#include "Stage.h"

#include "DemoSupport.h"

namespace
{

constexpr int kTile = demo::kTile;
constexpr int kNewGameStage = 13;
constexpr int kWorkshopStage = 43;
constexpr int kGalleryStage = 80;
constexpr int kBlaster = 2;
constexpr int kStoneLife = 24; // what the trial hall's save stone adds
constexpr int kFarDoorColumn = 37;
constexpr int kMarkerEvent = 300;
constexpr int kFigureFlag = 1040;

constexpr int kMaterialise = 29; // the figure's sound as it starts to show
constexpr int kLand = 23;        // and as it lands
constexpr int kBurst = 12;       // a thrown block hitting the floor

constexpr int kDoor = 18;
constexpr int kToken = 13;
constexpr int kFigure = 280;
constexpr int kFlyer = 309;
constexpr int kLeaper = 310;
constexpr int kArcher = 311;
constexpr int kArrow = 312;
constexpr int kToppled = 316;
constexpr int kBrute = 317;
constexpr int kToppledBrute = 318;
constexpr int kBlock = 319;

constexpr int kDropTypes[] = {1, 86, 87};
constexpr int kViewW = 320;
constexpr int kViewH = 240;
constexpr int kFirstFoePhase = 4; // the walk's phase of the first of `foes`

// Every type of the range the gallery shows: placed there, shot or thrown
// (the arrow, the block), or what the enemies topple into.
const std::vector<demo::Met> kMet = {{kFigure, SURF_NPC_REGULAR, "figure"}, {kFlyer, SURF_NPC_STAGE_1, "flyer"},
	{kLeaper, SURF_NPC_STAGE_1, "leaper"}, {kArcher, SURF_NPC_STAGE_1, "archer"}, {kArrow, SURF_NPC_STAGE_1, "arrow"},
	{kToppled, SURF_NPC_STAGE_1, "toppled small enemy"}, {kBrute, SURF_NPC_STAGE_1, "brute"},
	{kToppledBrute, SURF_NPC_STAGE_1, "toppled brute"}, {kBlock, SURF_NPC_STAGE_1, "block"}};

// One of the four enemies, followed in its entity slot (its dead form takes
// the same record): whether it toppled, died and left a drop where it died.
struct Foe
{
	int type;
	int dead_type;
	const char *what;
	int slot = -1;
	bool toppled = false;
	bool died = false;
	int drops = 0;
	int last_x = 0;
	int last_y = 0;
};

bool IsDrop(const NPCHAR &npc)
{
	return (npc.state & STATE_ALIVE) && std::find(std::begin(kDropTypes), std::end(kDropTypes), npc.npc_code) != std::end(kDropTypes);
}

// Follows the foe's record through this frame; `drops_before` says which
// slots held a drop in the frame before.
void Follow(Foe *foe, const std::array<bool, NPC_MAX> &drops_before)
{
	if (foe->slot < 0 || foe->died)
		return;
	const NPCHAR &npc = gNPC[foe->slot];
	if ((npc.state & STATE_ALIVE) && npc.npc_code == foe->dead_type)
		foe->toppled = true;
	if ((npc.state & STATE_ALIVE) && (npc.npc_code == foe->type || npc.npc_code == foe->dead_type))
	{
		foe->last_x = npc.x;
		foe->last_y = npc.y;
		return;
	}
	foe->died = true;
	for (int i = 0; i < NPC_MAX; ++i)
		if (IsDrop(gNPC[i]) && !drops_before[i] && std::abs(gNPC[i].x - foe->last_x) <= 3 * kTile && std::abs(gNPC[i].y - foe->last_y) <= 3 * kTile)
			++foe->drops;
}

// The alive NPC with `event`, or -1.
int ByEvent(int event)
{
	for (int i = 0; i < NPC_MAX; ++i)
		if ((gNPC[i].state & STATE_ALIVE) && gNPC[i].event_no == event)
			return i;
	return -1;
}

// Whether the nearest NPC of each type shows whole in the view, and the
// player is drawn (not blinking after a hit): a frame worth a look.
bool WholeInView(std::initializer_list<int> types)
{
	if (gMC.hurt_timer != 0)
		return false;
	int fx = 0, fy = 0;
	GetFramePosition(&fx, &fy);
	for (const int type : types)
	{
		const int i = demo::NearestNpc(type);
		if (i < 0)
			return false;
		const NPCHAR &npc = gNPC[i];
		const int left = (npc.x - (npc.direction == 0 ? npc.view_box.front : npc.view_box.back) - fx) / 0x200;
		const int top = (npc.y - npc.view_box.top - fy) / 0x200;
		if (npc.rect.right <= npc.rect.left || left < 0 || top < 0 || left + npc.rect.right - npc.rect.left > kViewW || top + npc.rect.bottom - npc.rect.top > kViewH)
			return false;
	}
	return true;
}

// Whether sound `no` was played since the sound list held `since` entries.
bool PlayedSince(size_t since, int no)
{
	const std::vector<int> &played = demo::SoundsPlayed();
	return std::find(played.begin() + static_cast<std::ptrdiff_t>(std::min(since, played.size())), played.end(), no) != played.end();
}

int TileX(int column)
{
	return column * kTile;
}

TEST(GalleryEncounter, ThePlayerMeetsTheRangeAndWins)
{
	headless::Reset();
	headless::SetEcho(false);
	const std::string module = demo::MakeTestModule();
	ASSERT_FALSE(module.empty());
	demo::Pilot pilot;
	demo::Inspect door, figure_talk, back_door;
	demo::Walk walk;
	bool started = false;
	std::map<int, bool> drawn;
	std::array<bool, NPC_MAX> drops_before{};
	std::array<bool, NPC_MAX> thrown{}; // slots of blocks in flight in the frame before
	size_t sounds_before = 0;
	Foe leaper{kLeaper, kToppled, "leaper"}, flyer{kFlyer, kToppled, "flyer"}, archer{kArcher, kToppled, "archer"},
		brute{kBrute, kToppledBrute, "brute"};
	Foe *const foes[] = {&leaper, &flyer, &archer, &brute};

	// What the walk saw.
	bool flyer_hidden = false, leaper_guarded = false, figure_waited = false;
	bool figure_came = false, figure_revealing = false, figure_trembled = false, figure_landed = false, figure_talked = false;
	int figure_shown_min = 100, figure_shown_max = -1, figure_x = 0;
	bool leaper_woke = false, leaper_ran = false, leaper_leapt = false;
	int leaper_x = 0;
	bool flyer_showed = false, flyer_closed_in = false;
	int flyer_start_gap = 0;
	bool archer_woke = false, arrow_lobbed = false, arrow_level = false, arrow_flew = false, arrow_stuck = false;
	bool block_held = false, block_thrown = false, block_burst = false;
	bool back_in_workshop = false;
	int arrive_x = 0, arrive_y = 0;
	std::string first_shot, flyer_shot, archer_shot, brute_shot;

	headless::SetPresentHook([&](unsigned long frame) {
		if (!started)
			started = demo::PlayerInControl(kNewGameStage) && demo::OnGround();
		if (started && !walk.done && gStageNo == kGalleryStage)
		{
			demo::MarkDrawn(kMet, &drawn);
			for (Foe *foe : foes)
				Follow(foe, drops_before);
			// The archer's arrows and the brute's blocks, wherever the walk is.
			for (int i = 0; i < NPC_MAX; ++i)
			{
				const NPCHAR &n = gNPC[i];
				const bool alive = (n.state & STATE_ALIVE) != 0;
				if (alive && n.npc_code == kArrow)
				{
					// In its first ten frames an arrow keeps the speed it was shot with.
					if (n.action_no == 1)
					{
						EXPECT_EQ(std::abs(n.vx), 0x600) << "an arrow leaves the bow at three pixels a frame";
						arrow_lobbed = arrow_lobbed || n.vy == -0x600;
						arrow_level = arrow_level || n.vy == 0;
					}
					arrow_flew = arrow_flew || n.action_no == 11;
					arrow_stuck = arrow_stuck || n.action_no == 21;
				}
				if (alive && n.npc_code == kBlock && n.action_no == 0)
				{
					block_held = true;
					EXPECT_EQ(n.parent, &gNPC[brute.slot]) << "a held block is the brute's";
				}
				if (alive && n.npc_code == kBlock && n.action_no == 2)
					block_thrown = true;
				if (thrown[i] && !(alive && n.npc_code == kBlock))
				{
					block_burst = true;
					EXPECT_TRUE(PlayedSince(sounds_before, kBurst)) << "a thrown block bursts with a crash";
				}
				thrown[i] = alive && n.npc_code == kBlock && n.action_no == 2;
			}
			sounds_before = demo::SoundsPlayed().size();
		}
		// Each foe has a phase of its own, in the order of `foes`; its death ends it.
		if (started && !walk.done && walk.phase >= kFirstFoePhase && walk.phase < kFirstFoePhase + 4 && foes[walk.phase - kFirstFoePhase]->died)
			walk.Next(frame);
		if (started && !walk.done)
		{
			switch (walk.phase)
			{
			case 0: // at the workshop's far door, Blaster in hand, strengthened by the hall's stone
				AddArmsData(kBlaster, 0);
				gMC.max_life += kStoneLife;
				gMC.life = gMC.max_life;
				EXPECT_TRUE(TransferStage(kWorkshopStage, 100, kFarDoorColumn, 12));
				walk.Next(frame);
				break;
			case 1:
				if (gStageNo == kGalleryStage)
					walk.Next(frame);
				else if (demo::PlayerInControl(kWorkshopStage) && demo::OnGround() && door.Step(&pilot))
					door = demo::Inspect{}; // the arrival's event ran: ask again
				walk.Late(frame, 600, "the workshop's far door did not lead to the gallery");
				break;
			case 2: // in the gallery: what is placed there stands ready
			{
				if (!demo::PlayerInControl(kGalleryStage) || frame - walk.phase_at < 30)
					break;
				arrive_x = gMC.x;
				arrive_y = gMC.y;
				if (!walk.AllAlive({kDoor, kToken, kLeaper, kFlyer, kArcher, kBrute}, frame))
					break;
				figure_waited = demo::CountNpcs(kFigure) == 0 && ByEvent(kMarkerEvent) >= 0;
				for (Foe *foe : foes)
					foe->slot = demo::NearestNpc(foe->type);
				const NPCHAR &f = gNPC[flyer.slot];
				flyer_hidden = f.rect.right == f.rect.left && (f.attr_bits & NPC_ATTR_SHOOTABLE) == 0 && f.contact_damage == 0;
				const NPCHAR &l = gNPC[leaper.slot];
				leaper_guarded = (l.attr_bits & NPC_ATTR_BLOCK_SHOTS) != 0 && (l.attr_bits & NPC_ATTR_SHOOTABLE) == 0;
				EXPECT_EQ(demo::CountNpcs(kArrow) + demo::CountNpcs(kBlock), 0) << "nothing is shot before the player comes";
				demo::ClearSounds();
				walk.Next(frame);
				break;
			}
			case 3: // past the marker: the figure gathers itself out of the embers, lands, and talks
			{
				const int i = demo::NearestNpc(kFigure);
				if (i < 0)
				{
					pilot.WalkTo(TileX(9), 0x400);
					walk.Late(frame, 600, "no figure came out of the embers");
					break;
				}
				const NPCHAR &fig = gNPC[i];
				if (!figure_came)
				{
					figure_came = true;
					figure_x = fig.x;
					EXPECT_LT(ByEvent(kMarkerEvent), 0) << "the marker went once touched";
					EXPECT_TRUE(GetNPCFlag(kFigureFlag)) << "and its flag keeps the figure there";
					EXPECT_TRUE(demo::SoundPlayed(kMaterialise)) << "the figure starts to show with its sound";
				}
				if (fig.action_no == 1)
				{
					const int shown = fig.rect.bottom - fig.rect.top;
					figure_shown_min = std::min(figure_shown_min, shown);
					figure_shown_max = std::max(figure_shown_max, shown);
					figure_revealing = figure_shown_max > figure_shown_min;
					if (fig.x != figure_x)
						figure_trembled = true;
				}
				if (fig.action_no == 4 && fig.anim_frame == 1 && !figure_landed)
				{
					figure_landed = true;
					EXPECT_TRUE(demo::SoundPlayed(kLand)) << "the figure lands with its sound";
				}
				if (first_shot.empty() && figure_landed && WholeInView({kFigure, kLeaper}))
					first_shot = demo::Shot("gallery_figure.png");
				if (figure_landed && pilot.WalkTo(fig.x - kTile / 2, 0x400) && figure_talk.Step(&pilot))
				{
					figure_talked = true;
					walk.Next(frame);
				}
				walk.Late(frame, 1200, "the figure did not come and talk");
				break;
			}
			case 4: // the leaper wakes, runs at the player and leaps; the Blaster topples it
			{
				const NPCHAR &l = gNPC[leaper.slot];
				if (l.npc_code == kLeaper)
				{
					if (l.action_no >= 10 && !leaper_woke)
					{
						leaper_woke = true;
						leaper_x = l.x;
					}
					if (l.action_no == 21 && std::abs(l.x - leaper_x) > kTile)
						leaper_ran = true;
					if (l.action_no == 30 || l.action_no == 31)
						leaper_leapt = true;
				}
				if (!leaper_woke)
					pilot.WalkTo(TileX(14), 0x400);
				else if (!leaper.toppled)
					demo::ShootAt(&pilot, kLeaper, frame);
				walk.Late(frame, 2400, "the leaper still stands");
				break;
			}
			case 5: // the flyer shows itself far to the right and homes in; the Blaster topples it
			{
				const NPCHAR &f = gNPC[flyer.slot];
				if (f.npc_code == kFlyer && f.action_no >= 11)
				{
					const int gap = std::abs(f.x - gMC.x);
					if (!flyer_showed)
					{
						flyer_showed = true;
						flyer_start_gap = gap;
						EXPECT_GE(gap, 16 * kTile) << "it shows itself far off";
						EXPECT_NE(f.rect.right, f.rect.left) << "it is drawn once it shows itself";
						EXPECT_NE(f.attr_bits & NPC_ATTR_SHOOTABLE, 0) << "and can be shot";
						EXPECT_EQ(f.contact_damage, 5) << "and hurts";
					}
					if (gap < flyer_start_gap - 8 * kTile)
						flyer_closed_in = true;
				}
				if (flyer_shot.empty() && WholeInView({kFlyer}))
					flyer_shot = demo::Shot("gallery_flyer.png");
				if (!flyer_showed)
					pilot.WalkTo(TileX(22), 0x400);
				else if (!flyer.toppled)
					demo::ShootAt(&pilot, kFlyer, frame);
				walk.Late(frame, 2400, "the flyer still flies");
				break;
			}
			case 6: // the archer wakes and shoots, lobbed from afar, level up close; the Blaster topples it
			{
				const NPCHAR &a = gNPC[archer.slot];
				if (a.npc_code == kArcher && a.action_no >= 10)
					archer_woke = true;
				if (archer_shot.empty() && WholeInView({kArcher, kArrow}))
					archer_shot = demo::Shot("gallery_archer.png");
				// Afar until a lobbed arrow has flown, then near enough for a
				// level shot, then up close to it.
				if (!arrow_lobbed || !arrow_flew)
					pilot.WalkTo(TileX(28), 0x400);
				else if (!arrow_level && !archer.toppled)
					pilot.WalkTo(TileX(36), 0x400);
				else if (archer.toppled || pilot.WalkTo(TileX(41), 0x600))
					demo::ShootAt(&pilot, kArcher, frame);
				walk.Late(frame, 3000, "the archer still stands");
				break;
			}
			case 7: // the brute lifts a block and throws it; the Blaster topples it
			{
				if (brute_shot.empty() && block_thrown && WholeInView({kBrute, kBlock}))
					brute_shot = demo::Shot("gallery_brute.png");
				// Stand off while it throws, then close in to shoot.
				if (!block_burst)
					pilot.WalkTo(TileX(47), 0x400);
				else if (brute.toppled || pilot.WalkTo(TileX(51), 0x600))
					demo::ShootAt(&pilot, kBrute, frame);
				walk.Late(frame, 3000, "the brute still stands");
				break;
			}
			case 8: // back to the door and through it to the workshop's far door
				if (pilot.AnswerScript())
					break;
				if (gStageNo == kWorkshopStage)
				{
					if (demo::PlayerInControl(kWorkshopStage))
					{
						back_in_workshop = std::abs(gMC.x - TileX(kFarDoorColumn)) < kTile;
						walk.Finish(frame);
					}
					break;
				}
				if (pilot.WalkTo(arrive_x, 0x400) && back_door.Step(&pilot))
					back_door = demo::Inspect{};
				walk.Late(frame, 1500, "the door back did not lead to the workshop");
				break;
			default:
				break;
			}
		}
		for (int i = 0; i < NPC_MAX; ++i)
			drops_before[i] = IsDrop(gNPC[i]);
		headless::ClearDrawLog();
		pilot.Apply();
	});
	demo::ScheduleTitleKeys();
	EXPECT_EQ(demo::RunGame(module, 20000), 0);
	headless::SetPresentHook({});
	EXPECT_TRUE(walk.done) << "the walk stopped in phase " << walk.phase;
	for (const demo::Met &m : kMet)
		EXPECT_TRUE(drawn[m.type]) << "the " << m.what << " (type " << m.type << ") was drawn from its sheet";
	EXPECT_EQ(arrive_x, TileX(2)) << "the far door arrives at the gallery's door back";
	EXPECT_LT(std::abs(arrive_y - 12 * kTile), kTile / 2);
	EXPECT_TRUE(figure_waited) << "the figure waited for the marker";
	EXPECT_TRUE(figure_came) << "the figure came out of the embers";
	EXPECT_EQ(figure_shown_min, 0) << "it shows nothing at first";
	EXPECT_GE(figure_shown_max, 14) << "and is revealed down to its feet";
	EXPECT_TRUE(figure_revealing) << "line by line";
	EXPECT_TRUE(figure_trembled) << "trembling as it gathers";
	EXPECT_TRUE(figure_landed) << "it landed";
	EXPECT_TRUE(figure_talked) << "it talked";
	EXPECT_TRUE(leaper_guarded) << "the sleeping leaper turns shots";
	EXPECT_TRUE(leaper_woke) << "the leaper woke";
	EXPECT_TRUE(leaper_ran) << "and ran at the player";
	EXPECT_TRUE(leaper_leapt) << "and leapt";
	EXPECT_TRUE(flyer_hidden) << "the flyer lay hidden and harmless";
	EXPECT_TRUE(flyer_showed) << "the flyer showed itself";
	EXPECT_TRUE(flyer_closed_in) << "and homed in";
	EXPECT_TRUE(archer_woke) << "the archer woke";
	EXPECT_TRUE(arrow_lobbed) << "it lobbed arrows at a player far off";
	EXPECT_TRUE(arrow_level) << "and shot them level at one close by";
	EXPECT_TRUE(arrow_flew) << "its arrows flew and tumbled";
	EXPECT_TRUE(arrow_stuck) << "and stuck where they hit";
	EXPECT_TRUE(block_held) << "the brute lifted a block";
	EXPECT_TRUE(block_thrown) << "and threw it";
	EXPECT_TRUE(block_burst) << "and it burst";
	for (const Foe *foe : foes)
	{
		EXPECT_TRUE(foe->toppled) << "the Blaster toppled the " << foe->what;
		EXPECT_TRUE(foe->died) << "the toppled " << foe->what << " died";
		EXPECT_GT(foe->drops, 0) << "the " << foe->what << " left its drop";
	}
	EXPECT_TRUE(back_in_workshop) << "the door back leads to the workshop's far door";
	EXPECT_FALSE(first_shot.empty());
	EXPECT_FALSE(flyer_shot.empty());
	EXPECT_FALSE(archer_shot.empty());
	EXPECT_FALSE(brute_shot.empty());
	EXPECT_GT(gMC.life, 0) << "the player lived through it";
	EXPECT_EQ(headless::MessageBoxes().size(), 0u) << "no message box";
	if (testing::Test::HasFailure())
		headless::WriteFramebufferPNG(headless::ScratchDirectory() + "/gallery_failed.png");
}

} // namespace
