#include "screens/RewardAd.h"

#include "platform/store/Log.h"

namespace {
int count = 0;
}

void RewardAd::Show(std::function<void()> finished) {
  ++count;
  plat::Log::Info("ads: rewarded advertisement (no service linked: reward granted)");
  if (finished) finished();
}

int RewardAd::ShowCount() { return count; }
