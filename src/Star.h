// The orbiting stars: with the star equipment up to three stars swarm around
// the player, taking turns to fire a one-frame damage shot.
#pragma once

void InitStar();
// Once a frame after the player moves; the stars move whether shown or not.
void ActStar();
void PutStar(int fx, int fy);
