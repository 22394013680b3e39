#pragma once
// The touch source of the cue: a press on the table, polled every physics step, becomes drags
// (turn the cue) or, when it never moved, a tap (aim at the spot).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerTarget.h"

class ClubsCtl;

/// Sits on the cue controller's object; the presses come from an invisible table-sized element
/// below it. Movement is read from the interface's pointer state each physics step, so even a
/// one-pixel move counts as a drag.
class TouchDrag : public plat::Component, public plat::PointerTarget {
 public:
  /// Last drag delta in screen pixels (y down).
  plat::Vec2 dragDire;
  /// A touch accepted and not yet released.
  bool isTouch = false;
  /// Screen position at the previous poll.
  plat::Vec2 oldPos;
  /// The current touch has moved.
  bool drag = false;
  /// The cue that decides on a press (AcceptsTouch) and takes its drags and its tap; without
  /// one no press is taken.
  std::weak_ptr<ClubsCtl> clubsCtl;

  bool HandlesPress() const override { return true; }
  /// Also the drag handler, so no element above takes the touch away once it moves.
  bool HandlesDrag() const override { return true; }
  bool IsInteractable() const override;
  void OnPointerDown(const plat::PointerEvent& e) override;
  void OnPointerUp(const plat::PointerEvent& e) override;
  /// The poll: delivers the movement since the last poll.
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void Poll(plat::Vec2 pos);
  int pointerId_ = 0;
};
