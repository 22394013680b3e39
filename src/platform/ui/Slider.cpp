/*
 * Keeps a value between two bounds and converts it to anchors for the fill and handle, and pointer
 * positions back to values. Pointer input and both setters meet in Set, which limits the value,
 * updates the visuals and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace plat {

double Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Bounds 10 and 20 with value 15 give 0.5.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(double v) { Set(v, true); }
void Slider::SetValueWithoutNotify(double v) { Set(v, false); }

void Slider::Set(double v, bool notify) {
  if (!std::isfinite(v)) v = minValue;
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  // A copy, so listeners may change the list while it is being run.
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(v);
}

void Slider::UpdateVisuals() {
  double n = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int a = vertical ? 1 : 0;
  // Writes only the slider's own axis; the anchors across it keep their values.
  auto setAxis = [a](Vec2& v, double x) { (a == 0 ? v.x : v.y) = x; };
  if (auto f = fillRect.lock()) {
    // Reversed at n 0.3, the fill spans 0.7 to 1.
    setAxis(f->anchorMin, reversed ? 1 - n : 0);
    setAxis(f->anchorMax, reversed ? 1 : n);
  }
  if (auto h = handleRect.lock()) {
    double p = reversed ? 1 - n : n;
    setAxis(h->anchorMin, p);
    setAxis(h->anchorMax, p);
  }
}

std::optional<double> Slider::FractionAt(Vec2 screen) const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  Rect r = rt->ScreenRect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // Screen y grows downwards, so vertical bars measure from the bottom edge.
  double t = vertical ? (r.y + r.height - screen.y) / r.height : (screen.x - r.x) / r.width;
  if (!std::isfinite(t)) return std::nullopt;
  t = std::clamp(t, 0.0, 1.0);
  return reversed ? 1 - t : t;
}

void Slider::FollowPointer(Vec2 screen) {
  if (auto t = FractionAt(screen)) SetValue(minValue + *t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace plat
