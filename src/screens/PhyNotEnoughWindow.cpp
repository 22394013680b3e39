#include "screens/PhyNotEnoughWindow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_UsePhy.h"
#include "progress/UserDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/RewardAd.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"
#include "presentation/AudioMgr.h"

PhyNotEnoughWindow* PhyNotEnoughWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "PhyNotEnoughWindow");
  auto* w = root->AddComponent<PhyNotEnoughWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {800, 640}, "NO ENERGY")->gameObject();
  WindowArt::Label(frame, r, "Every level costs one energy.", {0, 90}, 38, plat::UiStyle::Cream);
  std::weak_ptr<PhyNotEnoughWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "PlayAds", "+3 ENERGY  AD", {0, -60}, plat::UiArt::ButtonKind::Green,
                    [self] { if (auto s = self.lock()) s->OnBtn_PlayAds(); }, {520, 110});
  WindowArt::Action(frame, r, "Close", "CLOSE", {0, -200}, plat::UiArt::ButtonKind::Navy,
                    [self] { if (auto s = self.lock()) s->OnBtn_Close(); }, {300, 100});
  return w;
}

void PhyNotEnoughWindow::OnBtn_Close() { Hide(true, UIMgr::WindowFadeTime, {}); }

void PhyNotEnoughWindow::OnBtn_PlayAds() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  std::weak_ptr<PhyNotEnoughWindow> self = HandleOf(this);
  RewardAd::Show([self] {
    UserDataMgr::AddPhy(3);
    if (EffectMgr* fx = EffectMgr::Instance())
      if (auto* e = fx->CreateUIEffectAs<UIEffect_UsePhy>(UIEffectType::UsePhy)) e->Init(3);
    if (auto s = self.lock()) s->Hide(true, UIMgr::WindowFadeTime, {});
  });
}
