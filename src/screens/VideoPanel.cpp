/*
 * Builds and runs the replay browser. Create lays out the tabs, counters, slots, arrows and
 * buttons once, and later calls refill them. A tab points videoDataList at one of VideoDataMgr's
 * own lists, and Draw works out the pages from that list's size and hands one page of entries to
 * the slots. Between OnEnable and OnDisable the panel listens for list events, which lead back to
 * Draw, so it follows the lists without holding a copy. Widgets are held as weak handles and
 * locked at each use.
 */
#include "screens/VideoPanel.h"

#include <algorithm>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiArt.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/RewardAd.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/VideoSlot.h"
#include "screens/WindowArt.h"

using plat::Color;
using plat::UiStyle;
using plat::Vec2;

namespace {

constexpr int kTextNewFavouriteSlot = 20011;
constexpr double kMarkerStep = 56;

// Silent when no AudioMgr exists, so the handlers below need no check of their own.
void Sound(SE se) {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(se);
}

}  // namespace

VideoPanel* VideoPanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::RectTransform* rt = b.MakeFill(canvas, "VideoPanel");
  plat::GameObject* root = &rt->gameObject();
  // Switched off while it is being built: OnEnable draws through handles that are set further
  // down.
  root->SetActive(false);
  auto* felt = root->AddComponent<plat::Image>();
  // Without a renderer no art can be made, so the image falls back to a plain felt colour.
  felt->sprite = r ? plat::UiArt::FeltPanel(*r) : nullptr;
  felt->color = r ? Color::White() : UiStyle::FeltDark;
  auto* veil = b.MakeFill(root, "Veil")->gameObject().AddComponent<plat::Image>();
  veil->color = {0.02f, 0.04f, 0.06f, 0.55f};
  auto* panel = root->AddComponent<VideoPanel>();
  panel->renderer_ = r;
  // The listeners get a weak handle, so the buttons do not keep the panel alive.
  std::weak_ptr<VideoPanel> self = HandleOf(panel);

  plat::Text* title = b.MakeText(root, "Title", "", {1000, 140}, {0, 820}, 90, UiStyle::GoldLight);
  LanguageText::Bind(title, TextIds::Replays);
  title->bold = true;
  title->outline = 3;
  title->outlineColor = UiStyle::Ink;

  // The two tabs.
  auto* group = b.MakeRect(root, "Tabs", {1000, 100}, {0, 690})->gameObject().AddComponent<plat::ToggleGroup>();
  plat::Toggle* all = b.MakeToggle(root, "Toggle_All", "", {-250, 690}, group);
  LanguageText::Bind(all->gameObject().GetComponentInChildren<plat::Text>(true), TextIds::RecentReplays);
  plat::Toggle* collect = b.MakeToggle(root, "Toggle_Collect", "", {250, 690}, group);
  LanguageText::Bind(collect->gameObject().GetComponentInChildren<plat::Text>(true),
                     TextIds::FavouriteReplays);
  // Set without notifying and before the listeners are added, so building the panel neither plays
  // the page sound nor draws.
  all->SetIsOnWithoutNotify(true);
  all->AddListener(IfAlive(self, &VideoPanel::OnToggle_All));
  collect->AddListener(IfAlive(self, &VideoPanel::OnToggle_Collect));
  panel->toggle_all = HandleOf(all);
  panel->toggle_collect = HandleOf(collect);

  // Counters under the tabs: recent on the left, favourites on the right.
  plat::Text* count = b.MakeText(root, "Text_VideoCount", "", {400, 60}, {-250, 610}, 40, UiStyle::Cream);
  plat::Text* collectCount = b.MakeText(root, "Text_CollectionVideoCount", "", {400, 60}, {250, 610}, 40,
                                        UiStyle::Cream);
  panel->text_videoCount = HandleOf(count);
  panel->text_collectionVideoCount = HandleOf(collectCount);

  // Eight slots, two columns of four.
  for (int i = 0; i < kSlotsPerPage; ++i) {
    // Even indexes go left and odd ones right, and the integer division i / 2 gives the row: slot
    // 5 is in row 2, at x 255 and y 440 - 560 = -120.
    Vec2 pos{i % 2 == 0 ? -255.0 : 255.0, 440.0 - 280.0 * (i / 2)};
    panel->videoSlotList.push_back(HandleOf(VideoSlot::Create(root, r, pos)));
  }

  // Page arrows and markers.
  plat::Button* left = b.MakeButton(root, "Go_Left", "◀", {140, 110}, {-440, -630});
  left->AddListener(IfAlive(self, &VideoPanel::OnBtn_Left));
  plat::Button* right = b.MakeButton(root, "Go_Right", "▶", {140, 110}, {440, -630});
  right->AddListener(IfAlive(self, &VideoPanel::OnBtn_Right));
  panel->go_left = left->gameObject().handle();
  panel->go_right = right->gameObject().handle();
  panel->go_pages = b.MakeRect(root, "Pages", {700, 60}, {0, -630})->gameObject().handle();

  WindowArt::Action(root, r, "Btn_PlayAds", TextIds::FavouriteSlotAd, {-230, -790},
                    plat::UiArt::ButtonKind::Green,
                    IfAlive(self, &VideoPanel::OnBtn_PlayAds), {420, 120});
  WindowArt::Action(root, r, "Btn_Return", TextIds::Return, {230, -790},
                    plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &VideoPanel::OnBtn_Return), {420, 120});
  return panel;
}

