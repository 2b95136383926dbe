// Stage backgrounds.
#pragma once

void ActBack();
void PutBack(int fx, int fy);
void PutFront(int fx, int fy);
bool InitBack(const char *fName, int type);
