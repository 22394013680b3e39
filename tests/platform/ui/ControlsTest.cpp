/*
 * Drives the ready-made controls with pointer events, as a user would, and checks their values,
 * callbacks and the rects they move. Positions passed to At count from the middle of the screen
 * with y upwards, while ScreenRect counts from the top left with y downwards. Scrolling and layout
 * do not finish within the event or change that starts them, so those tests run frames or call
 * Layout before they read a result.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/TouchPad.h"

using namespace plat;

using Controls = UiFixture;

TEST_F(Controls, ToggleGroupKeepsExactlyOneOn) {
  auto* group = root->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    // The rows lie at y 300, 100 and -100, which is why a click at 100 meets the second toggle.
    t.push_back(build.MakeToggle(root, "T" + std::to_string(i), "Option", {0, 300.0 - 200 * i}, group));
    t.back()->AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  t[0]->SetIsOn(true);
  // Drops the notices from setting up the first toggle, so that only those of the click are
  // compared.
  log.clear();
  Click(At(0, 100));  // the second toggle's row
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[1]->isOn());
  // The group settles (the old one reports off) before the new one reports on.
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
  // Clicking the one that is on leaves it on when the group does not allow switching off.
  Click(At(0, 100));
  EXPECT_TRUE(t[1]->isOn());
  group->allowSwitchOff = true;
  Click(At(0, 100));
  EXPECT_FALSE(group->AnyTogglesOn());
  // The check mark follows the value.
  t[2]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t[2]->graphic.lock()->enabled());
  EXPECT_FALSE(t[1]->graphic.lock()->enabled());
}

TEST_F(Controls, SliderFollowsThePointerAndClamps) {
  Slider* s = build.MakeSlider(root, "Slider", {800, 40}, {0, 0});
  std::vector<double> seen;
  s->AddListener([&](double v) { seen.push_back(v); });
  struct Case { double x; double expected; };
  for (Case c : std::vector<Case>{{0, 0.5}, {-400, 0}, {-800, 0}, {200, 0.75}, {900, 1}}) {
    // The press is kept within the 800 wide slider so that it lands on it; the move then goes to
    // the real x, which may lie outside. The value is (x + 400) / 800, clamped: 200 gives 0.75 and
    // 900 gives 1.
    ui.Dispatch(InputEvent::Down(At(std::clamp(c.x, -400.0, 400.0), 0)));
    ui.Dispatch(InputEvent::Move(At(c.x, 0)));
    // Moving off the 40 high slider, across its direction, must neither end the drag nor change
    // the value.
    ui.Dispatch(InputEvent::Move(At(c.x, 30)));
    ui.Dispatch(InputEvent::Up(At(c.x, 30)));
    EXPECT_NEAR(s->value(), c.expected, 1e-9) << c.x;
  }
  EXPECT_EQ(seen.size(), 4u);  // -800 left the value at 0: no notice
  EXPECT_NEAR(s->fillRect.lock()->anchorMax.x, 1, 1e-9);
  s->wholeNumbers = true;
  s->maxValue = 10;
  // With whole numbers on, 3.6 is rounded to 4. The new limit of 10 is already in force for this
  // call.
  s->SetValue(3.6);
  EXPECT_EQ(s->value(), 4);
  s->SetValue(std::nan(""));
  EXPECT_EQ(s->value(), 0);
  s->direction = Slider::Direction::BottomToTop;
  s->SetValue(5);
  // 5 out of 10 is half way, now measured on the y anchor because the direction is vertical.
  EXPECT_NEAR(s->handleRect.lock()->anchorMin.y, 0.5, 1e-9);
}

TEST_F(Controls, ScrollViewIsElasticAtItsEndsAndCoastsAfterAFlick) {
  ScrollRect* sr = build.MakeScrollView(root, "List", {600, 600}, {0, 0}, {576, 2000}, false, true);
  auto content = sr->content.lock();
  std::vector<Vec2> values;
  sr->onValueChanged.push_back([&](Vec2 p) { values.push_back(p); });
  // Pulled down past the top: it follows less than the finger and springs back.
  Drag(At(0, 100), At(0, -200));
  double pulled = content->anchoredPosition.y;
  // The finger moves 300 down, so a position between -300 and 0 means the content followed with
  // resistance.
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -300);
  Frames(90);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1);
  EXPECT_NEAR(sr->normalizedPosition().y, 1, 1e-3);  // top end
  // A quick flick upwards keeps moving after the release, then slows to a stop in bounds.
  Drag(At(0, -200), At(0, 100), 4);
  double atRelease = content->anchoredPosition.y;
  Frames(5);
  EXPECT_GT(content->anchoredPosition.y, atRelease);
  Frames(600);
  EXPECT_EQ(sr->velocity().y, 0);
  // The visible part is 576 high, so the 2000 high content can scroll by 1424 at most; the 1 is
  // tolerance.
  EXPECT_LE(content->anchoredPosition.y, 2000 - 576 + 1);
  ASSERT_FALSE(values.empty());
  // Normalised position round-trips.
  sr->SetNormalizedPosition({0, 0.25});
  EXPECT_NEAR(sr->normalizedPosition().y, 0.25, 1e-9);
}

TEST_F(Controls, ClampedScrollViewNeverLeavesItsBounds) {
  ScrollRect* sr = build.MakeScrollView(root, "List", {600, 600}, {0, 0}, {1800, 576}, true, false);
  sr->movementType = ScrollRect::MovementType::Clamped;
  auto content = sr->content.lock();
  // The content starts at its left end, so a pull to the right would open a gap and must not move
  // it at all.
  Drag(At(0, 0), At(250, 0));
  EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-9);
  // This pull of 2750 is well past the 1224 the content can travel, so the limit stops it and not
  // the end of the drag. The frames after it give any leftover speed the chance to carry it
  // further.
  Drag(At(250, 0), At(-2500, 0), 20);
  Frames(300);
  EXPECT_NEAR(content->anchoredPosition.x, -(1800 - 576), 1e-6);
  EXPECT_NEAR(sr->normalizedPosition().x, 1, 1e-9);
}

TEST_F(Controls, DropdownChoosesFromItsOpenList) {
  Dropdown* d = build.MakeDropdown(root, "Lang", {400, 80}, {0, 0}, {"中文", "English", "Português"});
  // Starts at -1, which is no item's index, so a callback that never ran cannot pass for a choice.
  int changed = -1;
  d->onValueChanged.push_back([&](int v) { changed = v; });
  Click(At(0, 0));
  ASSERT_TRUE(d->expanded());
  // From the middle of the box: 40 to its lower edge, 160 past two items and 40 into the third, so
  // y is -240.
  Click(At(0, -40 - 80 * 2 - 40));  // the third item below the box
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(d->captionText.lock()->text, "Português");
  // A press outside closes the list without choosing.
  Click(At(0, 0));
  Click(At(0, 700));
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(d->value(), 2);
}

TEST_F(Controls, LayoutGroupsPlaceActiveChildren) {
  auto* grid = build.MakeRect(root, "Grid", {400, 400});
  auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {20, 10};
  std::vector<RectTransform*> cells;
  // Three columns take 3 * 100 + 2 * 20 = 340, a fourth would need 460. With the second cell
  // inactive, cells 0, 2 and 3 fill the first row and cell 4 begins the next.
  for (int i = 0; i < 5; ++i) cells.push_back(build.MakeRect(&grid->gameObject(), "c", {1, 1}));
  cells[1]->gameObject().SetActive(false);
  ui.Layout();
  // 3 columns fit 400 wide; the inactive child takes no cell.
  EXPECT_DOUBLE_EQ(cells[0]->ScreenRect().x, 340);
  EXPECT_DOUBLE_EQ(cells[2]->ScreenRect().x, 340 + 120);
  EXPECT_DOUBLE_EQ(cells[4]->ScreenRect().x, 340);
  // The grid's top is at 960 - 200 = 760, and one row further down adds the cell height 50 and the
  // spacing 10.
  EXPECT_DOUBLE_EQ(cells[4]->ScreenRect().y, 760 + 60);
  auto* row = build.MakeRect(root, "Row", {600, 100}, {0, -500});
  auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 30;
  h->expandWidth = true;
  auto* a = build.MakeRect(&row->gameObject(), "a", {10, 80});
  auto* b = build.MakeRect(&row->gameObject(), "b", {10, 80});
  ui.Layout();
  // The two children share what the spacing leaves: (600 - 30) / 2 = 285, in place of their own
  // width of 10.
  EXPECT_DOUBLE_EQ(a->Size().x, 285);
  EXPECT_DOUBLE_EQ(b->ScreenRect().x, 240 + 285 + 30);
}

TEST_F(Controls, TouchPadReportsThePointerInsideThePad) {
  auto* rt = build.MakeRect(root, "Pad", {400, 400});
  rt->gameObject().AddComponent<Image>()->color = Color::Clear();
  auto* pad = rt->gameObject().AddComponent<TouchPad>();
  // Lies outside the pad's range of -1 to 1, so the last check passes only if the callback wrote a
  // value.
  Vec2 released{9, 9};
  pad->onRelease = [&](Vec2 v) { released = v; };
  // Half the pad is 200, so 100 to the right gives 0.5 and 200 down gives -1.
  ui.Dispatch(InputEvent::Down(At(100, -200)));
  EXPECT_TRUE(pad->pressed());
  EXPECT_NEAR(pad->value().x, 0.5, 1e-9);
  EXPECT_NEAR(pad->value().y, -1, 1e-9);
  ui.Dispatch(InputEvent::Move(At(600, 0)));  // beyond the pad: clamped
  EXPECT_NEAR(pad->value().x, 1, 1e-9);
  ui.Dispatch(InputEvent::Up(At(600, 0)));
  EXPECT_FALSE(pad->pressed());
  // The release reports the clamped value, although the pointer was let go far outside the pad.
  EXPECT_NEAR(released.x, 1, 1e-9);
}
