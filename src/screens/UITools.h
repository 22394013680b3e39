#pragma once
// Interface helpers of the game's tools that need the toolkit's controls.
#include <vector>

#include "platform/core/Math.h"

namespace plat {
class RectTransform;
class Toggle;
}  // namespace plat

/// Toggle and placement helpers (the foundation's Tools cannot see the interface toolkit).
class UITools {
 public:
  /// Makes `toggle` the only one on in `list`: each toggle of the list in order is
  /// deactivated and set off, then `toggle` is set on, then every toggle object of the list is
  /// activated again (so deactivated toggles show no switch transition).
  static void SetToggleIsOn(plat::Toggle* toggle, const std::vector<plat::Toggle*>& list);
  /// Moves `rt` so that its pivot lies on the screen point `screen` (pixels).
  static void SetScreenPosition(plat::RectTransform& rt, plat::Vec2 screen);
};
