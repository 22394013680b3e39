#pragma once
// The main scene's top-down camera as a scene object, so managers can find and size it.
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

/// On "Main Camera". The window loop draws the main scene through `camera`.
class MainCamera : public plat::Component {
 public:
  static constexpr const char* kPath = "Main Camera";
  /// The main scene's camera component, cached; nullptr when absent.
  static MainCamera* Instance();
  /// Sizes `camera` (its viewport set) for play: the whole table with its rails is in view,
  /// 27 units wide at least, with a band of at least `kHudBand` interface units (of a screen
  /// 1080 units wide) above and below it for the HUD. Tall screens keep the 27-unit width and
  /// get wider bands; shorter ones see more than 27 units so the bands fit.
  static void FitPlayView(plat::Camera& camera);
  /// The least height of each HUD band, in interface units of the 1080-wide screen.
  static constexpr double kHudBand = 190;
  /// Half the table's length with its rails (world units).
  static constexpr double kTableHalfLength = 23.9;
  plat::Camera camera;
};
