#pragma once
// The play screen's side of the aiming controls: input, the spin icon and the spin window.
#include <memory>

#include "aiming/PreviewAimingView.h"

namespace plat {
class GameObject;
}  // namespace plat
class GP_AimingPointWindow;

/// Answers the cue, the power bar and the spin picker for the play screen on `panel` and its
/// spin window; previews go to the scene's preview as PreviewAimingView sends them. Either
/// being gone makes its calls do nothing (input is then refused).
class ScreenAimingView : public PreviewAimingView {
 public:
  ScreenAimingView(std::weak_ptr<plat::GameObject> panel,
                   std::weak_ptr<GP_AimingPointWindow> spinWindow)
      : panel_(std::move(panel)), spinWindow_(std::move(spinWindow)) {}

  /// The play screen is shown, interactable and has no window over it.
  bool AcceptsInput() override;
  /// As AcceptsInput, or the move-area window (which covers only the table) is on top.
  bool AcceptsPowerBar() override;
  /// GamePanel::SetRedPoint.
  void SetRedPoint(double x, double y) override;
  /// Fades the spin window out.
  void HideSpinWindow() override;

 private:
  /// The play screen is shown and interactable.
  bool PanelInteractable() const;

  std::weak_ptr<plat::GameObject> panel_;
  std::weak_ptr<GP_AimingPointWindow> spinWindow_;
};
