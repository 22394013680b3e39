#pragma once
// What replay playback asks of the screens around it. The screens build on replays, so they
// implement this interface and hand it to VideoPlayMgr; without one (a replay check with no
// screens) nothing is shown.
#include "platform/core/Math.h"

/// The screens as a replay shows itself on them.
class ReplayView {
 public:
  virtual ~ReplayView() = default;

  /// Shows the replay control panel (a replay starts).
  virtual void ShowOperatePanel() = 0;
  /// Puts the spin picker's point at a normalised point, without a preview (a shot is fired).
  virtual void ShowSpinPoint(plat::Vec2 point) = 0;
};
