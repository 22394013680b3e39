/*
 * Builds and drives the level choice for one map. Show stores the map's configuration, OnEnable
 * then lets SetPage choose page and maxPage, and UpdateUI draws slots, strips, heading and arrows
 * from those values. Buttons and swipes end in the same handlers, which either step the page and
 * redraw or hide the panel and show it again with a neighbouring map. Swipes are allowed by the
 * active state of the arrows, so UpdateUI has to run after each change of page or map.
 */
#include "screens/SelectCheckpointPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiArt.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectMgr.h"
#include "presentation/UIEffect_CrownFlyChest.h"
#include "progress/UserDataMgr.h"
#include "screens/BuyClubsWindow.h"
#include "screens/CheckpointSlot.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/LoadPanel.h"
#include "screens/MetaArt.h"
#include "screens/SCP_CrownProgress.h"
#include "screens/SCP_StarProgress.h"
#include "screens/ScrollCtl.h"
#include "screens/SelectMapPanel.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"
#include "tableplay/GameMgr.h"

using plat::UiStyle;

namespace {
// The width is also the pager's step. The strip is three pages wide and sits at -1080, which puts
// the middle page in view.
constexpr double kPageWidth = 1080, kPageHeight = 2600;
constexpr int kMarks = 10;

void PlaySE(SE se) {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(se);
}

// Puts an element at `x`, `fromTop` units below the top edge of its parent.
void AtTop(plat::RectTransform* rt, double x, double fromTop) {
  rt->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  rt->anchoredPosition = {x, -fromTop};
}

void SetShown(const std::weak_ptr<plat::GameObject>& w, bool on) {
  if (auto o = w.lock()) o->SetActive(on);
}
}  // namespace

