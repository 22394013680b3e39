#pragma once
// The spin picker window of the play screen.
#include <functional>

#include "platform/core/Math.h"
#include "screens/WindowBase.h"

/// Holds the spin picker (built into its body by the aiming parts). The play screen's spin pad
/// moves the point through `setPoint`.
class GP_AimingPointWindow : public WindowBase {
 public:
  /// Moves the spin point (-1..1 per axis); `simulate` recomputes the path preview.
  std::function<void(plat::Vec2 point, bool simulate)> setPoint;
  void OnBtn_Close() { Hide(true, 0.12f, {}); }
};
