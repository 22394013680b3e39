#pragma once
// What table play asks of the cue. The cue (ClubsCtl) belongs to aiming, which builds on table
// play, so it implements this component interface; table play finds it by its fixed path.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// The cue as table play sees it: aim it, redraw its aim, centre its spin point, and where its
/// ghost ball stands. A scene without a cue (nothing of aiming built) has no CueView.
class CueView : public plat::Component {
 public:
  /// Where the cue lives in the main scene.
  static constexpr const char* kPath = "UI/GamePanel/ClubsCtl";
  /// The main scene's cue, looked up once and cached; nullptr when there is none.
  static CueView* Instance();

  /// Turns the cue (isPoint: toward that world point from the cue ball) and redraws its aim.
  virtual void SetPowDire(plat::Vec3 dire, bool isPoint) = 0;
  /// Redraws the aim for the current direction; false when it does not end on a legal target.
  virtual bool UpdateAimLine() = 0;
  /// Puts the spin point back to the centre of the cue ball.
  virtual void ResetAimingPoint() = 0;
  /// The ghost ball: where the cue ball's centre is when it first touches something.
  virtual plat::Vec3 GhostBallPosition() const = 0;
};
