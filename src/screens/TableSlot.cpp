/*
 * Draws one table skin as a shop cell and turns its buttons into profile changes. Init gives the
 * cell a table and shows it, Clear takes the table away and hides it, and UpdateUI chooses the
 * buttons from what the profile says about that table. The handlers for buying, advertisements and
 * choosing don't redraw the cell: they change the profile through UserDataMgr, and the cell
 * redraws when one of the events it listens to while enabled arrives. That also lets a cell react
 * to a choice made in another one.
 */
#include "screens/TableSlot.h"

#include <algorithm>
#include <string>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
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
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/MetaArt.h"
#include "screens/RewardAd.h"
#include "screens/TextIds.h"
#include "screens/WindowArt.h"

namespace {
// Toast texts: too little gold for the price, and a press on the table already in use.
constexpr int kNoGoldText = 20004, kInUseText = 20009;

void SetShown(const std::weak_ptr<plat::GameObject>& w, bool on) {
  if (auto o = w.lock()) o->SetActive(on);
}
void Click() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
}
}  // namespace

TableSlot* TableSlot::Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* plate = b.MakeImage(parent, "TableSlot", {420, 370}, pos, nullptr, {0.03f, 0.07f, 0.13f, 0.85f});
  plate->cornerRadius = 30;
  plat::GameObject* o = &plate->gameObject();
  auto* slot = o->AddComponent<TableSlot>();
  slot->renderer_ = r;
  // The button callbacks hold the cell through this weak handle, so a press after the cell has
  // gone does nothing.
  std::weak_ptr<TableSlot> self = HandleOf(slot);
  plat::Image* rim = b.MakeImage(o, "Rim", {370, 190}, {0, 75}, nullptr, plat::Color::Bytes(92, 52, 24));
  rim->cornerRadius = 24;
  // The rim, icon, coin and price are decoration and take no presses.
  rim->raycastTarget = false;
  plat::Image* icon = b.MakeImage(&rim->gameObject(), "Icon", {330, 150}, {}, nullptr, plat::UiStyle::Felt);
  icon->raycastTarget = false;
  slot->image_icon = HandleOf(icon);
  plat::GameObject* coinObj = &b.MakeRect(o, "Coin", {44, 44}, {-70, -48})->gameObject();
  auto* coin = coinObj->AddComponent<EffectImage>();
  coin->sprite = EffectArt::Find("UI/UIEffect/Parts", "Coin");
  coin->raycastTarget = false;
  plat::Text* gold = b.MakeText(o, "Gold", "", {200, 56}, {50, -48}, 38, plat::UiStyle::GoldLight);
  gold->bold = true;
  gold->align = plat::TextAlign::Left;
  gold->raycastTarget = false;
  slot->text_gold = HandleOf(gold);
  // Buy and the advertisement button stand side by side, while Use and Using share the middle and
  // overlap them. UpdateUI must therefore never show both sets at once.
  slot->btn_buy = HandleOf(&WindowArt::Action(o, r, "Buy", TextIds::Buy, {-100, -130}, plat::UiArt::ButtonKind::Gold,
                                              IfAlive(self, &TableSlot::OnBtn_Buy), {190, 90})->gameObject());
  // The two zeros fill the text's placeholders until UpdateUI puts in the real counts.
  plat::Button* ads = WindowArt::Action(o, r, "PlayAds", TextIds::AdsProgress, {100, -130},
                                        plat::UiArt::ButtonKind::Green, IfAlive(self, &TableSlot::OnBtn_PlayAds),
                                        {190, 90}, {"0", "0"});
  slot->btn_adsPlay = HandleOf(&ads->gameObject());
  if (plat::GameObject* t = ads->gameObject().Find("Text"))
    slot->text_adsCount = HandleOf(t->GetComponent<plat::Text>());
  slot->btn_use = HandleOf(&WindowArt::Action(o, r, "Use", TextIds::Use, {0, -130}, plat::UiArt::ButtonKind::Navy,
                                              IfAlive(self, &TableSlot::OnBtn_Use), {260, 90})->gameObject());
  slot->btn_using = HandleOf(&WindowArt::Action(o, r, "Using", TextIds::InUse, {0, -130},
                                                plat::UiArt::ButtonKind::Green,
                                                IfAlive(self, &TableSlot::OnBtn_Using), {260, 90})->gameObject());
  // Hidden until Init supplies a table.
  o->SetActive(false);
  return slot;
}

// False without a table, so a caller that gets true may read tableConfig without another check.
bool TableSlot::Owned() const {
  if (!tableConfig) return false;
  const auto& list = UserDataMgr::UserData().TableSkinList;
  return std::find(list.begin(), list.end(), tableConfig->TableID) != list.end();
}

