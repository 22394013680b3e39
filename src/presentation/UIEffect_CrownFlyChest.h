#pragma once
// A crown flying from a level's slot to the crown chest.
#include "presentation/UIEffectCtlBase.h"

/// Plays the base frame animation (a one-frame crown stays put) while it flies.
class UIEffect_CrownFlyChest : public UIEffectCtlBase {
 public:
  /// Puts the crown at `start` and moves it to `end` over 1 second (the tween library's
  /// default easing); it destroys itself when it arrives. Positions are screen points (x, y).
  void Init(plat::Vec3 start, plat::Vec3 end);
  using UIEffectCtlBase::Init;
};
