#pragma once
// Keeps an element inside the screen's safe area.
#include "platform/core/Component.h"
#include "platform/ui/UiSystem.h"

namespace plat {

/// Fits the element (a direct child of a screen-space canvas) to the safe area of the screen.
class SafeArea : public Component, public LayoutController {
 public:
  void ApplyLayout() override;
};

}  // namespace plat
