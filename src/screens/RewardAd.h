#pragma once
// The rewarded advertisement behind the "watch for a reward" buttons.
#include <functional>

/// Until an advertising service is linked, every request counts as an advertisement watched to
/// its end: `finished` runs at once (logged), so the rewards can be played and tested.
class RewardAd {
 public:
  static void Show(std::function<void()> finished);
  /// How many advertisements were asked for in this process.
  static int ShowCount();
};
