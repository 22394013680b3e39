/*
 * Builds a shop row once and fills it for one cue at a time: Create lays out the parts and leaves
 * the row hidden, Init gives it a cue with its picture and activates it. The buttons change the
 * saved data through UserDataMgr and leave the row's looks alone. While enabled, the row listens
 * for owned, selected and advertisement-count events and redraws itself in UpdateUI from the saved
 * data and the cue's config.
 */
#include "screens/ClubsSlot.h"

#include <algorithm>
#include <string>

#include "aiming/ClubsTemplates.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectImage.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/ClubsEffect.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/RewardAd.h"
#include "screens/ScreenView.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"

namespace {
constexpr int kNoGoldText = 20004, kInUseText = 20009;
constexpr int kMarks = 5;

// An expired handle is passed over, so UpdateUI can name the parts without checking each one.
void SetShown(const std::weak_ptr<plat::GameObject>& w, bool on) {
  if (auto o = w.lock()) o->SetActive(on);
}
void Click() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
}
}  // namespace

ClubsSlot* ClubsSlot::Create(plat::GameObject* parent, plat::Renderer* r) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* plate = b.MakeImage(parent, "ClubsSlot", {880, 184}, {}, nullptr, {0.03f, 0.07f, 0.13f, 0.85f});
  plate->cornerRadius = 30;
  plat::GameObject* o = &plate->gameObject();
  auto* slot = o->AddComponent<ClubsSlot>();
  // The button callbacks get this weak handle, so they neither own the row nor hold a bare pointer
  // to it.
  std::weak_ptr<ClubsSlot> self = HandleOf(slot);
  // Power and spin marks under the cue.
  auto marks = [&](int textId, double y, plat::Color on, std::vector<std::weak_ptr<plat::GameObject>>& list) {
    plat::Text* label = WindowArt::Label(o, r, textId, {-330, y}, 28, plat::UiStyle::Cream);
    label->rectTransform()->sizeDelta = {180, 40};
    label->raycastTarget = false;
    // Each mark is a faint plate with a coloured pip as its child. Only the pip goes into the
    // list, so the plates stay visible as empty places when UpdateUI hides pips. The centres run
    // from -210 to -210 + 38 * 4 = -58.
    for (int i = 0; i < kMarks; ++i) {
      plat::Image* back = b.MakeImage(o, "MarkBack", {30, 30}, {-210 + 38.0 * i, y}, nullptr, {1, 1, 1, 0.15f});
      back->cornerRadius = 8;
      back->raycastTarget = false;
      plat::Image* pip = b.MakeImage(&back->gameObject(), "Mark", {30, 30}, {}, nullptr, on);
      pip->cornerRadius = 8;
      pip->raycastTarget = false;
      list.push_back(HandleOf(&pip->gameObject()));
    }
  };
  marks(TextIds::Power, -30, plat::UiStyle::Gold, slot->forceSlotList);
  marks(TextIds::Spin, -68, plat::Color::Bytes(90, 190, 255), slot->spinSlotList);
  // The price with its coin.
  plat::GameObject* group = &b.MakeRect(o, "PriceGroup", {260, 60}, {90, 0})->gameObject();
  slot->priceGroup_ = HandleOf(group);
  plat::GameObject* coinObj = &b.MakeRect(group, "Coin", {48, 48}, {-100, 0})->gameObject();
  auto* coin = coinObj->AddComponent<EffectImage>();
  coin->sprite = EffectArt::Find("UI/UIEffect/Parts", "Coin");
  coin->raycastTarget = false;
  plat::Text* priceText = b.MakeText(group, "Price", "", {180, 60}, {20, 0}, 42, plat::UiStyle::GoldLight);
  priceText->bold = true;
  priceText->align = plat::TextAlign::Left;
  priceText->raycastTarget = false;
  slot->text_price = HandleOf(priceText);
  // Buy, PlayAds, Use and Using all sit on the same spot, so UpdateUI must leave exactly one of
  // them shown.
  slot->go_btn_buy = HandleOf(&WindowArt::Action(o, r, "Buy", TextIds::Buy, {320, 0}, plat::UiArt::ButtonKind::Gold,
                                                 IfAlive(self, &ClubsSlot::OnBtn_Buy), {190, 100})->gameObject());
  plat::Button* ads = WindowArt::Action(o, r, "PlayAds", TextIds::AdsProgress, {320, 0},
                                        plat::UiArt::ButtonKind::Green, IfAlive(self, &ClubsSlot::OnBtn_PlayAds),
                                        {190, 100}, {"0", "0"});
  slot->go_btn_playAds = HandleOf(&ads->gameObject());
  // The count is part of the button's own label; UpdateUI fills it through the LanguageText beside
  // this text.
  if (plat::GameObject* t = ads->gameObject().Find("Text"))
    slot->text_adsCount = HandleOf(t->GetComponent<plat::Text>());
  slot->go_btn_use = HandleOf(&WindowArt::Action(o, r, "Use", TextIds::Use, {320, 0}, plat::UiArt::ButtonKind::Navy,
                                                 IfAlive(self, &ClubsSlot::OnBtn_Use), {190, 100})->gameObject());
  slot->go_btn_using = HandleOf(&WindowArt::Action(o, r, "Using", TextIds::InUse, {320, 0},
                                                   plat::UiArt::ButtonKind::Green,
                                                   IfAlive(self, &ClubsSlot::OnBtn_Using), {190, 100})->gameObject());
  o->SetActive(false);
  return slot;
}

bool ClubsSlot::Owned() const {
  const auto& list = UserDataMgr::UserData().ClubsList;
  return std::find(list.begin(), list.end(), clubsID) != list.end();
}

