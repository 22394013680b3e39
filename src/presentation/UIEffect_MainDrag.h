#pragma once
// The hint over the cue ball while it may be moved.
#include <functional>
#include <optional>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// A scene object of the play screen (not made by the factory). When shown it sits at the cue
/// ball's screen position and hides itself on the next shot, undo or level change.
class UIEffect_MainDrag : public plat::Component {
 public:
  /// Where the cue ball is on the table (set by whoever shows the hint); empty: no cue ball.
  std::function<std::optional<plat::Vec3>()> mainBallPosition;

  void OnEnable() override;
  void OnDisable() override;

  void Event_Pow(const EventPayload&);
  void Event_RegretBallCall(const EventPayload&);
  void Event_ClearCheckpoint(const EventPayload&);

 private:
  void Hide();
};
