// Stage backgrounds.
#pragma once

// The loaded background: its size in pixels, its kind 0..7 and the counter of
// the self-moving kinds.
struct BACK_STATE
{
	int width;
	int height;
	int type;
	int scroll;
};

extern BACK_STATE gBack;
// The water line in world units.
extern int gWaterY;

void ActBack();
void PutBack(int fx, int fy);
void PutFront(int fx, int fy);
// `fName` is relative to the data directory, without extension; the file must
// be a BMP no larger than the background surface.
bool InitBack(const char *fName, int type);
