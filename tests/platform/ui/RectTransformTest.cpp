/*
 * Checks how anchors, pivot, size and scale turn into screen rectangles, how the canvas scales
 * with the window, and how a position tween runs. UI coordinates have y pointing up from the
 * anchor, while ScreenRect has y pointing down from the top of the screen, so a positive y offset
 * gives a smaller screen y. The canvas is 1080×1920 unless a test resizes it, which puts its
 * centre at (540, 960).
 */
#include "platform/ui/RectTransform.h"

#include "UiFixture.h"
#include "platform/core/GameObject.h"

using namespace plat;

namespace {

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect parentScreen;  // the parent is 400×200 at the canvas centre
  Rect expected;
};

}  // namespace

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  // Parent: 400×200 centred: screen x 340..740, y 860..1060.
  auto* parent = build.MakeRect(root, "Parent", {400, 200});
  // In "moved up-right" the centre goes from (540, 960) to (550, 940), and taking off half of
  // 100×50 gives (500, 915). With stretched anchors the size is added to the anchored span: 400 -
  // 20 = 380 wide and 200 - 40 = 160 high, centred, so x starts at 350.
  std::vector<LayoutCase> cases = {
      {"centred", {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {100, 50}, {}, {490, 935, 100, 50}},
      {"moved up-right", {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {10, 20}, {100, 50}, {}, {500, 915, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {}, {340, 860, 100, 50}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}, {}, {640, 1010, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {-20, -40}, {}, {350, 880, 380, 160}},
      {"stretched width only", {0, 0.5}, {1, 0.5}, {0.5, 0.5}, {0, 0}, {0, 30}, {}, {340, 945, 400, 30}},
  };
  for (auto& c : cases) {
    auto* rt = build.MakeRect(&parent->gameObject(), c.name, c.size, c.pos);
    rt->SetAnchors(c.anchorMin, c.anchorMax, c.pivot);
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-9) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.name;
  }
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndReachesChildren) {
  auto* parent = build.MakeRect(root, "Parent", {200, 100}, {100, 0});
  // Changing the pivot keeps the anchored position, so the left edge now sits at 540 + 100 = 640.
  parent->pivot = {0, 0.5};
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = build.MakeRect(&parent->gameObject(), "Child", {10, 10}, {0, 0});
  Rect p = parent->ScreenRect();
  EXPECT_DOUBLE_EQ(p.x, 640);  // the pivot (left edge) stays put
  EXPECT_DOUBLE_EQ(p.width, 400);
  Rect c = child->ScreenRect();
  EXPECT_DOUBLE_EQ(c.width, 20);
  // The child's centre is 100 units from the parent's pivot, doubled to 200 pixels; half of its
  // scaled width of 20 comes off.
  EXPECT_DOUBLE_EQ(c.x, 640 + 200 - 10);
}

TEST_F(RectTransformTest, CanvasFollowsAWindowResizeFromTheReferenceResolution) {
  ui.SetScreenSize(540, 960);
  EXPECT_DOUBLE_EQ(canvas->scale(), 0.5);
  auto* rt = build.MakeRect(root, "Box", {200, 200});
  rt->SetAnchors({1, 1}, {1, 1}, {1, 1});
  Rect r = rt->ScreenRect();
  EXPECT_DOUBLE_EQ(r.x, 540 - 100);
  EXPECT_DOUBLE_EQ(r.y, 0);
  // A wider window matched by width keeps 1080 units across and shows more height.
  ui.SetScreenSize(2160, 2000);
  // 2160 / 1080 = 2, so the height is 2000 / 2 = 1000 units and the 200-unit box is 400 pixels
  // wide.
  EXPECT_DOUBLE_EQ(canvas->scale(), 2);
  EXPECT_DOUBLE_EQ(canvas->rectTransform().Size().y, 1000);
  EXPECT_DOUBLE_EQ(rt->ScreenRect().x, 2160 - 400);
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
  auto* parent = build.MakeRect(root, "Parent", {400, 200});
  auto* rt = build.MakeRect(&parent->gameObject(), "Bar", {});
  rt->SetAnchors({0, 0}, {1, 1}, {0.5, 0.5});
  // Axis 0 is the width. The anchors already span the parent's 400, so reaching 100 needs a
  // sizeDelta of 100 - 400 = -300; the height is left alone.
  rt->SetSizeWithCurrentAnchors(0, 100);
  EXPECT_DOUBLE_EQ(rt->Size().x, 100);
  EXPECT_DOUBLE_EQ(rt->sizeDelta.x, -300);
  EXPECT_DOUBLE_EQ(rt->Size().y, 200);
}

TEST_F(RectTransformTest, MoveToTweensBothAxesFromWhereTheRectangleIsWhenItStarts) {
  auto* rt = build.MakeRect(root, "Mover", {50, 50}, {10, 20});
  int completed = 0;
  RectTransform::MoveTo(engine.tweens(), rt->gameObject(), {110, -180}, 1.0)
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++completed; });
  // Moved before the tween's first frame: it starts from there.
  rt->anchoredPosition = {-90, 20};
  // The first frame makes the tween read its start, (-90, 20). Thirty more frames bring it about
  // halfway, to (10, -80); the tolerance of 4 covers a frame's step of about 3.3 units.
  Frames(1);
  Frames(30);
  EXPECT_NEAR(rt->anchoredPosition.x, 10, 4.0);
  EXPECT_NEAR(rt->anchoredPosition.y, -80, 4.0);
  Frames(40);
  EXPECT_EQ(rt->anchoredPosition, (Vec2{110, -180})) << "lands exactly";
  EXPECT_EQ(completed, 1);

  // The object gone mid-way: the tween stops and nothing is written.
  auto* gone = build.MakeRect(root, "Gone", {50, 50});
  auto tween = RectTransform::MoveTo(engine.tweens(), gone->gameObject(), {300, 300}, 1.0);
  Frames(10);
  scene->Destroy(&gone->gameObject());
  Frames(60);
  EXPECT_FALSE(tween.IsActive());
}
