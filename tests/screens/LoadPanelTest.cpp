/*
 * Checks the loading transition and the hopping caption on a small interface built by hand instead
 * of the main scene. `SetUp` builds a black panel with a ball on either side, links them to the
 * panel and then calls `Awake`, which needs those links to record where the balls start. The tests
 * step the engine frame by frame at 60 frames a second and compare positions, opacity and callback
 * times with fixed values. Hiding the panel has to bring the recorded picture back, even halfway
 * through a slide.
 */
#include "screens/LoadPanel.h"

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "platform/ui/RectTransform.h"
#include "screens/LoadingAnimation.h"

namespace {

// An empty component in the place of the ball's rotation; the tests look only at whether the panel
// switches it on or off.
struct Spin : plat::Component {};

struct LoadPanelTest : ScreensFixture {
  LoadPanel* load = nullptr;
  plat::RectTransform* ball1 = nullptr;
  plat::RectTransform* ball2 = nullptr;
  Spin* spin = nullptr;

  void SetUp() override {
    plat::Image* img = build.MakeImage(&canvas->gameObject(), "LoadPanel", {1080, 1920}, {},
                                       nullptr, plat::Color::Black());
    ball1 = build.MakeRect(&img->gameObject(), "ball_1", {100, 100}, {-700, 0});
    ball2 = build.MakeRect(&img->gameObject(), "ball_2", {100, 100}, {700, 200});
    spin = build.MakeRect(&ball2->gameObject(), "bg", {100, 100})->gameObject().AddComponent<Spin>();
    // Off at the start, so that finding it on later proves the transition enabled it.
    spin->SetEnabled(false);
    img->gameObject().SetActive(false);
    load = img->gameObject().AddComponent<LoadPanel>();
    load->ball_1 = std::static_pointer_cast<plat::RectTransform>(ball1->shared_from_this());
    load->ball_2 = std::static_pointer_cast<plat::RectTransform>(ball2->shared_from_this());
    load->bgRotateCtl = spin->weak_from_this();
    load->Awake();  // records the start positions, as the scene's creation does
  }
};

}  // namespace

// The clock `t` moves before each tick, so a callback notes the time at the end of its frame. Both
// times start at -1, which makes a callback that never ran fail. The tolerance of 1.5 frames is
// 0.025 s: 0.3 s is frame 18 and 1.2 s is frame 72, well inside the 90 frames run.
TEST_F(LoadPanelTest, TransitionTimingIsFixed) {
  double inAt = -1, outAt = -1, t = 0;
  load->Show([&] { inAt = t; }, [&] { outAt = t; });
  EXPECT_TRUE(load->gameObject().activeSelf());
  for (int f = 1; f <= 90; ++f) {
    t = f / 60.0;
    engine.Tick(1.0 / 60);
    // Frame 30 is 0.5 s: the first ball is on its way while the second still waits and does not
    // spin.
    if (f == 30) {  // during the first slide
      EXPECT_GT(ball1->anchoredPosition.x, -700);
      EXPECT_DOUBLE_EQ(ball2->anchoredPosition.x, 700);
      EXPECT_FALSE(spin->enabled());
    }
  }
  EXPECT_NEAR(inAt, 0.3, 1.5 / 60);
  EXPECT_NEAR(outAt, 1.2, 1.5 / 60);
  EXPECT_DOUBLE_EQ(ball1->anchoredPosition.x, 400);
  EXPECT_DOUBLE_EQ(ball2->anchoredPosition.x, 0);
  EXPECT_TRUE(spin->enabled());
}

// The first callback may be null. The two waits add up to 1.2 s, the moment at which the second
// callback is due.
TEST_F(LoadPanelTest, NoInCallStillFadesAndCallsOut) {
  bool out = false;
  load->Show(nullptr, [&] { out = true; });
  Seconds(0.3);
  EXPECT_EQ(Group(load).alpha, 1);
  Seconds(0.9);
  EXPECT_TRUE(out);
}

TEST_F(LoadPanelTest, EveryTransitionStartsFromTheRecordedPicture) {
  // The panel is hidden from inside its own callback, so `Hide` must cope with being called while
  // the transition is still finishing.
  load->Show(nullptr, [&] { load->Hide(false, 0, nullptr); });
  Seconds(1.2);
  EXPECT_FALSE(load->gameObject().activeSelf());
  EXPECT_DOUBLE_EQ(ball1->anchoredPosition.x, -700);
  EXPECT_DOUBLE_EQ(ball2->anchoredPosition.x, 700);
  EXPECT_DOUBLE_EQ(ball2->anchoredPosition.y, 200);
  EXPECT_FALSE(spin->enabled());
  // Hidden in the middle of a slide: the running tween no longer moves the ball afterwards.
  load->Show(nullptr, nullptr);
  // Twenty frames are 0.33 s, just after the first slide begins. A tween left running would carry
  // the ball away from -700 during the 30 frames after `Hide`.
  Frames(20);
  load->Hide(false, 0, nullptr);
  Frames(30);
  EXPECT_DOUBLE_EQ(ball1->anchoredPosition.x, -700);
}

TEST_F(LoadPanelTest, LettersHopInAWaveAfterATenthOfASecond) {
  auto* caption = build.MakeRect(&canvas->gameObject(), "Caption", {400, 100});
  auto* anim = caption->gameObject().AddComponent<LoadingAnimation>();
  std::vector<plat::RectTransform*> letters;
  for (int i = 0; i < 3; ++i) {
    letters.push_back(build.MakeRect(&caption->gameObject(), "L", {40, 40}, {40.0 * i, 0}));
    anim->textList.push_back(std::static_pointer_cast<plat::RectTransform>(letters.back()->shared_from_this()));
  }
  // Switching the caption off and on starts the animation afresh, now that the list of letters is
  // filled.
  caption->gameObject().SetActive(false);
  caption->gameObject().SetActive(true);
  EXPECT_NEAR(anim->timeCount, 1.9, 1e-6);
  Frames(5);  // 0.083 s: no wave yet
  EXPECT_DOUBLE_EQ(letters[0]->anchoredPosition.y, 0);
  Frames(10);  // 0.25 s: the first letter is up, the third not yet started
  EXPECT_GT(letters[0]->anchoredPosition.y, 10);
  EXPECT_DOUBLE_EQ(letters[2]->anchoredPosition.y, 0);
  // By now 75 frames, or 1.25 s, have passed since the caption was switched on.
  Frames(60);  // every letter has risen and come back
  for (auto* l : letters) EXPECT_NEAR(l->anchoredPosition.y, 0, 1e-9);
}
