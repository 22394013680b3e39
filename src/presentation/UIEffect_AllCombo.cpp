/*
 * Runs a timed banner on two independent tracks: a routine that sounds, calls back and ends, and a
 * per-frame step that keeps a world object under a UI anchor.
 */
#include "presentation/UIEffect_AllCombo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "presentation/EffectSound.h"

void UIEffect_AllCombo::Start() {
  EffectSound::Play(SE::allcombo);
  StartRoutine(Play());
}

plat::Routine UIEffect_AllCombo::Play() {
  co_await plat::WaitSeconds{3};
  RunCall();
  co_await plat::WaitSeconds{1.5};
  DestroySelf();
}

void UIEffect_AllCombo::Update() {
  auto anchor = pos_ball.lock();
  auto lizi = pos_lizi.lock();
  auto* ui = scene().FindSystem<plat::UiSystem>();
  // Once the sparkles are marked for destruction they are no longer moved.
  if (!anchor || !lizi || !ui || anchor->destroyed() || lizi->destroying()) return;
  plat::Vec3 world = ui->worldCamera().ScreenToWorld(anchor->Mapping().origin);
  lizi->transform().SetPosition(world + plat::Vec3{1, 0, 0});
}
