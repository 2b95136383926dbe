// Spies on the calls that the boss passes and the stars make into other
// units. While a session runs, the calls are recorded as lines of text
// ("sound 31", "caret 4608 2048 11 0", "event 500", "smoke x y range n",
// "bullet 45 x y 0") and the script start, the smoke, the carets and the
// sounds are answered by the spy; bullets still go on to the real SetBullet.
// Outside a session every call goes straight through.
#pragma once

#include <string>
#include <vector>

namespace bosstest
{

void StartSpying();
void StopSpying();
const std::vector<std::string> &Calls();
void ClearCalls();

} // namespace bosstest
