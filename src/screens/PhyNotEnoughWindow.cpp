/*
 * Builds the window shown when energy runs short and wires its two buttons. The ad button adds
 * energy to the profile, plays the energy effect and then closes the window; Close and the back
 * key share one fading exit.
 */
#include "screens/PhyNotEnoughWindow.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiStyle.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_UsePhy.h"
#include "progress/UserDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/RewardAd.h"
#include "screens/UIMgr.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"
#include "presentation/AudioMgr.h"
#include "screens/LanguageText.h"

PhyNotEnoughWindow* PhyNotEnoughWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "PhyNotEnoughWindow");
  auto* w = root->AddComponent<PhyNotEnoughWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {800, 640}, TextIds::NoEnergy)->gameObject();
  WindowArt::Label(frame, r, TextIds::EnergyCost, {0, 90}, 38, plat::UiStyle::Cream);
  std::weak_ptr<PhyNotEnoughWindow> self = HandleOf(w);
  // The caption's number comes from the same constant that the reward adds, so the two stay equal.
  WindowArt::Action(frame, r, "PlayAds", TextIds::EnergyAd, {0, -60}, plat::UiArt::ButtonKind::Green,
                    IfAlive(self, &PhyNotEnoughWindow::OnBtn_PlayAds), {520, 110},
                    {std::to_string(LocalDataMgr::AdsRecoveryPhy)});
  WindowArt::Action(frame, r, "Close", TextIds::Close, {0, -200}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &PhyNotEnoughWindow::OnBtn_Close), {300, 100});
  return w;
}

void PhyNotEnoughWindow::OnBtn_Close() { Hide(true, UIMgr::WindowFadeTime, {}); }

void PhyNotEnoughWindow::OnBtn_PlayAds() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // A weak handle lets the callback outlive the window without keeping it alive or touching a
  // destroyed one.
  std::weak_ptr<PhyNotEnoughWindow> self = HandleOf(this);
  RewardAd::Show([self] {
    // The reward is granted outside the check on the window, so it is paid even when the window
    // has gone.
    UserDataMgr::AddPhy(LocalDataMgr::AdsRecoveryPhy);
    if (EffectMgr* fx = EffectMgr::Instance())
      if (auto* e = fx->CreateUIEffectAs<UIEffect_UsePhy>(UIEffectType::UsePhy)) e->Init(LocalDataMgr::AdsRecoveryPhy);
    if (auto s = self.lock()) s->Hide(true, UIMgr::WindowFadeTime, {});
  });
}