SelectCheckpointPanel* SelectCheckpointPanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::RectTransform* rootRt = b.MakeFill(canvas, "SelectCheckpointPanel");
  plat::GameObject* root = &rootRt->gameObject();
  root->SetActive(false);
  auto* back = root->AddComponent<plat::Image>();
  back->color = UiStyle::FeltDark;
  auto* panel = root->AddComponent<SelectCheckpointPanel>();
  panel->renderer_ = r;
  std::weak_ptr<SelectCheckpointPanel> self = HandleOf(panel);

  // The swipe strip: three map pages side by side, the middle one in view.
  plat::RectTransform* view = b.MakeFill(root, "View");
  auto* viewImage = view->gameObject().AddComponent<plat::Image>();
  viewImage->color = plat::Color::Clear();
  plat::RectTransform* content = b.MakeRect(&view->gameObject(), "Content", {3 * kPageWidth, kPageHeight});
  content->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
  content->anchoredPosition = {-kPageWidth, 0};
  auto* scroll = view->gameObject().AddComponent<plat::ScrollRect>();
  scroll->content = HandleOf(content);
  scroll->viewport = HandleOf(view);
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->inertia = false;
  scroll->movementType = plat::ScrollRect::MovementType::Unrestricted;
  auto* pager = view->gameObject().AddComponent<ScrollCtl>();
  pager->singleSize = kPageWidth;
  pager->rect = HandleOf(content);
  std::weak_ptr<ScrollCtl> pagerHandle = HandleOf(pager);
  // The listener holds a weak handle, so a scroll event that arrives after the pager is gone does
  // nothing.
  scroll->onValueChanged.push_back([pagerHandle](plat::Vec2 p) {
    if (auto c = pagerHandle.lock()) c->ScrollValueChange(p);
  });
  panel->scrollCtl = pagerHandle;
  const char* names[] = {"Left", "Page", "Right"};
  // Same order as the names above. The pages are placed at (i - 1) * 1080, giving -1080, 0 and
  // 1080, so the middle entry must be image_bg.
  std::weak_ptr<plat::Image>* pages[] = {&panel->image_left, &panel->image_bg, &panel->image_right};
  for (int i = 0; i < 3; ++i) {
    plat::Image* img = b.MakeImage(&content->gameObject(), names[i], {kPageWidth, kPageHeight},
                                   {(i - 1) * kPageWidth, 0}, nullptr, UiStyle::Felt);
    img->raycastTarget = false;
    *pages[i] = HandleOf(img);
  }
  // The slots are children of the middle page and move with it during a swipe; the two side pages
  // carry only the map picture.
  plat::GameObject* page = &panel->image_bg.lock()->gameObject();
  // Ten slots match the ten levels a page that SetPage and UpdateUI count with; UpdateUI indexes
  // slotList up to 9 without a size check, so these numbers must change together.
  for (int i = 0; i < 10; ++i) panel->slotList.push_back(HandleOf(CheckpointSlot::Create(page, r, i)));

  // Page and map arrows at the sides.
  auto arrow = [&](const std::string& name, const std::string& label, double x,
                   plat::UiArt::ButtonKind kind, void (SelectCheckpointPanel::*fn)()) {
    plat::Button* btn = b.MakeButton(root, name, label, {110, 170}, {x, -40}, kind);
    if (plat::GameObject* t = btn->gameObject().Find("Text"))
      if (auto* text = t->GetComponent<plat::Text>()) {
        text->fontSize = 72;
        text->bold = true;
      }
    btn->AddListener(IfAlive(self, fn));
    return HandleOf(&btn->gameObject());
  };
  // Page arrows and map arrows share the same two places at -470 and 470. UpdateUI keeps at most
  // one of them shown on each side.
  panel->go_btn_left = arrow("Btn_Left", "<", -470, plat::UiArt::ButtonKind::Gold, &SelectCheckpointPanel::OnBtn_Left);
  panel->go_btn_right = arrow("Btn_Right", ">", 470, plat::UiArt::ButtonKind::Gold, &SelectCheckpointPanel::OnBtn_Right);
  panel->go_lastMap = arrow("LastMap", "<<", -470, plat::UiArt::ButtonKind::Green, &SelectCheckpointPanel::OnBtn_LastMap);
  panel->go_nextMap = arrow("NextMap", ">>", 470, plat::UiArt::ButtonKind::Green, &SelectCheckpointPanel::OnBtn_NextMap);

  // The top bar: back, the map's name with the map list, the shop.
  plat::Image* bar = b.MakeImage(root, "TopBar", {1080, 170}, {}, nullptr, {0.02f, 0.05f, 0.09f, 0.75f});
  AtTop(bar->rectTransform(), 0, 85);
  plat::GameObject* barObj = &bar->gameObject();
  WindowArt::Action(barObj, r, "Return", TextIds::Return, {-390, 0}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &SelectCheckpointPanel::OnBtn_Return), {250, 110});
  plat::Button* maps = WindowArt::Action(barObj, r, "Maps", TextIds::Maps, {0, 0},
                                         plat::UiArt::ButtonKind::Navy,
                                         IfAlive(self, &SelectCheckpointPanel::OnBtn_Maps), {380, 110});
  // The label of the map list button doubles as the panel's heading. Its text id is swapped here,
  // and UpdateUI supplies the map number as its argument.
  if (plat::GameObject* t = maps->gameObject().Find("Text")) {
    panel->text_title = HandleOf(t->GetComponent<plat::Text>());
    if (auto* lt = t->GetComponent<LanguageText>()) lt->id = TextIds::MapTitle;
  }
  plat::Button* shop = WindowArt::Action(barObj, r, "BuyClubs", TextIds::Shop, {390, 0},
                                         plat::UiArt::ButtonKind::Gold,
                                         IfAlive(self, &SelectCheckpointPanel::OnBtn_BuyClubs), {250, 110});
  panel->rect_buyClubs = HandleOf(shop->gameObject().GetComponent<plat::RectTransform>());
  plat::Image* hint = b.MakeImage(&shop->gameObject(), "FreeGuide_ClickBuyClubs", {44, 44}, {110, 42},
                                  nullptr, {0.95f, 0.2f, 0.2f, 1});
  hint->cornerRadius = 22;
  hint->raycastTarget = false;
  plat::Text* mark = b.MakeText(&hint->gameObject(), "Text", "!", {44, 44}, {}, 34, UiStyle::Cream);
  mark->bold = true;
  mark->raycastTarget = false;
  hint->gameObject().SetActive(false);
  panel->go_freeGuide_ClickBuyClubs = HandleOf(&hint->gameObject());

  // Both strips take the same place under the top bar, and UpdateUI shows one of them at most. The
  // chest handle passed here is the target of the flight in Event_AddCrownAnimation.
  SCP_CrownProgress* crowns = SCP_CrownProgress::Create(root, r, {}, &panel->rect_chest);
  AtTop(crowns->gameObject().GetComponent<plat::RectTransform>(), 0, 275);
  panel->crownProgress = HandleOf(crowns);
  SCP_StarProgress* stars = SCP_StarProgress::Create(root, r, {});
  AtTop(stars->gameObject().GetComponent<plat::RectTransform>(), 0, 275);
  panel->starProgress = HandleOf(stars);

  // Page marks along the bottom.
  plat::RectTransform* marks = b.MakeRect(root, "PageMarks", {600, 40});
  marks->SetAnchors({0.5, 0}, {0.5, 0}, {0.5, 0.5});
  marks->anchoredPosition = {0, 90};
  for (int i = 0; i < kMarks; ++i) {
    // Ten marks 46 units apart run from -4.5 * 46 = -207 to 207. SetPage later hides the surplus
    // ones and centres the rest.
    plat::Image* dot = b.MakeImage(&marks->gameObject(), "Mark_" + std::to_string(i), {30, 30},
                                   {(i - (kMarks - 1) / 2.0) * 46, 0}, nullptr, UiStyle::Cream);
    dot->cornerRadius = 15;
    dot->raycastTarget = false;
    panel->pageToggleList.push_back(HandleOf(dot));
  }
  // Without a renderer the lists stay empty and UpdateUI falls back to a flat colour. Pictures are
  // stored in configuration order but looked up by MapID - 1, so the maps of each kind must be
  // listed by MapID, starting at 1 without gaps.
  if (r)
    for (int kind = 0; kind < 2; ++kind)
      for (const ::MapConfig& m : LocalDataMgr::GetMapConfig(static_cast<CheckpointType>(kind)))
        panel->mapSpriteList[kind].push_back(
            MetaArt::MapPicture(*r, static_cast<CheckpointType>(kind), m.MapID));
  return panel;
}

