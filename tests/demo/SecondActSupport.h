// The two fights of the demo's second act as a player fights them with
// scripted input and nothing else: the press in its shaft (row 82) and the
// warden in the seal hall (row 87), shared by the walk of the whole
// adventure, the recorder of the playthrough and the warden's fight from
// the trial hall.
#pragma once

#include "DemoSupport.h"

namespace demo
{

// Walks toward `x` until an NPC of `type` is within six tiles, then faces
// it and shoots; gives true once none of `type` is left, nor the toppled
// forms they turn into (types 316 and 318).
bool ClearType(Pilot *pilot, int x, int type, unsigned long frame);

// The press's reward on the long way.
constexpr int kMachineGun = 4;

// The press, fought from the bridge from the arrival at the shaft's door:
// past the marker, then clear of a pillar of light on the bridge's left, a
// flyer level with the player shot, otherwise under the press shooting up.
// Gives true once its death event has run (flag 1017) and control is back.
bool FightPress(Pilot *pilot, unsigned long frame);

// The warden, fought from the arrival at the seal hall's door with the
// Machine Gun: on the east ledge, level with its eyes, while it jumps
// about; under it shooting up once it has changed. With half his life gone
// the player climbs to the token of healing on the east ledge and takes
// it. Step() gives true once the credits have begun.
class WardenFighter
{
public:
	bool Step(Pilot *pilot, unsigned long frame);
	// How often the player took the token of healing.
	int Heals() const { return heals_; }

private:
	bool healing_ = false; // on the way to the token of healing
	Inspect heal_;
	int heals_ = 0;
};

} // namespace demo
