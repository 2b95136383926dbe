// The game's entry point, compiled again under the name GameEntry so that a
// scenario test can boot the whole program inside its own process.
#define main GameEntry
#include "Main.cpp"
