#include "aiming/PowSlider.h"

#include "aiming/GP_PowCtl.h"

void PowSlider::OnPointerDown(const plat::PointerEvent& e) {
  auto bar = powCtl.lock();
  if (!bar || !bar->OnPress()) return;
  held_ = true;
  // Selectable's press look only; the value starts from nothing wherever the bar is pressed.
  Selectable::OnPointerDown(e);
  pressedAt_ = FractionAt(e.position).value_or(0);
  SetValue(minValue);
}

void PowSlider::OnDrag(const plat::PointerEvent& e) {
  if (!held_ || !IsInteractable()) return;
  auto at = FractionAt(e.position);
  if (!at) return;
  double pulled = *at - pressedAt_;
  SetValue(minValue + (pulled > 0 ? pulled : 0) * (maxValue - minValue));
}

void PowSlider::OnPointerUp(const plat::PointerEvent& e) {
  Slider::OnPointerUp(e);
  if (!held_) return;
  held_ = false;
  if (auto bar = powCtl.lock()) bar->OnRelease();
}

void PowSlider::OnDisable() {
  // A press cut off by hiding the bar is dropped, not released into a shot.
  held_ = false;
  Slider::OnDisable();
}
