// The orbiting stars: with the star equipment up to three stars swarm around
// the player, taking turns to fire a one-frame damage shot.
#pragma once

void InitStar();

// The three stars' positions and speeds, kept so that a change of them can be
// undone (a profile load that fails).
struct STAR_BACKUP
{
	int values[12];
};
void BackupStars(STAR_BACKUP *backup);
void RestoreStars(const STAR_BACKUP &backup);
// Once a frame after the player moves; the stars move whether shown or not.
void ActStar();
void PutStar(int fx, int fy);
