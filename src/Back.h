// Stage backgrounds.
#pragma once

void ActBack();
void PutBack(int fx, int fy);
void PutFront(int fx, int fy);
