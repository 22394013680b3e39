/*
 * Counts and logs each request, then runs the reward callback within the same call, so a caller's
 * reward is in place before Show returns.
 */
#include "screens/RewardAd.h"

#include "platform/store/GameContext.h"
#include "platform/store/Log.h"

namespace {
// Rewarded advertisements shown in one game.
struct Shown {
  int count = 0;
};
int& Count() { return plat::GameContext::Current().Get<Shown>().count; }
}  // namespace

void RewardAd::Show(std::function<void()> finished) {
  ++Count();
  plat::Log::Info("ads: rewarded advertisement (no service linked: reward granted)");
  if (finished) finished();
}

int RewardAd::ShowCount() { return Count(); }
