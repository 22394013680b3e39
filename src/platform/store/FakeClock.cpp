/*
 * Gives Clock a source that reads a shared time value, so Set and Advance show at once in
 * Clock::Now(); destruction resets whatever source is installed by then.
 */
#include "platform/store/FakeClock.h"

namespace plat {

FakeClock::FakeClock(DateTime start) : now_(std::make_shared<DateTime>(start)) {
  Clock::SetSource([now = now_] { return *now; });
}

FakeClock::~FakeClock() { Clock::ResetSource(); }

}  // namespace plat
