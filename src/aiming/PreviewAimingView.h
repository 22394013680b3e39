#pragma once
// The aiming view without a play screen: input accepted, the preview of the scene's own.
#include <memory>

#include "aiming/AimingView.h"

/// Accepts every input, has no spin icon or spin window, and sends previews to the scene's
/// PhysicsSimulate (nothing when the scene has none, as in the bot's runs). The play screen's
/// view builds on it and keeps its preview calls.
class PreviewAimingView : public AimingView {
 public:
  /// A new view of this kind (what the aiming controls hold until AimingUI gives them one).
  static std::shared_ptr<AimingView> Make();

  bool AcceptsInput() override { return true; }
  bool AcceptsPowerBar() override { return true; }
  void SetRedPoint(double, double) override {}
  void HideSpinWindow() override {}
  /// PhysicsSimulate::SimulatePath on the running game's preview.
  void SimulatePath(double power) override;
  /// Hides the running game's preview line.
  void HideBendLine() override;
};
