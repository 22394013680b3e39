/*
 * Places a hint over a table point and takes it away on game events. Enabling computes the
 * position once, without following the ball later, then subscribes three handlers. Disabling
 * removes the same three, so they are registered only while the hint is enabled.
 */
#include "presentation/UIEffect_MainDrag.h"

#include "foundation/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

void UIEffect_MainDrag::OnEnable() {
  auto* rt = gameObject().GetComponent<plat::RectTransform>();
  auto* ui = scene().FindSystem<plat::UiSystem>();
  std::optional<plat::Vec3> ball = mainBallPosition ? mainBallPosition() : std::nullopt;
  if (rt && ui && ball) {
    if (plat::RectTransform* parent = rt->ParentRect()) {
      plat::Vec2 local = parent->Mapping().ToLocal(ui->worldCamera().WorldToScreen(*ball));
      // The pivot minus the anchored position is the offset the anchors contribute; subtracting it
      // turns a parent-space point into an anchored position. With pivot 300 and anchored 50 the
      // offset is 250, so local 400 becomes 150.
      rt->anchoredPosition = local - (rt->PivotInParent() - rt->anchoredPosition);
    }
  }
  EventMgr::Add(GameEvent::Pow, this, &UIEffect_MainDrag::Event_Pow);
  EventMgr::Add(GameEvent::RegretBallCall, this, &UIEffect_MainDrag::Event_RegretBallCall);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &UIEffect_MainDrag::Event_ClearCheckpoint);
}

void UIEffect_MainDrag::OnDisable() {
  EventMgr::Remove(GameEvent::Pow, this, &UIEffect_MainDrag::Event_Pow);
  EventMgr::Remove(GameEvent::RegretBallCall, this, &UIEffect_MainDrag::Event_RegretBallCall);
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &UIEffect_MainDrag::Event_ClearCheckpoint);
}

void UIEffect_MainDrag::Event_Pow(const EventPayload&) { Hide(); }
void UIEffect_MainDrag::Event_RegretBallCall(const EventPayload&) { Hide(); }
void UIEffect_MainDrag::Event_ClearCheckpoint(const EventPayload&) { Hide(); }

void UIEffect_MainDrag::Hide() { gameObject().SetActive(false); }
