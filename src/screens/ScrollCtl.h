#pragma once
// Swipe pager over a three-page strip that seems to slide endlessly.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"

namespace plat {
class RectTransform;
}

/// At rest the strip `rect` sits at x = −singleSize (middle page in view). On release, a scroll
/// position of 0.55 or more turns to the next page (if allowed), 0.45 or less to the previous
/// one (if allowed), anything between snaps back; after a turn the strip jumps back to the
/// middle and the owner redraws the pages. A drag towards a forbidden side is undone each frame.
class ScrollCtl : public plat::Component {
 public:
  float singleSize = 1080;
  std::weak_ptr<plat::RectTransform> rect;
  plat::Vec2 point;
  plat::Tween tw;
  std::function<void(int)> scrollBeginCall, scrollCall;
  std::function<bool()> scrollLeftCond, scrollRightCond;

  void Init(std::function<void(int)> scrollBeginCall, std::function<void(int)> scrollCall,
            std::function<bool()> scrollLeftCond, std::function<bool()> scrollRightCond);
  /// Bound to the scroll view's value-changed notification.
  void ScrollValueChange(plat::Vec2 p) { point = p; }
  /// Kills a running snap and forgets it.
  void ClearTW();
  void Update() override;

 private:
  void Snap(double x, int dir);
  bool Cond(const std::function<bool()>& c) const { return c && c(); }
};
