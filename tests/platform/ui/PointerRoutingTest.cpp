/*
 * Checks which control a pointer event reaches and whether a press there turns into a click, a
 * drag or nothing. The fixture stacks a window over a panel button and counts clicks on the button
 * of each, so a test can tell who received the event. Tests that need the panel button alone hide
 * the window first. Some use the Click and Drag helpers, others dispatch Down and Up themselves to
 * look at the state in between.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace plat;

namespace {

struct Routing : UiFixture {
  int panelClicks = 0, windowClicks = 0;
  Button* panelButton = nullptr;
  Button* windowButton = nullptr;
  CanvasGroup* windowGroup = nullptr;
  GameObject* window = nullptr;

  // A panel button at the centre, and a window above it with its own backdrop and a button
  // 300 units to the right.
  void SetUp() override {
    panelButton = build.MakeButton(root, "PanelButton", "Panel", {300, 120}, {0, 0});
    panelButton->AddListener([this] { ++panelClicks; });
    // Created after the panel button under the same parent, so it lies on top. It spans screen y
    // 660 to 1260, which leaves points such as At(0, 800) and At(0, 900) uncovered.
    Image* backdrop = build.MakeImage(root, "Window", {1080, 600}, {}, nullptr, {0, 0, 0, 0.5f});
    window = &backdrop->gameObject();
    windowGroup = window->AddComponent<CanvasGroup>();
    windowButton = build.MakeButton(window, "WindowButton", "Window", {200, 120}, {300, 0});
    windowButton->AddListener([this] { ++windowClicks; });
  }
};

}  // namespace

TEST_F(Routing, TopMostGraphicWinsAndItsGroupDecides) {
  struct Case {
    const char* name;
    bool interactable, blocks, windowActive;
    Vec2 at;
    int panel, windowB;
  };
  // A non-interactable group still catches the pointer, so nothing beneath it is clicked; only
  // blocksRaycasts = false or an inactive window lets the press through to the panel button.
  std::vector<Case> cases = {
      {"window covers the panel button", true, true, true, At(0, 0), 0, 0},
      {"window button", true, true, true, At(300, 0), 0, 1},
      {"non-interactable window still swallows", false, true, true, At(300, 0), 0, 0},
      {"non-interactable window over panel", false, true, true, At(0, 0), 0, 0},
      {"group not blocking lets the pointer through", true, false, true, At(0, 0), 1, 0},
      {"inactive window", true, true, false, At(0, 0), 1, 0},
      {"outside everything", true, true, true, At(0, 800), 0, 0},
  };
  for (auto& c : cases) {
    // The rows share one fixture, so the counters, both group flags and the active state are set
    // anew for each.
    panelClicks = windowClicks = 0;
    windowGroup->interactable = c.interactable;
    windowGroup->blocksRaycasts = c.blocks;
    window->SetActive(c.windowActive);
    Click(c.at);
    EXPECT_EQ(panelClicks, c.panel) << c.name;
    EXPECT_EQ(windowClicks, c.windowB) << c.name;
  }
}

TEST_F(Routing, ANestedGroupTurnsOffOnlyItsSubtree) {
  // The inner group sits on the button itself while the window's group stays interactable, so one
  // disabled group on the way up is enough to stop the click.
  auto* inner = windowButton->gameObject().AddComponent<CanvasGroup>();
  inner->interactable = false;
  Click(At(300, 0));
  EXPECT_EQ(windowClicks, 0);
  inner->interactable = true;
  Click(At(300, 0));
  EXPECT_EQ(windowClicks, 1);
}

TEST_F(Routing, ClickNeedsPressAndReleaseOnTheSameControl) {
  window->SetActive(false);
  ui.Dispatch(InputEvent::Down(At(0, 0)));
  EXPECT_TRUE(panelButton->pressed());
  ui.Dispatch(InputEvent::Up(At(0, 500)));  // released elsewhere
  EXPECT_FALSE(panelButton->pressed());
  EXPECT_EQ(panelClicks, 0);
  // The button is 300×120 around the centre, so x from -150 to 150 and y from -60 to 60 are
  // inside: both points hit it.
  ui.Dispatch(InputEvent::Down(At(100, 0)));
  ui.Dispatch(InputEvent::Up(At(-100, 20)));  // moved, but still on the button
  EXPECT_EQ(panelClicks, 1);
}

TEST_F(Routing, DisabledButtonSwallowsAndShowsItsState) {
  window->SetActive(false);
  panelButton->SetInteractable(false);
  EXPECT_EQ(panelButton->state(), Selectable::State::Disabled);
  Click(At(0, 0));
  EXPECT_EQ(panelClicks, 0);
  panelButton->SetInteractable(true);
  ui.Dispatch(InputEvent::Down(At(0, 0)));
  EXPECT_EQ(panelButton->state(), Selectable::State::Pressed);
  // The tint is checked with no tick after the press, so it has to be applied during Dispatch
  // itself.
  auto g = panelButton->targetGraphic.lock();
  EXPECT_EQ(g->stateTint, panelButton->pressedColor);
}

TEST_F(Routing, DragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
  window->SetActive(false);
  ScrollRect* sr = build.MakeScrollView(root, "List", {600, 600}, {0, -500}, {576, 2000}, false, true);
  auto content = sr->content.lock();
  int rowClicks = 0;
  Button* row = build.MakeButton(&content->gameObject(), "Row", "Row", {500, 120}, {288, -100});
  row->AddListener([&] { ++rowClicks; });
  // Anchors the row to the content's top-left corner, so its position {288, -100} now means 288
  // units right (half of the content's 576) and 100 down from the top.
  row->gameObject().GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  Vec2 rowCentre{row->gameObject().GetComponent<RectTransform>()->ScreenRect().x + 250,
                 row->gameObject().GetComponent<RectTransform>()->ScreenRect().y + 60};
  // Screen y grows downwards, so -150 is an upward drag. It starts on the row, which must give up
  // its press once the scroll view takes over.
  Drag(rowCentre, rowCentre + Vec2{0, -150});
  EXPECT_EQ(rowClicks, 0);
  EXPECT_FALSE(row->pressed());
  EXPECT_GT(content->anchoredPosition.y, 100);  // dragged up: the list moved up
  // Once the list has settled, a tap on the row still clicks it.
  Frames(120);
  sr->SetNormalizedPosition({0, 1});  // back to the top, where the row is in view
  // Scrolling has moved the row, so its rectangle is read again instead of reusing rowCentre.
  Rect now = row->gameObject().GetComponent<RectTransform>()->ScreenRect();
  Click({now.x + now.width / 2, now.y + now.height / 2});
  EXPECT_EQ(rowClicks, 1);
}

TEST_F(Routing, DispatchReportsWhetherTheInterfaceUsedThePointer) {
  // The centre hits the window's backdrop, which has no button there, and still counts as used.
  // At(0, 900) lies above the window and hits nothing.
  EXPECT_TRUE(ui.Dispatch(InputEvent::Down(At(0, 0))));
  ui.Dispatch(InputEvent::Up(At(0, 0)));
  EXPECT_FALSE(ui.Dispatch(InputEvent::Down(At(0, 900))));
  ui.Dispatch(InputEvent::Up(At(0, 900)));
}

TEST_F(Routing, ADestroyedPressTargetIsForgotten) {
  window->SetActive(false);
  ui.Dispatch(InputEvent::Down(At(0, 0)));
  // Destroyed between press and release: the Up must find no target left, report the pointer as
  // unused and fire no click.
  scene->DestroyImmediate(&panelButton->gameObject());
  EXPECT_FALSE(ui.Dispatch(InputEvent::Up(At(0, 0))));
  EXPECT_EQ(panelClicks, 0);
}

// The press state changes at once in Dispatch, while the release shows after the next Tick and is
// cleared by the one after. Both are tracked even though the pointer is over no control.
TEST_F(Routing, PrimaryReleaseIsSeenInTheNextFrameOnly) {
  ui.Dispatch(InputEvent::Down(At(0, 900)));
  EXPECT_TRUE(ui.PrimaryPressed());
  ui.Dispatch(InputEvent::Up(At(0, 900)));
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(ui.PrimaryReleasedThisFrame());
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(ui.PrimaryReleasedThisFrame());
}
