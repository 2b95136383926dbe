// Fixed-point sine and arctangent for angles of 1/256 turn.
#pragma once

extern int gSin[256];
extern short gTan[33];

void InitTriangleTable();
int GetSin(unsigned char deg);
int GetCos(unsigned char deg);
// Angle of (-x, -y): pass (own position - target position).
unsigned char GetArktan(int x, int y);
