#pragma once
// The screens' side of replay playback: the replay controls and the spin picker.
#include <memory>

#include "replays/ReplayView.h"

class APW_AimingPointCtl;
class VideoOperatePanel;

/// Fades the replay controls in and sets the spin picker's point; a part that is gone is left
/// alone.
class ScreenReplayView : public ReplayView {
 public:
  ScreenReplayView(std::weak_ptr<VideoOperatePanel> controls,
                   std::weak_ptr<APW_AimingPointCtl> spinPicker)
      : controls_(std::move(controls)), spinPicker_(std::move(spinPicker)) {}

  void ShowOperatePanel() override;
  void ShowSpinPoint(plat::Vec2 point) override;

 private:
  std::weak_ptr<VideoOperatePanel> controls_;
  std::weak_ptr<APW_AimingPointCtl> spinPicker_;
};
