#pragma once
// A plain fill bar: the front rectangle's width follows a value 0..1.
#include <memory>

#include "platform/core/Component.h"

namespace plat {
class RectTransform;
}  // namespace plat

/// Sets `frontRect`'s width to `value` × `sliderRect`'s width (its height kept).
class UISlider : public plat::Component {
 public:
  std::weak_ptr<plat::RectTransform> sliderRect, frontRect, backgroundRect;
  float value = 0;

  /// Clamps `v` to 0..1, keeps it and resizes the front.
  void SetValue(float v);
};
