/*
 * Stands between the code under test and a few of the program's functions: calls to them arrive at
 * the __wrap_ functions, which record their arguments in one shared session. A test calls
 * StartSpying, sets the answers it wants on the returned session, runs the code, reads the records
 * and calls StopSpying.
 */
#include "ItemsSpySupport.h"

namespace itemstest
{
namespace
{
bool spying;
SpySession session;
} // namespace

SpySession &StartSpying()
{
	// The same object is reused, so a new start wipes the records and answers behind references
	// handed out earlier. StopSpying leaves the records readable.
	session = SpySession();
	spying = true;
	return session;
}

void StopSpying()
{
	spying = false;
}

} // namespace itemstest

using itemstest::session;
using itemstest::spying;

extern "C" {
// extern "C" keeps these names as spelled, to match the linker's wrapped symbols. The linker does
// not compare signatures, so parameters must be kept in step by hand.
bool __real__Z13TransferStageiiii(int stage, int event, int x, int y);
bool __real__Z15StartTextScripti(int event);
void __real__Z15PlaySoundObjectii(int no, int mode);
void __real__Z11ChangeMusici(int no);
int __real__Z11Call_Escapev();
void __real__Z10PutBitmap3PK4RECTiiS1_i(const RECT *view, int x, int y, const RECT *rect, int surf_no);
void __real__Z10PutBitmap4PK4RECTiiS1_i(const RECT *view, int x, int y, const RECT *rect, int surf_no);
void __real__Z10PutNumber4iiib(int x, int y, int value, bool zero);

bool __wrap__Z13TransferStageiiii(int stage, int event, int x, int y)
{
	if (!spying)
		return __real__Z13TransferStageiiii(stage, event, x, y);
	session.transfers.push_back({stage, event, x, y});
	return session.transfer_succeeds;
}

bool __wrap__Z15StartTextScripti(int event)
{
	if (!spying)
		return __real__Z15StartTextScripti(event);
	session.events.push_back(event);
	return session.run_events ? __real__Z15StartTextScripti(event) : true;
}

void __wrap__Z15PlaySoundObjectii(int no, int mode)
{
	// Sounds, like music, are recorded and still passed on.
	if (spying)
		session.sounds.push_back(no);
	__real__Z15PlaySoundObjectii(no, mode);
}

void __wrap__Z11ChangeMusici(int no)
{
	if (spying)
		session.songs.push_back(no);
	__real__Z11ChangeMusici(no);
}

int __wrap__Z11Call_Escapev()
{
	if (!spying)
		return __real__Z11Call_Escapev();
	++session.escape_calls;
	return session.escape_answer;
}

void __wrap__Z10PutBitmap3PK4RECTiiS1_i(const RECT *view, int x, int y, const RECT *rect, int surf_no)
{
	// Copies the rectangle, since the caller's may be gone when the test reads it.
	if (spying)
		session.blits.push_back({surf_no, x, y, *rect, false});
	if (!spying || session.draw)
		__real__Z10PutBitmap3PK4RECTiiS1_i(view, x, y, rect, surf_no);
}

void __wrap__Z10PutBitmap4PK4RECTiiS1_i(const RECT *view, int x, int y, const RECT *rect, int surf_no)
{
	if (spying)
		session.blits.push_back({surf_no, x, y, *rect, true});
	if (!spying || session.draw)
		__real__Z10PutBitmap4PK4RECTiiS1_i(view, x, y, rect, surf_no);
}

void __wrap__Z10PutNumber4iiib(int x, int y, int value, bool zero)
{
	if (spying)
		session.numbers.push_back({x, y, value});
	if (!spying || session.draw)
		__real__Z10PutNumber4iiib(x, y, value, zero);
}
}
