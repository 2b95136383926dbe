/*
 * Records the arguments of four game functions while a test is spying, then passes each call on,
 * so the game behaves as usual. The linker's wrap option sends calls to the __wrap_ names and
 * keeps the originals under __real_. There is one shared session, emptied by StartSpying, so a
 * reference from an earlier start shows the new records.
 */
#include "BulletSpySupport.h"

struct NPCHAR;

namespace bullettest
{
namespace
{
bool spying;
SpySession session;
} // namespace

SpySession &StartSpying()
{
	session = SpySession();
	spying = true;
	return session;
}

void StopSpying()
{
	spying = false;
}

} // namespace bullettest

using bullettest::session;
using bullettest::spying;

// The real functions and their spies, by mangled name.
extern "C" {
// The names encode the parameter types, so a changed signature needs a new name here and in the
// linker options.
void __real__Z15PlaySoundObjectii(int no, int mode);
void __real__Z8SetCaretiiii(int x, int y, int kind, int direction);
void __real__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start);
void __real__Z18SetDestroyNpCharUpiiii(int x, int y, int range, int count);

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	if (spying)
		session.sounds.push_back({no, mode});
	__real__Z15PlaySoundObjectii(no, mode);
}

void __wrap__Z8SetCaretiiii(int x, int y, int kind, int direction)
{
	if (spying)
		session.carets.push_back({x, y, kind, direction});
	__real__Z8SetCaretiiii(x, y, kind, direction);
}

void __wrap__Z9SetNpChariiiiiiP6NPCHARi(int type, int x, int y, int vx, int vy, int direction, NPCHAR *parent, int start)
{
	if (spying)
		session.npcs.push_back({type, x, y, vx, vy, direction, start});
	__real__Z9SetNpChariiiiiiP6NPCHARi(type, x, y, vx, vy, direction, parent, start);
}

void __wrap__Z18SetDestroyNpCharUpiiii(int x, int y, int range, int count)
{
	if (spying)
		session.smokes.push_back({x, y, range, count});
	__real__Z18SetDestroyNpCharUpiiii(x, y, range, count);
}
}
