/*
 * Builds a rounded bar with the player's gold and a button that gives gold for an advertisement.
 * While enabled it listens for the gold event and hands the amount to UpdateUI_Gold, which writes
 * the total at once or sets up a count that Update advances frame by frame. The total is read from
 * the user data; the fields here hold just the number on display.
 */
#include "screens/GoldFrame.h"

#include <algorithm>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "platform/ui/Text.h"
#include "presentation/AudioMgr.h"
#include "progress/UserDataMgr.h"
#include "screens/RewardAd.h"

namespace {
constexpr double kCountTime = 0.8;
}


namespace {
constexpr plat::Color kPlate{0.03f, 0.06f, 0.11f, 0.8f};
}

GoldFrame* GoldFrame::Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* plate = b.MakeImage(parent, "GoldFrame", {720, 96}, pos, nullptr, kPlate);
  plate->cornerRadius = 48;
  plat::GameObject* o = &plate->gameObject();
  auto* frame = o->AddComponent<GoldFrame>();
  plat::Image* coin = b.MakeImage(o, "Coin", {56, 56}, {-315, 0}, nullptr, plat::UiStyle::Gold);
  coin->cornerRadius = 28;
  plat::Text* gold = b.MakeText(o, "Gold", "0", {360, 96}, {-80, 0}, 44, plat::UiStyle::GoldLight);
  gold->bold = true;
  frame->text_gold = HandleOf(gold);
  std::weak_ptr<GoldFrame> self = HandleOf(frame);
  plat::Button* ads = b.MakeButton(o, "PlayAds", "", {250, 76}, {220, 0}, plat::UiArt::ButtonKind::Green);
  ads->AddListener(IfAlive(self, &GoldFrame::OnBtn_PlayAds));
  if (plat::GameObject* caption = ads->gameObject().Find("Text"))
    frame->text_btn_ads = HandleOf(caption->GetComponent<plat::Text>());
  return frame;
}

// Levels outside 1 to 200 are clamped: 0 gives 500, 12 gives 6000 and 250 gives 100000.
int64_t GoldFrame::AdsGold(int32_t checkpoint) { return 500LL * std::clamp(checkpoint, 1, 200); }

void GoldFrame::OnEnable() {
  EventMgr::Add(GameEvent::UO_AddGold, this, &GoldFrame::Event_AddGold);
  // Bound, so that a language switched while the bar shows writes the caption again.
  if (auto t = text_btn_ads.lock())
    LanguageText::Bind(t.get(), TextIds::AdReward,
                       {Tools::Convert_Gold(AdsGold(UserDataMgr::UserData().Checkpoint))});
  UpdateUI_Gold(0);
}

void GoldFrame::OnDisable() {
  EventMgr::Remove(GameEvent::UO_AddGold, this, &GoldFrame::Event_AddGold);
}

void GoldFrame::Event_AddGold(const EventPayload& payload) {
  // When no amount can be read, 0 makes the bar write the total without counting.
  const int64_t* add = EventMgr::PayloadAs<int64_t>(payload);
  UpdateUI_Gold(add ? *add : 0);
}

void GoldFrame::UpdateUI_Gold(int64_t addGold) {
  const double gold = double(UserDataMgr::UserData().Gold);
  if (addGold == 0) {
    running_ = false;
    value_ = gold;
    Write();
    return;
  }
  // The stored gold must already include addGold: with 1500 stored and 500 added, the count runs
  // from 1000 to 1500.
  from_ = gold - double(addGold);
  to_ = gold;
  value_ = from_;
  time_ = 0;
  running_ = true;
  Write();
}

void GoldFrame::Update() {
  if (!running_) return;
  time_ += plat::Time::deltaTime();
  // Capped at 1 so that a long frame cannot overshoot. At 0.4 s t is 0.5 and the eased share 0.75,
  // so a count from 1000 to 1500 shows 1375.
  double t = std::min(1.0, time_ / kCountTime);
  // The default easing of a tween: out-quad.
  value_ = from_ + (to_ - from_) * (1 - (1 - t) * (1 - t));
  if (t >= 1) {
    value_ = to_;
    running_ = false;
  }
  Write();
}

void GoldFrame::Write() {
  if (auto t = text_gold.lock()) t->text = Tools::Convert_Gold(int64_t(value_));
}

void GoldFrame::OnBtn_PlayAds() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The level is read when the reward callback runs. The callback captures nothing, so it does not
  // need this bar to exist by then.
  RewardAd::Show([] { UserDataMgr::AddGold(AdsGold(UserDataMgr::UserData().Checkpoint), true); });
}