void VideoPanel::OnEnable() {
  EventMgr::Add(GameEvent::UO_CollectionVideo, this, &VideoPanel::Event_ListChanged);
  EventMgr::Add(GameEvent::UO_DeleteVideo, this, &VideoPanel::Event_ListChanged);
  EventMgr::Add(GameEvent::UO_AddMaxCollectionVideoCount, this, &VideoPanel::Event_AddMaxCollection);
  // The lists must be loaded before ShowList draws from them.
  VideoDataMgr::EnsureLoaded();
  auto all = toggle_all.lock();
  // A missing tab counts as the recent list being chosen.
  ShowList(!all || all->isOn() ? &VideoDataMgr::VideoDataList() : &VideoDataMgr::CollectVideoDataList());
}

// Mirrors the three Add calls of OnEnable; one left out would keep the panel registered while it
// is hidden.
void VideoPanel::OnDisable() {
  EventMgr::Remove(GameEvent::UO_CollectionVideo, this, &VideoPanel::Event_ListChanged);
  EventMgr::Remove(GameEvent::UO_DeleteVideo, this, &VideoPanel::Event_ListChanged);
  EventMgr::Remove(GameEvent::UO_AddMaxCollectionVideoCount, this, &VideoPanel::Event_AddMaxCollection);
}

// Stores the address of the list, so it must be one that outlives the panel's use of it. The page
// restarts at 0 because a page number of the other list has no meaning here.
void VideoPanel::ShowList(std::vector<std::shared_ptr<VideoData>>* list) {
  videoDataList = list;
  page = 0;
  Draw();
}

void VideoPanel::OnToggle_All(bool isOn) {
  // A change of tab draws once, for the tab switched on; the call for a tab switched off is
  // ignored.
  if (!isOn) return;
  Sound(SE::popup_page);
  ShowList(&VideoDataMgr::VideoDataList());
}

void VideoPanel::OnToggle_Collect(bool isOn) {
  if (!isOn) return;
  Sound(SE::popup_page);
  ShowList(&VideoDataMgr::CollectVideoDataList());
}

void VideoPanel::OnBtn_Left() {
  // Draw hides the arrow on the first page; this keeps the page from going below 0 if the handler
  // is called all the same.
  if (page <= 0) return;
  Sound(SE::popup_page);
  --page;
  Draw();
}

void VideoPanel::OnBtn_Right() {
  if (page >= maxPage) return;
  Sound(SE::popup_page);
  ++page;
  Draw();
}

void VideoPanel::OnBtn_PlayAds() {
  Sound(SE::click_button);
  // The callback captures nothing, so it does not depend on the panel still existing. The counter
  // is redrawn by Event_AddMaxCollection, not here.
  RewardAd::Show([] {
    UserDataMgr::AddMaxCollectionVideoCount();
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kTextNewFavouriteSlot);
  });
}

void VideoPanel::OnBtn_Return() {
  Sound(SE::click_button);
  // The title is brought back in the callback given to Hide, and both are looked up again there
  // because either may be gone by then.
  Hide(true, UIMgr::PanelFadeTime, [] {
    UIMgr* ui = UIMgr::Instance();
    if (auto title = ui ? ui->titleCommonPanel.lock() : nullptr)
      title->Show(true, UIMgr::PanelFadeTime, {});
  });
}

