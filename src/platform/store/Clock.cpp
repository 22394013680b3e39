/*
 * Answers Now() from one process-wide slot holding a callable; an empty callable stands for the
 * machine's local time, so installing and resetting a source are plain assignments to that slot.
 */
#include "platform/store/Clock.h"

#include <chrono>

namespace plat {
namespace {
Clock::Source& CurrentSource() {
  static Clock::Source source;
  return source;
}
}  // namespace

DateTime Clock::Now() {
  auto& source = CurrentSource();
  return source ? source() : SystemNow();
}

DateTime Clock::SystemNow() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  const auto secs = duration_cast<seconds>(since);
  // system_clock counts whole seconds plus a sub-second part; keep 100-ns resolution.
  const auto rest = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(since - secs);
  int64_t s = secs.count(), frac = rest.count();
  // duration_cast truncates toward zero, so a time before 1970 can leave a negative rest: half a
  // second before the epoch gives s = 0 and frac = -5,000,000, which becomes s = -1 and frac =
  // 5,000,000.
  if (frac < 0) {
    --s;
    frac += DateTime::kTicksPerSecond;
  }
  return DateTime::FromUnixSecondsLocal(s, frac);
}

void Clock::SetSource(Source source) { CurrentSource() = std::move(source); }
void Clock::ResetSource() { CurrentSource() = nullptr; }

}  // namespace plat
