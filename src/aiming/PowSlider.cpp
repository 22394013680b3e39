#include "aiming/PowSlider.h"

void PowSlider::OnPointerDown(const plat::PointerEvent& e) {
  if (onPress && !onPress()) return;
  held_ = true;
  Slider::OnPointerDown(e);
}

void PowSlider::OnDrag(const plat::PointerEvent& e) {
  if (held_) Slider::OnDrag(e);
}

void PowSlider::OnPointerUp(const plat::PointerEvent& e) {
  Slider::OnPointerUp(e);
  if (!held_) return;
  held_ = false;
  if (onRelease) onRelease();
}

void PowSlider::OnDisable() {
  // A press cut off by hiding the bar is dropped, not released into a shot.
  held_ = false;
  Slider::OnDisable();
}