// videoDataList is left as it is, so the chosen tab stays, but the view returns to the first page.
void VideoPanel::Event_ListChanged(const EventPayload&) {
  page = 0;
  Draw();
}

// One more favourite slot changes the limit and not the list, so the page itself need not be
// redrawn.
void VideoPanel::Event_AddMaxCollection(const EventPayload&) { DrawCounts(); }

// Adds only what is lacking and removes nothing: with one marker present and a count of 3 it makes
// Page1 and Page2. Draw hides the surplus when a list gets shorter.
void VideoPanel::MakeMarkers(int count) {
  auto parent = go_pages.lock();
  if (!parent) return;
  plat::UiBuilder b(scene(), renderer_);
  while (int(pageToggleList.size()) < count) {
    int i = int(pageToggleList.size());
    plat::Toggle* marker = b.MakeToggle(parent.get(), "Page" + std::to_string(i), "", {0, 0});
    auto* rt = marker->gameObject().GetComponent<plat::RectTransform>();
    rt->sizeDelta = {52, 52};
    // Markers show the page and take no clicks; the white disabled colour keeps them from looking
    // dimmed.
    marker->SetInteractable(false);
    marker->disabledColor = Color::White();
    pageToggleList.push_back(HandleOf(marker));
  }
}

void VideoPanel::Draw() {
  const int count = videoDataList ? int(videoDataList->size()) : 0;
  // Integer division gives the index of the last page: 8 entries give 7 / 8 = 0, and 9 entries
  // give 8 / 8 = 1.
  maxPage = count > 0 ? (count - 1) / kSlotsPerPage : 0;
  // The list may have shrunk since the last draw: page 2 with 16 entries left becomes page 1.
  if (page > maxPage) page = maxPage;
  if (auto l = go_left.lock()) l->SetActive(page > 0);
  if (auto r = go_right.lock()) r->SetActive(page < maxPage);

  // Cleared first because the loop below stops at the end of the list; slots after that point
  // would otherwise still show old replays.
  for (auto& s : videoSlotList)
    if (auto slot = s.lock()) slot->Clear();
  for (int i = 0; i < kSlotsPerPage; ++i) {
    // With 10 entries, page 1 fills slots 0 and 1 from entries 8 and 9 and stops at index 10.
    int index = page * kSlotsPerPage + i;
    if (index >= count || i >= int(videoSlotList.size())) break;
    if (auto slot = videoSlotList[i].lock()) slot->Init((*videoDataList)[index]);
  }

  // One marker per page, as many as the list needs, centred in a row.
  MakeMarkers(maxPage + 1);
  for (auto& m : pageToggleList)
    if (auto marker = m.lock()) {
      marker->SetIsOnWithoutNotify(false);
      marker->gameObject().SetActive(false);
    }
  // Up to 11 pages keep the step of 56; beyond that the row is squeezed into 640, so 20 pages
  // stand 32 apart.
  double step = std::min(kMarkerStep, 640.0 / (maxPage + 1));
  for (int i = 0; i <= maxPage; ++i)
    if (auto marker = pageToggleList[i].lock()) {
      marker->gameObject().SetActive(true);
      // Dividing by 2.0 keeps the half step: two pages stand at -28 and 28, three at -56, 0 and
      // 56.
      if (auto* rt = marker->gameObject().GetComponent<plat::RectTransform>())
        rt->anchoredPosition = {(i - maxPage / 2.0) * step, 0};
    }
  if (auto marker = pageToggleList[page].lock()) marker->SetIsOnWithoutNotify(true);
  DrawCounts();
}

// Reads both lists from the manager and not from videoDataList, so both counters are right
// whichever tab is open.
void VideoPanel::DrawCounts() {
  if (auto t = text_videoCount.lock())
    t->text = std::to_string(VideoDataMgr::VideoDataList().size()) + "/" +
              std::to_string(LocalDataMgr::VideoMaxCount);
  if (auto t = text_collectionVideoCount.lock())
    t->text = std::to_string(VideoDataMgr::CollectVideoDataList().size()) + "/" +
              std::to_string(UserDataMgr::UserData().MaxCollectVideoCount);
}
