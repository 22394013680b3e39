/*
 * Turns a position and a handle size, both 0..1, into the handle's anchors, and turns pointer
 * positions back into that position. Presses and drags reach SetValue through FollowPointer; it
 * stores the value, moves the handle and only then runs the listeners.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

void Scrollbar::SetValue(double v, bool notify) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, 0.0, 1.0);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  // Runs over a copy, so a listener that adds or removes listeners does not invalidate the loop.
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(v);
}

void Scrollbar::SetSize(double s) {
  if (!std::isfinite(s)) return;
  size_ = std::clamp(s, 0.0, 1.0);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  auto h = handleRect.lock();
  if (!h) return;
  // Value 0.5 with size 0.2 starts at 0.4, so the handle covers 0.4 to 0.6.
  double start = value_ * (1 - size_);
  if (direction == Direction::LeftToRight) {
    h->anchorMin = {start, 0};
    h->anchorMax = {start + size_, 1};
  } else {
    h->anchorMin = {0, start};
    h->anchorMax = {1, start + size_};
  }
}

void Scrollbar::FollowPointer(Vec2 screen) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  // The handle's centre follows the pointer within the free length of the bar.
  double t = direction == Direction::LeftToRight
                 ? (screen.x - r.x - r.width * size_ / 2) / (r.width * (1 - size_))
                 : (r.y + r.height - screen.y - r.height * size_ / 2) / (r.height * (1 - size_));
  // A size of 1 leaves no free length; the division by zero is not finite and the value stays.
  if (std::isfinite(t)) SetValue(t);
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace plat