// Hero maps have their own progress; a normal map, or no map at all, uses the saved normal one.
// SetPage takes the value plus one as the next level to play.
int SelectCheckpointPanel::Progress() const {
  if (MapConfig && MapConfig->CheckpointType == CheckpointType::Hero)
    return UserDataMgr::GetMaxHeroCheckpointID();
  return UserDataMgr::UserData().Checkpoint;
}

// An expired handle counts as hidden. Only the object's own active flag is read, not that of its
// parents.
bool SelectCheckpointPanel::Shown(const std::weak_ptr<plat::GameObject>& go) const {
  auto o = go.lock();
  return o && o->activeSelf();
}

// An unknown map is logged but the panel still opens: with MapConfig empty, UpdateUI clears the
// slots and hides both strips and all four arrows, while Return still works.
void SelectCheckpointPanel::Show(int mapId, CheckpointType type) {
  MapConfig = LocalDataMgr::GetMapConfig(type, mapId);
  if (!MapConfig)
    plat::Log::Error("SelectCheckpointPanel: no map " + std::to_string(mapId) + " of kind " +
                     std::to_string(static_cast<int>(type)));
  PanelBase::Show(false, 0, {});
}

void SelectCheckpointPanel::OnEnable() {
  EventMgr::Add(GameEvent::UO_PassCheckpoint, this, &SelectCheckpointPanel::Event_PassCheckpoint);
  EventMgr::Add(GameEvent::UO_PassHeroCheckpoint, this, &SelectCheckpointPanel::Event_PassHeroCheckpoint);
  EventMgr::Add(GameEvent::UO_AddCrownAnimation, this, &SelectCheckpointPanel::Event_AddCrownAnimation);
  // SetPage goes first because UpdateUI reads page and maxPage.
  SetPage();
  UpdateUI();
  // OnEnable runs at every opening, but the pager gets its callbacks only the first time. They
  // hold a weak handle, so a swipe after the panel is gone is refused or ignored.
  if (!scrollBound_) {
    scrollBound_ = true;
    std::weak_ptr<SelectCheckpointPanel> self = HandleOf(this);
    if (auto pager = scrollCtl.lock())
      pager->Init(IfAlive(self, &SelectCheckpointPanel::ScrollBegin),
                  IfAlive(self, &SelectCheckpointPanel::ScrollCall),
                  [self] { auto s = self.lock(); return s && s->ScrollLeftCond(); },
                  [self] { auto s = self.lock(); return s && s->ScrollRightCond(); });
  }
}

