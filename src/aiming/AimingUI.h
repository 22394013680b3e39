#pragma once
// Builds the aiming controls of the play screen in one call: the cue's visuals and table
// touch area, the power bar and the spin picker.
#include <memory>

namespace plat {
class GameObject;
class RectTransform;
class Renderer;
class Scene;
}  // namespace plat
class APW_AimingPointCtl;
class AimingView;
class ClubsCtl;
class GP_PowCtl;
class TouchDrag;

/// The play screen's entry point into aiming.
class AimingUI {
 public:
  /// What was built (owned by the scene).
  struct Parts {
    ClubsCtl* clubsCtl = nullptr;
    TouchDrag* touchDrag = nullptr;
    GP_PowCtl* powCtl = nullptr;
    std::weak_ptr<GP_PowCtl> powCtlHandle;
    /// The power bar's root element, anchored to the right edge (for the handed layout).
    plat::RectTransform* powBar = nullptr;
    APW_AimingPointCtl* aimingPointCtl = nullptr;
    std::weak_ptr<APW_AimingPointCtl> aimingPointCtlHandle;
  };

  /// Size of the power bar and of the spin picker's cue ball (interface units).
  static constexpr double kBarWidth = 150, kBarHeight = 900;
  static constexpr double kPickerSize = 420;

  /// Builds under `panel` (a full-screen element of a screen-space canvas) the table touch
  /// area and the cue holder, then the power bar; the spin picker goes into `spinWindowBody`
  /// (skipped when null). Finds the scene's ClubsCtl (made if missing) and attaches the aim
  /// lines and the ghost ball as world objects. Call before adding the rest of the HUD.
  /// `renderer` gives the dash texture of the lines and the bar's art (null: plain bands);
  /// `view` is the play screen as the controls ask it (null: a PreviewAimingView).
  static Parts Build(plat::Scene& scene, plat::GameObject* panel,
                     plat::GameObject* spinWindowBody, plat::Renderer* renderer,
                     std::shared_ptr<AimingView> view);
};
