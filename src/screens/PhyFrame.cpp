/*
 * Builds the energy bar and keeps it in step with the profile. UpdateUI reads the profile and
 * rewrites the number, fill, countdown and caption; it runs on enabling and on UO_AddPhy events
 * while the bar is enabled. The ad button changes the profile and does not redraw the bar itself,
 * so the redraw relies on that event.
 */
#include "screens/PhyFrame.h"

#include <algorithm>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "screens/HandleOf.h"
#include "platform/ui/Text.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_UsePhy.h"
#include "progress/UserDataMgr.h"
#include "screens/CountDownCtl.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "screens/RewardAd.h"


namespace {
constexpr plat::Color kPlate{0.03f, 0.06f, 0.11f, 0.8f};
}

PhyFrame* PhyFrame::Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* plate = b.MakeImage(parent, "PhyFrame", {720, 96}, pos, nullptr, kPlate);
  plate->cornerRadius = 48;
  plat::GameObject* o = &plate->gameObject();
  auto* frame = o->AddComponent<PhyFrame>();
  plat::Image* icon = b.MakeImage(o, "Icon", {56, 56}, {-315, 0}, nullptr,
                                  plat::Color::Bytes(90, 190, 250));
  icon->cornerRadius = 28;
  plat::Image* back = b.MakeImage(o, "Back", {260, 40}, {-140, 0}, nullptr, {1, 1, 1, 0.12f});
  back->cornerRadius = 20;
  // Same size and place as Back, so the track shows where the fill has not reached.
  plat::Image* fill = b.MakeImage(o, "Fill", {260, 40}, {-140, 0}, nullptr,
                                  plat::Color::Bytes(90, 190, 250));
  fill->type = plat::Image::Type::Filled;
  fill->fillMethod = plat::Image::FillMethod::Horizontal;
  fill->cornerRadius = 20;
  frame->scrollBar = HandleOf(fill);
  plat::Text* phy = b.MakeText(o, "Phy", "", {260, 96}, {-140, 0}, 40, plat::UiStyle::Cream);
  phy->bold = true;
  phy->outline = 2;
  frame->text_phy = HandleOf(phy);
  plat::Text* time = b.MakeText(o, "CountDown", "", {150, 96}, {70, 0}, 36, plat::UiStyle::Cream);
  auto* countDown = time->gameObject().AddComponent<CountDownCtl>();
  countDown->text_time = HandleOf(time);
  frame->countDownCtl = HandleOf(countDown);
  std::weak_ptr<PhyFrame> self = HandleOf(frame);
  // The caption starts empty; UpdateUI writes it through the handle taken from the button's "Text"
  // child below.
  plat::Button* ads = b.MakeButton(o, "PlayAds", "", {190, 76}, {250, 0}, plat::UiArt::ButtonKind::Green);
  ads->AddListener(IfAlive(self, &PhyFrame::OnBtn_PlayAds));
  if (plat::GameObject* caption = ads->gameObject().Find("Text"))
    frame->text_btn_adsAddPhy = HandleOf(caption->GetComponent<plat::Text>());
  return frame;
}

void PhyFrame::OnEnable() {
  EventMgr::Add(GameEvent::UO_AddPhy, this, &PhyFrame::Event_AddPhy);
  // Catches up with changes made while the bar was disabled and not listening.
  UpdateUI();
}

// Must name the same event, object and method as the Add in OnEnable, or the event would keep
// calling a disabled bar.
void PhyFrame::OnDisable() { EventMgr::Remove(GameEvent::UO_AddPhy, this, &PhyFrame::Event_AddPhy); }

void PhyFrame::Event_AddPhy(const EventPayload&) { UpdateUI(); }

// Each part is reached through a weak handle and skipped when it is gone, so a partly built bar
// can still be updated.
void PhyFrame::UpdateUI() {
  const auto& u = UserDataMgr::UserData();
  // Bound, so that a language switched while the bar shows writes the caption again.
  if (auto t = text_btn_adsAddPhy.lock())
    LanguageText::Bind(t.get(), TextIds::AdReward, {std::to_string(LocalDataMgr::AdsRecoveryPhy)});
  if (auto t = text_phy.lock()) t->text = std::to_string(u.Phy);
  // Converting to double keeps the fraction: with a cap of 10, 4 energy would give 0.4. The clamp
  // shows energy above the cap as a full bar.
  if (auto bar = scrollBar.lock())
    bar->fillAmount = std::clamp(double(u.Phy) / LocalDataMgr::MaxPhy, 0.0, 1.0);
  auto countDown = countDownCtl.lock();
  if (!countDown) return;
  // At or above the cap no further point is due. Below it the target is the last recovery time
  // plus the interval in seconds: 12:00:00 with an interval of 600 would count down to 12:10:00.
  if (u.Phy >= LocalDataMgr::MaxPhy) countDown->Hide();
  else countDown->Init(u.LastReplyPhyTime.AddSeconds(LocalDataMgr::PhyRecoveryTime), nullptr);
}

void PhyFrame::OnBtn_PlayAds() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The callback captures nothing from the bar, so the reward does not depend on the bar still
  // existing. Energy is added before the effect, which is optional.
  RewardAd::Show([] {
    UserDataMgr::AddPhy(LocalDataMgr::AdsRecoveryPhy);
    if (EffectMgr* fx = EffectMgr::Instance())
      if (auto* e = fx->CreateUIEffectAs<UIEffect_UsePhy>(UIEffectType::UsePhy))
        e->Init(LocalDataMgr::AdsRecoveryPhy);
  });
}