// Mirrors the registrations in OnEnable, so passed levels and crowns are followed only while the
// panel is active. An event added there must be removed here.
void SelectCheckpointPanel::OnDisable() {
  EventMgr::Remove(GameEvent::UO_PassCheckpoint, this, &SelectCheckpointPanel::Event_PassCheckpoint);
  EventMgr::Remove(GameEvent::UO_PassHeroCheckpoint, this, &SelectCheckpointPanel::Event_PassHeroCheckpoint);
  EventMgr::Remove(GameEvent::UO_AddCrownAnimation, this, &SelectCheckpointPanel::Event_AddCrownAnimation);
}

void SelectCheckpointPanel::SetPage() {
  const int count = MapConfig ? static_cast<int>(MapConfig->CheckpointList.size()) : 0;
  // Index of the last page: 25 levels give 24 / 10 = 2, 20 levels give 19 / 10 = 1, and an empty
  // list gives 0 thanks to the max.
  maxPage = std::max(count - 1, 0) / 10;
  // A fixedPage of -1 means no page was asked for, so the page holding the next level to play is
  // opened. With levels 1 to 25 and progress 12, level 13 is found at index 12, which is page 1.
  // If the next level is not on this map, the last page stays chosen.
  if (fixedPage == -1) {
    page = maxPage;
    if (MapConfig) {
      const auto& list = MapConfig->CheckpointList;
      auto at = std::find(list.begin(), list.end(), Progress() + 1);
      if (at != list.end()) page = static_cast<int>(at - list.begin()) / 10;
    }
  } else {
    // A requested page is limited to the map's last page and used up at once, so the following
    // call goes back to searching by progress.
    page = std::min(fixedPage, maxPage);
    fixedPage = -1;
  }
  for (size_t i = 0; i < pageToggleList.size(); ++i)
    if (auto mark = pageToggleList[i].lock()) {
      mark->gameObject().SetActive(int(i) <= maxPage);
      mark->color = {1, 1, 1, 0.3f};
      // The shown marks sit centred under the page.
      mark->rectTransform()->anchoredPosition = {(double(i) - maxPage / 2.0) * 46, 0};
    }
}

void SelectCheckpointPanel::UpdateUI() {
  const bool hero = MapConfig && MapConfig->CheckpointType == CheckpointType::Hero;
  if (auto strip = crownProgress.lock()) {
    if (MapConfig && !hero) strip->Show();
    else strip->Hide();
  }
  if (auto strip = starProgress.lock()) {
    // A hero map without a configured chest has no strip.
    if (MapConfig && hero && MapConfig->ChestReward.Key > 0) strip->Show(*MapConfig);
    else strip->Hide();
  }
  const int mapId = MapConfig ? MapConfig->MapID : 0;
  const auto& sprites = mapSpriteList[hero ? 1 : 0];
  // Map ids start at 1. An id outside the list, including the 0 used when no map is set, gives no
  // picture, and the pages get a plain colour for their kind.
  std::shared_ptr<plat::Sprite> picture =
      mapId >= 1 && mapId <= int(sprites.size()) ? sprites[mapId - 1] : nullptr;
  // All three pages carry the same picture, so a swipe between pages of one map shows the same
  // background sliding in.
  for (auto* img : {&image_left, &image_bg, &image_right})
    if (auto i = img->lock()) {
      i->sprite = picture;
      i->color = picture ? plat::Color::White() : (hero ? plat::Color::Bytes(96, 24, 44) : UiStyle::Felt);
    }
  if (auto t = text_title.lock())
    if (auto* lt = t->gameObject().GetComponent<LanguageText>()) {
      lt->id = hero ? TextIds::HeroMapTitle : TextIds::MapTitle;
      lt->SetArgs({std::to_string(mapId)});
    }
  // Inside a map the page arrows are shown; the map arrows replace them at the ends. On page 0 of
  // map 2 the left side offers map 1, while on map 1 it stays empty.
  SetShown(go_btn_left, page > 0);
  SetShown(go_btn_right, page < maxPage);
  SetShown(go_lastMap, MapConfig && page == 0 && mapId > 1);
  bool next = false;
  // The next map is offered only from the last page, and only when it exists for this kind and the
  // progress has reached its Unlock value.
  if (MapConfig && page == maxPage)
    if (auto nextMap = LocalDataMgr::GetMapConfig(MapConfig->CheckpointType, mapId + 1))
      next = Progress() >= nextMap->Unlock;
  SetShown(go_nextMap, next);
  // Slots are reused between pages, so they are all cleared first. With 25 levels, page 2 fills
  // only slots 0 to 4, and the others would otherwise keep levels of the page before.
  for (auto& w : slotList)
    if (auto s = w.lock()) s->Clear();
  if (MapConfig) {
    // A map may name more levels than are shipped; a slot shows only a level that has a file.
    const GameMgr* game = GameMgr::Instance();
    // Without a GameMgr the limit is the largest int, so no level is held back.
    const int shipped = !game ? INT32_MAX
                        : MapConfig->CheckpointType == CheckpointType::Hero ? game->MaxHeroCheckpoint
                                                                            : game->MaxCheckpoint;
    const auto& list = MapConfig->CheckpointList;
    for (int i = 0; i < 10 && page * 10 + i < int(list.size()); ++i)
      if (auto s = slotList[i].lock(); s && list[page * 10 + i] <= shipped)
        s->Init(MapConfig->CheckpointType, list[page * 10 + i]);
  }
  if (page >= 0 && page < int(pageToggleList.size()))
    if (auto mark = pageToggleList[page].lock()) mark->color = UiStyle::Gold;
  // Key is the x and Value the y of each slot on the page. If the map lists fewer points than
  // there are slots, the remaining slots stay where they were.
  if (MapConfig)
    for (size_t i = 0; i < MapConfig->SlotPointList.size() && i < slotList.size(); ++i)
      if (auto s = slotList[i].lock())
        if (auto* rt = s->gameObject().GetComponent<plat::RectTransform>())
          rt->anchoredPosition = {double(MapConfig->SlotPointList[i].Key),
                                  double(MapConfig->SlotPointList[i].Value)};
}

