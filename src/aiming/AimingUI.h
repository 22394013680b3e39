#pragma once
// Builds the aiming controls of the play screen in one call: the cue's visuals and table
// touch area, the power bar and the spin picker.
#include <functional>
#include <memory>

namespace plat {
class GameObject;
class RectTransform;
class Renderer;
class Scene;
}  // namespace plat
class APW_AimingPointCtl;
class ClubsCtl;
class GP_PowCtl;
class TouchDrag;

/// The play screen's entry point into aiming.
class AimingUI {
 public:
  /// What the play screen provides. Every member may be empty.
  struct Calls {
    /// Dash texture source for the aim lines; null draws plain bands.
    plat::Renderer* renderer = nullptr;
    /// The play screen accepts input now (interactable, no window on top).
    std::function<bool()> acceptsInput;
    /// Mirrors the spin point on the play screen's small cue-ball icon (-1..1 per axis).
    std::function<void(double, double)> setRedPoint;
    /// Closes the spin window (the picker asks when the shot is fired).
    std::function<void()> hideSpinWindow;
    /// Trajectory preview at a power (-1: half power), and hiding its line.
    std::function<void(double)> simulatePath;
    std::function<void()> hideBendLine;
  };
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
  static Parts Build(plat::Scene& scene, plat::GameObject* panel,
                     plat::GameObject* spinWindowBody, const Calls& calls);
};
