/*
 * Makes a two-column grid of cells once, then fills and empties them as it scrolls. Create runs
 * Init, which places a cell for each table and fills the first ones; scrolling and each later
 * OnEnable call UpdateUI again. Cell i stands for table i, so slotList must keep the order of the
 * table config.
 */
#include "screens/BCW_TableFrame.h"

#include <algorithm>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuilder.h"
#include "screens/HandleOf.h"
#include "screens/TableSlot.h"

namespace {
constexpr int kVisibleCells = 6;
constexpr double kWidth = 900, kCellWidth = 440;
}  // namespace

BCW_TableFrame* BCW_TableFrame::Create(plat::GameObject* parent, plat::Renderer* r) {
  plat::UiBuilder b(parent->scene(), r);
  plat::ScrollRect* scroll = b.MakeScrollView(parent, "BCW_TableFrame", {kWidth + 40, 1120}, {0, -100},
                                              {kWidth, 0}, false, true);
  plat::GameObject* o = &scroll->gameObject();
  auto* frame = o->AddComponent<BCW_TableFrame>();
  frame->renderer_ = r;
  frame->container = scroll->content;
  std::weak_ptr<BCW_TableFrame> self = HandleOf(frame);
  scroll->onValueChanged.push_back(IfAlive(self, &BCW_TableFrame::ScrollChangeValue));
  frame->Init();
  o->SetActive(false);
  return frame;
}

void BCW_TableFrame::Init() {
  auto c = container.lock();
  if (!c) return;
  const auto& tables = LocalDataMgr::GetTableConfig();
  for (size_t i = 0; i < tables.size(); ++i) {
    const int row = int(i) / 2, col = int(i) % 2;
    TableSlot* slot = TableSlot::Create(&c->gameObject(), renderer_, {});
    auto* rt = slot->gameObject().GetComponent<plat::RectTransform>();
    rt->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
    // Cell 5 is row 2, column 1: x = 220 and y = -195 - 780 = -975.
    rt->anchoredPosition = {(col - 0.5) * kCellWidth, -kRowHeight / 2 - kRowHeight * row};
    slotList.push_back(HandleOf(slot));
  }
  // Adding one before halving gives an odd last cell its own row: 7 tables make 4 rows, 1560
  // units.
  c->sizeDelta = {c->sizeDelta.x, kRowHeight * ((tables.size() + 1) / 2)};
  HideComponent();
}

void BCW_TableFrame::HideComponent() {
  init = true;
  UpdateUI();
}

void BCW_TableFrame::OnEnable() {
  // Keeps an enabling that comes before Init from refreshing cells that don't exist yet.
  if (init) UpdateUI();
}

void BCW_TableFrame::UpdateUI() {
  auto c = container.lock();
  if (!c) return;
  for (auto& w : slotList)
    if (auto s = w.lock()) s->Clear();
  // At y = 800 two rows are scrolled past, so `first` is 4 and cells 4 to 9 are filled. The row is
  // cut to a whole number before doubling, so `first` is always a left-hand cell.
  const int first = std::max(2 * static_cast<int>(c->anchoredPosition.y / kRowHeight), 0);
  const auto& tables = LocalDataMgr::GetTableConfig();
  for (int i = first; i < first + kVisibleCells && i < int(slotList.size()) && i < int(tables.size()); ++i)
    if (auto s = slotList[i].lock()) s->Init(tables[i]);
}

void BCW_TableFrame::ScrollChangeValue(plat::Vec2) { UpdateUI(); }

void BCW_TableFrame::Show() { gameObject().SetActive(true); }

void BCW_TableFrame::Hide() { gameObject().SetActive(false); }