void SelectCheckpointPanel::OnBtn_Left() {
  if (page <= 0) return;
  PlaySE(SE::popup_page);
  --page;
  UpdateUI();
}

void SelectCheckpointPanel::OnBtn_Right() {
  if (page >= maxPage) return;
  PlaySE(SE::popup_page);
  ++page;
  UpdateUI();
}

// Show only stores the map, while page and slots are set in OnEnable, hence the hide before it. No
// page is fixed here, so stepping back to a map whose levels are all passed lands on its last
// page, next to the map just left.
void SelectCheckpointPanel::OnBtn_LastMap() {
  if (!MapConfig) return;
  const int mapId = MapConfig->MapID;
  const CheckpointType type = MapConfig->CheckpointType;
  PlaySE(SE::click_button);
  PanelBase::Hide(false, 0, {});
  Show(mapId - 1, type);
}

void SelectCheckpointPanel::OnBtn_NextMap() {
  if (!MapConfig) return;
  const int mapId = MapConfig->MapID;
  const CheckpointType type = MapConfig->CheckpointType;
  // Moving forward starts on the first page; without this, SetPage would search by progress and
  // could open a later one.
  fixedPage = 0;
  PlaySE(SE::click_button);
  PanelBase::Hide(false, 0, {});
  Show(mapId + 1, type);
}

// Asked by the pager before a swipe is allowed. These follow the visible arrows, so a swipe can
// never do more than the buttons on that side.
bool SelectCheckpointPanel::ScrollLeftCond() { return Shown(go_btn_left) || Shown(go_lastMap); }

bool SelectCheckpointPanel::ScrollRightCond() { return Shown(go_btn_right) || Shown(go_nextMap); }

// A map change happens at the start of the swipe, a page change in ScrollCall; dire is 1 towards
// the next page and -1 towards the previous one. The flag must be set here because the new map may
// itself show a page arrow: without it, a swipe to map 2 would open page 0 and then ScrollCall
// would step on to page 1.
void SelectCheckpointPanel::ScrollBegin(int dire) {
  if (dire == 1 && Shown(go_nextMap)) {
    isGotoMap = true;
    OnBtn_NextMap();
  } else if (dire == -1 && Shown(go_lastMap)) {
    isGotoMap = true;
    OnBtn_LastMap();
  }
}

void SelectCheckpointPanel::ScrollCall(int dire) {
  if (!isGotoMap) {
    if (dire == 1 && Shown(go_btn_right)) OnBtn_Right();
    else if (dire == -1 && Shown(go_btn_left)) OnBtn_Left();
  }
  // Cleared on every call, so that the swipe after a map change turns pages again.
  isGotoMap = false;
}

