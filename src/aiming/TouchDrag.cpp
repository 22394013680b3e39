/*
 * Turns one accepted press into drag calls or a single tap for the cue. FixedUpdate and
 * OnPointerUp both feed positions to Poll, which marks the touch as moved, and the release sends a
 * tap only when no move was seen.
 */
#include "aiming/TouchDrag.h"

#include "aiming/ClubsCtl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

bool TouchDrag::IsInteractable() const {
  return isActiveAndEnabled() && plat::CanvasGroup::GroupsAllowInteraction(gameObject());
}

void TouchDrag::OnPointerDown(const plat::PointerEvent& e) {
  auto cue = clubsCtl.lock();
  if (!cue || !cue->AcceptsTouch(e.position)) return;
  drag = false;
  isTouch = true;
  oldPos = e.position;
  pointerId_ = e.pointerId;
}

void TouchDrag::Poll(plat::Vec2 pos) {
  if (!isTouch || pos == oldPos) return;
  drag = true;
  dragDire = pos - oldPos;
  // Stored before the call, so the cue gets the new position with the delta: a move from (100, 50)
  // to (103, 50) sends (3, 0, 0) and (103, 50).
  oldPos = pos;
  if (auto cue = clubsCtl.lock()) cue->TouchDragCall({dragDire.x, dragDire.y, 0}, oldPos);
}

void TouchDrag::FixedUpdate() {
  if (!isTouch) return;
  auto* ui = scene().FindSystem<plat::UiSystem>();
  auto pos = ui ? ui->PointerPosition(pointerId_) : std::nullopt;
  if (pos) Poll(*pos);
}

void TouchDrag::OnPointerUp(const plat::PointerEvent& e) {
  if (!isTouch || e.pointerId != pointerId_) return;
  // A move since the last poll still counts: a touch that moved is never a tap.
  Poll(e.position);
  bool tap = !drag;
  drag = false;
  isTouch = false;
  dragDire = {};
  if (!tap) return;
  if (auto cue = clubsCtl.lock()) cue->TouchClickCall(oldPos);
}

void TouchDrag::OnDisable() {
  drag = false;
  isTouch = false;
  dragDire = {};
}