void TableSlot::Init(const TableConfig& config) {
  // The table is stored before the cell is shown and drawn. OnEnable only subscribes, so the
  // drawing has to be asked for here.
  tableConfig = config;
  gameObject().SetActive(true);
  UpdateUI();
}

void TableSlot::Clear() {
  // With the table gone, the handlers that need one return early.
  tableConfig.reset();
  gameObject().SetActive(false);
}

void TableSlot::OnEnable() {
  // Each Add here needs its matching Remove in OnDisable, or a hidden cell would go on receiving
  // events.
  EventMgr::Add(GameEvent::UO_AddTableAdsPlayCount, this, &TableSlot::Event_Refresh);
  EventMgr::Add(GameEvent::UO_SelectTableSkin, this, &TableSlot::Event_Refresh);
}

void TableSlot::OnDisable() {
  EventMgr::Remove(GameEvent::UO_AddTableAdsPlayCount, this, &TableSlot::Event_Refresh);
  EventMgr::Remove(GameEvent::UO_SelectTableSkin, this, &TableSlot::Event_Refresh);
}

void TableSlot::Event_Refresh(const EventPayload&) { UpdateUI(); }

void TableSlot::UpdateUI() {
  // All four buttons go off first, so none is left over from the previous state and a cell without
  // a table shows none.
  for (auto* b : {&btn_buy, &btn_adsPlay, &btn_use, &btn_using}) SetShown(*b, false);
  if (!tableConfig) return;
  const TableConfig& t = *tableConfig;
  if (auto icon = image_icon.lock()) {
    // With a swatch the tint is white, which leaves its colours unchanged; without a renderer or
    // swatch the icon is a plain felt-coloured plate.
    icon->sprite = renderer_ ? MetaArt::TableSwatch(*renderer_, t.TableID) : nullptr;
    icon->color = icon->sprite ? plat::Color::White() : plat::UiStyle::Felt;
  }
  if (auto g = text_gold.lock()) g->text = Tools::Convert_Gold(t.Price);
  // The counts are passed as arguments, watched first and needed second, so the wording stays with
  // the language table: 2 of 5 is passed as "2" and "5".
  if (auto a = text_adsCount.lock())
    if (auto* lt = a->gameObject().GetComponent<LanguageText>())
      lt->SetArgs({std::to_string(UserDataMgr::GetTableAdsPlayCount(t.TableID)),
                   std::to_string(t.PlayAdsCount)});
  if (Owned()) {
    // An owned table shows exactly one of the two middle buttons.
    const bool inUse = UserDataMgr::UserData().NowTableSkin == t.TableID;
    SetShown(btn_using, inUse);
    SetShown(btn_use, !inUse);
  } else {
    SetShown(btn_buy, true);
    SetShown(btn_adsPlay, true);
  }
}

void TableSlot::OnBtn_Buy() {
  Click();
  if (!tableConfig) return;
  // Gold equal to the price is enough: with a price of 500, 500 buys and 499 gets the toast.
  if (UserDataMgr::UserData().Gold < tableConfig->Price) {
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kNoGoldText);
    return;
  }
  // Gold, table and choice in one saved change (a failed save changes nothing).
  UserDataMgr::BuyTableSkin(tableConfig->TableID, tableConfig->Price);
}

void TableSlot::OnBtn_PlayAds() {
  Click();
  if (!tableConfig) return;
  // A copy, because the callback may run after this cell was cleared or given another table. The
  // callback uses no member of the cell, so the reward goes to the table whose button was pressed.
  const TableConfig t = *tableConfig;
  RewardAd::Show([t] {
    // Counted before the test, so the advertisement just watched is included: with PlayAdsCount 3,
    // a count going from 2 to 3 passes 3 >= 3 and the table is added and selected at once.
    UserDataMgr::AddTableAdsPlayCount(t.TableID);
    if (UserDataMgr::GetTableAdsPlayCount(t.TableID) >= t.PlayAdsCount) {
      UserDataMgr::AddTableSkin(t.TableID);
      UserDataMgr::SelectTableSkin(t.TableID);
    }
  });
}

void TableSlot::OnBtn_Use() {
  Click();
  // Owned also covers the missing table, which makes the dereference valid.
  if (Owned()) UserDataMgr::SelectTableSkin(tableConfig->TableID);
}

// Changes nothing in the profile; the press is answered with a toast.
void TableSlot::OnBtn_Using() {
  Click();
  if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kInUseText);
}