void SelectCheckpointPanel::OnBtn_Return() {
  PlaySE(SE::click_button);
  PanelBase::Hide(true, UIMgr::PanelFadeTime, [] {
    UIMgr* mgr = UIMgr::Instance();
    if (auto title = mgr ? mgr->titleCommonPanel.lock() : nullptr)
      title->Show(true, UIMgr::PanelFadeTime, {});
  });
}

void SelectCheckpointPanel::OnBtn_BuyClubs() {
  SetShown(go_freeGuide_ClickBuyClubs, false);
  PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  if (auto shop = mgr ? mgr->buyClubsWindow.lock() : nullptr)
    shop->Show(true, UIMgr::WindowFadeTime, {});
}

void SelectCheckpointPanel::OnBtn_Maps() {
  PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  auto maps = mgr ? mgr->selectMapPanel.lock() : nullptr;
  // Leaves before hiding anything, so that a missing map list does not close this panel with
  // nothing to replace it.
  if (!maps) return;
  const CheckpointType type = MapConfig ? MapConfig->CheckpointType : CheckpointType::Normal;
  PanelBase::Hide(true, UIMgr::PanelFadeTime, [h = std::weak_ptr<SelectMapPanel>(maps), type] {
    if (auto m = h.lock()) m->Show(type);
  });
}

void SelectCheckpointPanel::SetFixedPage() {
  // On the last page nothing is kept, and the next SetPage searches by progress instead. A kept
  // page is used up by whichever SetPage runs first, even one started by a passed-level event.
  if (page < maxPage) fixedPage = page;
}

// Progress has moved, so the page is chosen again: with levels numbered from 1, passing level 10
// turns from page 0 to page 1, where level 11 sits. The redraw may also bring up the next map's
// arrow.
void SelectCheckpointPanel::Event_PassCheckpoint(const EventPayload&) {
  SetPage();
  UpdateUI();
}

void SelectCheckpointPanel::Event_PassHeroCheckpoint(const EventPayload&) {
  SetPage();
  UpdateUI();
}

void SelectCheckpointPanel::Event_AddCrownAnimation(const EventPayload& payload) {
  const int32_t* id = EventMgr::Payload<GameEvent::UO_AddCrownAnimation>(payload);
  if (!id) return;
  for (auto& w : slotList) {
    auto slot = w.lock();
    // The crown starts only from an active slot holding the reported level; if the level is on
    // another page, no crown flies.
    if (!slot || slot->CheckpointId != *id || !slot->gameObject().activeSelf()) continue;
    auto chest = rect_chest.lock();
    EffectMgr* fx = EffectMgr::Instance();
    auto* fly = fx ? fx->CreateUIEffectAs<UIEffect_CrownFlyChest>(UIEffectType::CrownFlyChest) : nullptr;
    if (!fly || !chest) return;
    // Both rectangles are in screen space, so slot and chest can have different parents. The
    // flight runs from the centre of one to the centre of the other.
    const plat::Rect a = slot->gameObject().GetComponent<plat::RectTransform>()->ScreenRect();
    const plat::Rect z = chest->ScreenRect();
    fly->Init({a.x + a.width / 2, a.y + a.height / 2, 0}, {z.x + z.width / 2, z.y + z.height / 2, 0});
    return;
  }
}

void SelectCheckpointPanel::ShowAfterLevel() {
  if (GameMgr::Checkpoint().CheckpointType == CheckpointType::Guide) {
    TitleCommonPanel::ShowAfterLevel();
    return;
  }
  // The kind is copied now, since the callback may run after the current level has changed.
  const CheckpointType type = GameMgr::Checkpoint().CheckpointType;
  LoadPanel::Cover([type] {
    UIMgr* m = UIMgr::Instance();
    auto panel = m ? m->selectCheckpointPanel.lock() : nullptr;
    if (!panel) {
      if (auto title = m ? m->titleCommonPanel.lock() : nullptr) title->Show(false, 0, {});
      return;
    }
    // The map the panel last held is opened again, whatever kind it is. The kind of the finished
    // level matters only if no map was set yet; the max then turns a highest map id of 0 into map
    // 1.
    if (panel->MapConfig) panel->Show(panel->MapConfig->MapID, panel->MapConfig->CheckpointType);
    else panel->Show(std::max(UserDataMgr::GetMaxMapID(type), 1), type);
  });
}
