/*
 * Turns a fraction into the front rectangle's width.
 */
#include "presentation/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

void UISlider::SetValue(float v) {
  // NaN is caught first because clamp would pass it through; 1.4 becomes 1.
  value = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
  auto slider = sliderRect.lock();
  auto front = frontRect.lock();
  if (!slider || !front) return;
  front->SetSizeWithCurrentAnchors(0, value * slider->Size().x);
}
