/*
 * Fills a scrolling list with cue rows and keeps only those at the scroll position active. Show
 * enables the object, OnEnable calls Init to make the rows, and scrolling calls UpdateUI to choose
 * which are active. Hide leads to OnDisable, which destroys the rows, so a cue gained in between
 * is listed at the next showing.
 */
#include "screens/BCW_ClubsFrame.h"

#include <algorithm>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "progress/UserDataMgr.h"
#include "screens/ClubsSlot.h"
#include "screens/HandleOf.h"

namespace {
constexpr int kVisibleRows = 6;
constexpr double kWidth = 900;
}  // namespace

BCW_ClubsFrame* BCW_ClubsFrame::Create(plat::GameObject* parent, plat::Renderer* r) {
  plat::UiBuilder b(parent->scene(), r);
  plat::ScrollRect* scroll = b.MakeScrollView(parent, "BCW_ClubsFrame", {kWidth + 40, 1120}, {0, -100},
                                              {kWidth, 0}, false, true);
  plat::GameObject* o = &scroll->gameObject();
  auto* frame = o->AddComponent<BCW_ClubsFrame>();
  frame->renderer_ = r;
  frame->rect_container = scroll->content;
  std::weak_ptr<BCW_ClubsFrame> self = HandleOf(frame);
  scroll->onValueChanged.push_back(IfAlive(self, &BCW_ClubsFrame::ScrollChangeValue));
  o->SetActive(false);
  return frame;
}

// Appends to clubsSlotList without emptying it, so it relies on OnDisable having run since the
// last call; otherwise the rows would double.
void BCW_ClubsFrame::Init() {
  auto container = rect_container.lock();
  if (!container) return;
  const ::UserData& u = UserDataMgr::UserData();
  int rows = 0;
  for (const ClubsConfig& c : LocalDataMgr::GetClubsConfig()) {
    if (c.State == ClubsState::Not) continue;
    const bool owned = std::find(u.ClubsList.begin(), u.ClubsList.end(), c.ClubsID) != u.ClubsList.end();
    if (c.State == ClubsState::NotForSale && !owned) continue;
    ClubsSlot* slot = ClubsSlot::Create(&container->gameObject(), renderer_);
    auto* rt = slot->gameObject().GetComponent<plat::RectTransform>();
    rt->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
    // Measured down from the top edge to the row's middle: row 0 is at -100, row 2 at -500.
    // Skipped cues don't advance `rows`, so they leave no gaps.
    rt->anchoredPosition = {0, -kRowHeight / 2 - kRowHeight * rows};
    slot->Init(c.ClubsID);
    clubsSlotList.push_back(HandleOf(slot));
    ++rows;
  }
  container->sizeDelta = {container->sizeDelta.x, kRowHeight * rows};
  isHideGrid = false;
  UpdateUI();
}

void BCW_ClubsFrame::HideComponent() { isHideGrid = true; }

// The first press after Init sets the flag and refreshes the rows once; later presses do nothing
// here until the flag is cleared again.
void BCW_ClubsFrame::Update() {
  if (!isHideGrid && scene().System<plat::UiSystem>().PrimaryPressed()) {
    HideComponent();
    UpdateUI();
  }
}

void BCW_ClubsFrame::UpdateUI() {
  auto container = rect_container.lock();
  if (!container) return;
  for (auto& w : clubsSlotList)
    if (auto s = w.lock()) s->gameObject().SetActive(false);
  // At y = 450 the first row is 2, so rows 2 to 7 are active. A negative y, above the top of the
  // list, is held at row 0.
  int first = std::max(static_cast<int>(container->anchoredPosition.y / kRowHeight), 0);
  for (int i = first; i < first + kVisibleRows && i < int(clubsSlotList.size()); ++i)
    if (auto s = clubsSlotList[i].lock()) s->gameObject().SetActive(true);
}

void BCW_ClubsFrame::ScrollChangeValue(plat::Vec2) { UpdateUI(); }

void BCW_ClubsFrame::Show() { gameObject().SetActive(true); }

void BCW_ClubsFrame::OnEnable() { Init(); }

void BCW_ClubsFrame::Hide() { gameObject().SetActive(false); }

void BCW_ClubsFrame::OnDisable() {
  for (auto& w : clubsSlotList)
    if (auto s = w.lock()) scene().Destroy(&s->gameObject());
  clubsSlotList.clear();
  // The next showing starts at the top of the list.
  if (auto container = rect_container.lock()) container->anchoredPosition = {0, 0};
  isHideGrid = false;
}
