/*
 * Steps an image through a list of sprites, then runs the completion callback and destroys the
 * object. Separate helpers place the effect from a world or screen position, converting it into
 * the parent's local space.
 */
#include "presentation/UIEffectCtlBase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "presentation/EffectArt.h"

void UIEffectCtlBase::Init(std::function<void()> c) { call = std::move(c); }

void UIEffectCtlBase::Update() {
  int last = int(spriteList.size()) - 1;
  if (index >= last) return;
  timeCount += float(plat::Time::deltaTime());
  if (timeCount < interval) return;
  ++index;
  // Overshoot is dropped, so a long frame advances one sprite instead of skipping ahead.
  timeCount = 0;
  Show(spriteList[index]);
  // The end comes in the update that shows the last sprite: with 3 sprites, reaching index 2
  // finishes the effect without another interval.
  if (index == last) {
    RunCall();
    DestroySelf();
  }
}

void UIEffectCtlBase::Show(const std::shared_ptr<plat::Sprite>& sprite) {
  auto img = image.lock();
  if (!img || img->destroyed()) return;
  img->sprite = sprite;
  if (!sprite) return;
  if (auto* rt = img->gameObject().GetComponent<plat::RectTransform>())
    rt->sizeDelta = EffectArt::NativeSize(*sprite);
}

void UIEffectCtlBase::RunCall() {
  if (called_) return;
  called_ = true;
  if (auto c = std::move(call)) c();
}

void UIEffectCtlBase::DestroySelf() { scene().Destroy(&gameObject()); }

plat::RectTransform* UIEffectCtlBase::Rect() const {
  return gameObject().GetComponent<plat::RectTransform>();
}

void UIEffectCtlBase::SetScreenPosition(plat::Vec2 screen) {
  plat::RectTransform* rt = Rect();
  if (!rt) return;
  plat::RectTransform* parent = rt->ParentRect();
  if (!parent) return;
  plat::Vec2 local = parent->Mapping().ToLocal(screen);
  // The anchored position is measured from the anchor point, which stays where it is.
  plat::Vec2 anchorPoint = rt->PivotInParent() - rt->anchoredPosition;
  // With local x 50, pivot x 30 and anchored x 10, the anchor point is 20 and the new anchored x
  // is 30.
  rt->anchoredPosition = local - anchorPoint;
}

void UIEffectCtlBase::PlaceAtWorld(plat::Vec3 world) {
  if (auto* ui = scene().FindSystem<plat::UiSystem>())
    SetScreenPosition(ui->worldCamera().WorldToScreen(world));
}

plat::Vec2 UIEffectCtlBase::ScreenPosition() const {
  plat::RectTransform* rt = Rect();
  return rt ? rt->Mapping().origin : plat::Vec2{};
}
