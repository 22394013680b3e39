/*
 * Converts pointer positions to -1..1 pad coordinates and passes them to the callbacks from press
 * to release.
 */
#include "platform/ui/TouchPad.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace plat {

bool TouchPad::IsInteractable() const {
  return isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void TouchPad::Track(Vec2 screen) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  // Without an area the last value is kept, avoiding a division by zero.
  if (r.width <= 0 || r.height <= 0) return;
  // On a pad 200 wide starting at x 100, screen x 250 gives 0.5.
  value_ = {std::clamp((screen.x - r.x) / r.width * 2 - 1, -1.0, 1.0),
            std::clamp(1 - (screen.y - r.y) / r.height * 2, -1.0, 1.0)};
}

void TouchPad::OnPointerDown(const PointerEvent& e) {
  pressed_ = true;
  Track(e.position);
  if (onPress) onPress(value_);
}

void TouchPad::OnDrag(const PointerEvent& e) {
  // Disabling the pad clears the press, so later drags and the release are ignored.
  if (!pressed_) return;
  Track(e.position);
  if (onMove) onMove(value_);
}

void TouchPad::OnPointerUp(const PointerEvent& e) {
  if (!pressed_) return;
  Track(e.position);
  pressed_ = false;
  if (onRelease) onRelease(value_);
}

}  // namespace plat
