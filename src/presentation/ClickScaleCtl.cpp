/*
 * Scales a target, or its own object when none is set; Release writes back Awake's saved value,
 * however many presses have compounded.
 */
#include "presentation/ClickScaleCtl.h"

#include "platform/core/GameObject.h"

void ClickScaleCtl::Awake() {
  if (target.expired()) target = gameObject().handle();
  if (auto t = target.lock()) oldScale = t->transform().localScale();
}

void ClickScaleCtl::Press() {
  if (auto t = target.lock()) t->transform().SetLocalScale(t->transform().localScale() * scale);
}

void ClickScaleCtl::Release() {
  if (auto t = target.lock()) t->transform().SetLocalScale(oldScale);
}