// clubsID, the picture and the shine are set before the row is activated, because OnEnable runs
// UpdateUI, which reads them.
void ClubsSlot::Init(int32_t id) {
  clubsID = id;
  price = LocalDataMgr::GetClubsConfig(id).Price;
  if (auto t = text_price.lock()) t->text = Tools::Convert_Gold(price);
  // A row can be filled again with another cue; without this the old picture would stay under the
  // new one.
  if (auto old = picture_.lock()) gameObject().scene().Destroy(old.get());
  plat::GameObject* cue = ClubsTemplates::Build(gameObject().scene(), &gameObject(), id);
  auto* rt = cue->GetComponent<plat::RectTransform>();
  rt->anchoredPosition = {-90, 40};
  cue->transform().SetLocalScale({0.66, 1.3, 1});
  picture_ = HandleOf(cue);
  shine_ = HandleOf(ClubsEffect::Add(cue));
  gameObject().SetActive(true);
}

void ClubsSlot::Clear() { gameObject().SetActive(false); }

void ClubsSlot::OnEnable() {
  EventMgr::Add(GameEvent::UO_AddClubs, this, &ClubsSlot::Event_Refresh);
  EventMgr::Add(GameEvent::UO_SelectClubs, this, &ClubsSlot::Event_Refresh);
  EventMgr::Add(GameEvent::UO_AddClubsAdsPlayCount, this, &ClubsSlot::Event_Refresh);
  // Changes made while the row was disabled did not reach it, so it catches up here.
  UpdateUI();
}

// Mirrors OnEnable: an event added there must be removed here too, or a disabled row would still
// be called.
void ClubsSlot::OnDisable() {
  EventMgr::Remove(GameEvent::UO_AddClubs, this, &ClubsSlot::Event_Refresh);
  EventMgr::Remove(GameEvent::UO_SelectClubs, this, &ClubsSlot::Event_Refresh);
  EventMgr::Remove(GameEvent::UO_AddClubsAdsPlayCount, this, &ClubsSlot::Event_Refresh);
}

// The payload is ignored: a change to another cue matters as well, since choosing that one takes
// this one out of use.
void ClubsSlot::Event_Refresh(const EventPayload&) { UpdateUI(); }

void ClubsSlot::UpdateUI() {
  const ClubsConfig config = LocalDataMgr::GetClubsConfig(clubsID);
  const bool byAds = config.PlayAdsCount >= 1;
  SetShown(go_btn_buy, !byAds);
  SetShown(go_btn_playAds, byAds);
  if (byAds)
    if (auto t = text_adsCount.lock())
      if (auto* lt = t->gameObject().GetComponent<LanguageText>())
        lt->SetArgs({std::to_string(UserDataMgr::GetClubsAdsPlayCount(clubsID)),
                     std::to_string(config.PlayAdsCount)});
  // The state of a cue not yet owned is set first; the Owned branch then overrides it.
  SetShown(go_btn_use, false);
  SetShown(go_btn_using, false);
  SetShown(priceGroup_, true);
  if (Owned()) {
    SetShown(priceGroup_, false);
    SetShown(go_btn_buy, false);
    SetShown(go_btn_playAds, false);
    const bool inUse = UserDataMgr::UserData().NowClubs == clubsID;
    SetShown(go_btn_using, inUse);
    SetShown(go_btn_use, !inUse);
  }
  if (auto shine = shine_.lock()) {
    const bool inUse = Owned() && UserDataMgr::UserData().NowClubs == clubsID;
    // A new ClubsEffect starts out playing, so a cue not in use has to be stopped. One that
    // already plays is left alone, since ShowAnimation would throw it back to frame 0 at every
    // refresh.
    if (!inUse) shine->HideAnimation();
    else if (!shine->isPlayAnimation) shine->ShowAnimation();
  }
  // The first config.Pow pips are lit: a value of 3 shows indexes 0 to 2 and hides 3 and 4. Values
  // above the number of marks simply light them all.
  for (size_t i = 0; i < forceSlotList.size(); ++i) SetShown(forceSlotList[i], int(i) < config.Pow);
  for (size_t i = 0; i < spinSlotList.size(); ++i) SetShown(spinSlotList[i], int(i) < config.Rotate);
}

void ClubsSlot::OnBtn_Buy() {
  Click();
  // Gold equal to the price is enough. The price is the one Init stored for this cue.
  if (UserDataMgr::UserData().Gold < price) {
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kNoGoldText);
    return;
  }
  // Gold, cue and choice in one saved change (a failed save changes nothing).
  if (UserDataMgr::BuyClubs(clubsID, price))
    PlayView::Get().ReportEvent("Get_Cue_Gold", "CueID", std::to_string(clubsID));
}

void ClubsSlot::OnBtn_PlayAds() {
  Click();
  // The callback takes the id by value and not the row, which may be gone or hold another cue when
  // it runs.
  const int32_t id = clubsID;
  RewardAd::Show([id] {
    UserDataMgr::AddClubsAdsPlayCount(id);
    // Read back after the increase, so this advertisement counts: with PlayAdsCount 3, the call
    // that brings the count to 3 gives the cue.
    if (UserDataMgr::GetClubsAdsPlayCount(id) >= LocalDataMgr::GetClubsConfig(id).PlayAdsCount) {
      UserDataMgr::AddClubs(id);
      UserDataMgr::SelectClubs(id);
      PlayView::Get().ReportEvent("Get_Cue_Ads", "CueID", std::to_string(id));
    }
  });
}

void ClubsSlot::OnBtn_Use() {
  Click();
  // Nothing is redrawn here; the row relies on the UO_SelectClubs event for that.
  UserDataMgr::SelectClubs(clubsID);
}

void ClubsSlot::OnBtn_Using() {
  Click();
  if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kInUseText);
}
