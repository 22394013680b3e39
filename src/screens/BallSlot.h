#pragma once
// One target ball of a hero level in the HUD: tapping it aims the cue at that ball.
#include <memory>

#include "platform/core/Component.h"

namespace plat {
class Image;
class Toggle;
}  // namespace plat
class BallCtl;

/// A toggle with the ball's icon. Switched on, it turns the cue to its ball (auto-aim).
class BallSlot : public plat::Component {
 public:
  std::weak_ptr<plat::Image> image;
  std::weak_ptr<BallCtl> ctl;
  std::weak_ptr<plat::Toggle> toggle;

  /// Keeps the ball, shows the slot with the ball's icon.
  void Init(const std::shared_ptr<BallCtl>& ball);
  /// Forgets the ball and hides the slot.
  void Clear();
  void OnToggle(bool isOn);
};
