// The 87 runs of synthesiser records that start-up mixes into sound slots, in
// the order made, written out independently of the loader so that the tests
// and the benchmark can synthesise every effect without the rest of start-up.
#pragma once

namespace sindra_runs
{

struct Run
{
	int slot;
	int first; // first record of the run in gSnpTable
	int count;
	const char *name;
};

constexpr Run kRuns[87] = {
	{32, 0, 2, "shot"}, {33, 2, 2, "wave shot"}, {34, 4, 2, "fireball"},
	{15, 6, 1, "jump"}, {24, 7, 1, "footstep"}, {23, 8, 1, "landing"},
	{50, 9, 2, "struck"}, {51, 11, 2, "collapse"}, {1, 33, 1, "cursor"},
	{2, 38, 1, "text tick"}, {29, 56, 1, "teleport"}, {43, 61, 1, "mechanism"},
	{44, 62, 3, "crash"}, {45, 65, 1, "bounce"}, {46, 66, 1, "whir"},
	{47, 68, 1, "hover flap"}, {35, 49, 3, "boss explodes"}, {39, 52, 3, "boss fires"},
	{52, 13, 2, "boss hurt"}, {53, 28, 2, "thrown"}, {70, 15, 2, "small burst"},
	{71, 17, 2, "explosion"}, {72, 19, 2, "large explosion"}, {5, 30, 1, "question"},
	{11, 32, 1, "rattle"}, {4, 35, 1, "weapon change"}, {25, 46, 2, "roar"},
	{27, 48, 1, "level up"}, {28, 54, 2, "wall hit"}, {14, 39, 1, "crystal"},
	{16, 23, 2, "hurt"}, {17, 25, 3, "death"}, {18, 34, 1, "confirm"},
	{20, 36, 2, "life"}, {22, 31, 1, "shell"}, {26, 41, 2, "heavy landing"},
	{21, 43, 1, "splash"}, {12, 44, 2, "block breaks"}, {38, 57, 2, "item get"},
	{31, 59, 1, "ricochet"}, {42, 60, 1, "missiles"}, {48, 69, 1, "bubble shot"},
	{49, 70, 2, "strong shot"}, {100, 72, 1, "spine ends"}, {101, 73, 3, "energy blast"},
	{54, 76, 2, "armour hurt"}, {102, 78, 2, "growl"}, {103, 80, 2, "vulnerable"},
	{104, 81, 1, "ping"}, {105, 82, 1, "snap"}, {106, 83, 2, "blade"},
	{107, 85, 1, "grind"}, {30, 86, 1, "hop"}, {108, 87, 1, "leap"},
	{109, 88, 1, "flutter"}, {110, 89, 1, "buzz"}, {111, 90, 1, "whirr"},
	{112, 91, 1, "tick"}, {113, 92, 1, "booster"}, {114, 93, 2, "great boss hurt"},
	{150, 95, 2, "bass drum"}, {151, 97, 2, "snare"}, {152, 99, 1, "closed hi-hat"},
	{153, 100, 1, "open hi-hat"}, {154, 101, 2, "tom"}, {155, 111, 2, "percussion"},
	{56, 103, 2, "water splash"}, {40, 105, 2, "stream hum"}, {41, 105, 2, "stream hum 2"},
	{37, 107, 2, "empty"}, {57, 109, 2, "spark"}, {115, 113, 3, "power up"},
	{104, 116, 1, "clunks"}, {116, 117, 3, "siren"}, {58, 120, 2, "propeller"},
	{55, 122, 2, "thunder"}, {117, 124, 2, "lance"}, {59, 126, 1, "charge 1"},
	{60, 127, 1, "charge 2"}, {61, 128, 1, "charge 3"}, {62, 129, 2, "charged shot 2"},
	{63, 131, 2, "charged shot 3"}, {64, 133, 2, "full charge shot"}, {65, 135, 1, "charge full"},
	{3, 136, 1, "head bump"}, {6, 137, 1, "spring"}, {7, 138, 1, "silence"}};

// The slot made silent on purpose: the game loops it for the whole run.
constexpr int kSilentSlot = 7;

} // namespace sindra_runs
