/*
 * Drives a paging scroll control one gesture at a time: a test reports a scroll value with
 * ScrollValueChange, sends a press and release through the UI system, then steps frames to watch
 * the strip slide. The callbacks given to Init write to a shared call log and read two flags, so a
 * test permits or forbids a turn by setting fields first. The value has to be reported before the
 * release, because a release with no value does nothing.
 */
#include "screens/ScrollCtl.h"

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "platform/ui/RectTransform.h"

namespace {

struct Pager : ScreensFixture {
  ScrollCtl* ctl = nullptr;
  plat::RectTransform* strip = nullptr;
  bool left = true, right = true;
  std::vector<std::string> calls;

  void SetUp() override {
    auto* view = build.MakeRect(&panel->gameObject(), "View", {1000, 600});
    strip = build.MakeRect(&view->gameObject(), "Content", {3000, 600}, {-1000, 0});
    // Anchored by its left edge, the strip of three 1000-wide pages shows its middle page at x =
    // -1000, the first at 0 and the last at -2000.
    strip->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
    ctl = view->gameObject().AddComponent<ScrollCtl>();
    ctl->singleSize = 1000;
    ctl->rect = std::static_pointer_cast<plat::RectTransform>(strip->shared_from_this());
    ctl->Init([this](int d) { calls.push_back("begin " + std::to_string(d)); },
              [this](int d) { calls.push_back("page " + std::to_string(d)); },
              [this] { return left; }, [this] { return right; });
  }
  void Release() {
    auto& ui = scene->System<plat::UiSystem>();
    ui.Dispatch(plat::InputEvent::Down({10, 10}));
    ui.Dispatch(plat::InputEvent::Up({10, 10}));
  }
};

}  // namespace

TEST_F(Pager, ReleaseTurnsSnapsOrStays) {
  struct Case {
    double x;
    bool left, right;
    std::vector<std::string> calls;
    double midSnapTarget;  // where the strip heads during the snap
  };
  // The rows bracket both thresholds: 0.55 turns right but 0.5499 stays, 0.45 turns left but
  // 0.4501 stays. The last two are far enough over, but that side's flag is false.
  std::vector<Case> cases = {
      {0.55, true, true, {"begin 1", "page 1"}, -2000},
      {0.9, true, true, {"begin 1", "page 1"}, -2000},
      {0.45, true, true, {"begin -1", "page -1"}, 0},
      {0.1, true, true, {"begin -1", "page -1"}, 0},
      {0.5, true, true, {}, -1000},
      {0.5499, true, true, {}, -1000},
      {0.4501, true, true, {}, -1000},
      {0.7, true, false, {}, -1000},
      {0.2, false, true, {}, -1000},
  };
  for (auto& c : cases) {
    calls.clear();
    left = c.left;
    right = c.right;
    strip->anchoredPosition = {-1000, 0};
    ctl->ScrollValueChange({c.x, 0.5});
    Release();
    engine.Tick(1.0 / 60);
    Frames(8);  // part-way through the 0.25 s snap
    double x = strip->anchoredPosition.x;
    if (c.midSnapTarget < -1000) {
      EXPECT_LT(x, -1000) << c.x;
    } else if (c.midSnapTarget > -1000) {
      EXPECT_GT(x, -1000) << c.x;
    } else {
      EXPECT_DOUBLE_EQ(x, -1000) << c.x;
    }
    Seconds(0.25);
    EXPECT_EQ(calls, c.calls) << c.x;
    // A turned page also ends at -1000: the strip returns to the middle once the snap is over.
    EXPECT_DOUBLE_EQ(strip->anchoredPosition.x, -1000) << c.x;
    EXPECT_FALSE(ctl->tw && ctl->tw.IsActive()) << c.x;
  }
}

TEST_F(Pager, ReleaseBeforeAnyValueOrDuringASnapDoesNothing) {
  Release();
  Frames(20);
  EXPECT_TRUE(calls.empty());
  ctl->ScrollValueChange({0.8, 0.5});
  Release();
  Frames(3);
  Release();  // while the snap runs
  Seconds(0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin 1", "page 1"}));
}

TEST_F(Pager, ADragTowardsAForbiddenSideIsUndoneEveryFrame) {
  left = false;
  strip->anchoredPosition = {-900, 0};
  engine.Tick(1.0 / 60);
  EXPECT_DOUBLE_EQ(strip->anchoredPosition.x, -1000);
  strip->anchoredPosition = {-1100, 0};  // towards the right: allowed
  engine.Tick(1.0 / 60);
  EXPECT_DOUBLE_EQ(strip->anchoredPosition.x, -1100);
  ctl->ScrollValueChange({0.8, 0.5});
  Release();
  Frames(3);
  // Dropping the tween in mid-snap must also drop its "page" callback; the 0.3 s that follow
  // outlast the 0.25 s snap.
  ctl->ClearTW();
  EXPECT_FALSE(ctl->tw);
  Seconds(0.3);
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "page 1") == calls.end());
}
