// The camera rig: one live set-up by priority, framing of the look-at group inside the base
// view, blends between set-ups, the lag behind moving targets, and a still view at time scale 0.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraRig.h"

using namespace plat;

namespace {

// The tests advance the rig by calling Step themselves, so elapsed time is exact and no clock is
// involved. The balls are plain objects with a position, which is what the rig follows.
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 20 × 40 world view on a 500 × 1000 screen, centred at (1, 2).
    base.viewport = {500, 1000};
    base.orthographicHalfHeight = 20;
    base.position = {1, 50, 2};
    rig = scene.CreateObject("Rig")->AddComponent<CameraRig>();
    rig->base = base;
    // In each set-up the second value is a bit mask over the SetTarget indices, the third the
    // closest zoom and the fourth the padding in world units. So 0 frames no target and keeps the
    // base view, 0b10 follows the cue alone, and 0b11 frames both balls.
    rig->cameras = {{0, 0, 1, 0}, {0, 0b10, 2, 0}, {0, 0b11, 3, 2}};
    focus = Ball("Focus", {0, 0, 0});
    cue = Ball("Cue", {4, 0, 6});
    rig->SetTarget(0, focus->handle());
    rig->SetTarget(1, cue->handle());
  }
  GameObject* Ball(const char* name, Vec3 at) {
    GameObject* b = scene.CreateObject(name);
    b->transform().SetPosition(at);
    return b;
  }
  /// Steps until the blend is over and the lag has closed (20 s of frames).
  void Settle() {
    for (int i = 0; i < 1200; ++i) rig->Step(1.0 / 60);
  }
  /// The world rectangle a camera shows: left, right, bottom, top.
  static std::array<double, 4> Shown(const Camera& c) {
    // Half the width is the half-height times the aspect: for the base view 20 × 500 ÷ 1000 = 10,
    // so it shows x −9..11 and z −18..22. The limits expected in the tests below come from these
    // four edges.
    double hw = c.orthographicHalfHeight * c.viewport.x / c.viewport.y;
    return {c.position.x - hw, c.position.x + hw, c.position.z - c.orthographicHalfHeight,
            c.position.z + c.orthographicHalfHeight};
  }
  Scene scene{"Test"};
  Camera base;
  CameraRig* rig = nullptr;
  GameObject* focus = nullptr;
  GameObject* cue = nullptr;
};

}  // namespace

TEST_F(CameraRigTest, ADisabledRigDrawsTheBaseCameraUnchanged) {
  rig->Activate(1);
  // Settling on the zoomed set-up first makes the check meaningful, as the rig's own view now
  // differs from the base camera.
  Settle();
  rig->SetEnabled(false);
  Camera v = rig->View(base);
  EXPECT_EQ(v.position, base.position);
  EXPECT_EQ(v.orthographicHalfHeight, base.orthographicHalfHeight);
}

TEST_F(CameraRigTest, ActivateLeavesExactlyOneSetUpLiveAndIgnoresIndicesOutOfRange) {
  rig->Activate(2);
  EXPECT_EQ(rig->Live(), 2);
  // Index 3 is one past the last set-up, the nearest value that must be refused.
  for (int bad : {-1, 3, 100}) {
    rig->Activate(bad);
    EXPECT_EQ(rig->Live(), 2) << bad;
  }
  rig->Activate(1);
  int live = 0;
  for (const VirtualCamera& c : rig->cameras) live += c.priority == 1;
  EXPECT_EQ(live, 1);
  EXPECT_EQ(rig->cameras[1].priority, 1);
  EXPECT_EQ(CameraRig().Live(), -1) << "a rig without set-ups has none live";
}

TEST_F(CameraRigTest, EachSetUpFramesItsTargetsInsideTheBaseView) {
  struct Case {
    const char* what;
    int setUp;
    Vec3 focusAt, cueAt;
    double x, z, halfHeight;
  };
  // At zoom 2 the view is 5 by 10 in half-size, so the corner case is held at x 11 − 5 = 6 and z
  // −18 + 10 = −8. The two close balls need a half-height of just 1 + 2 = 3, so the zoom limit of
  // 3 decides: 20 ÷ 3. Balls 80 apart would need 42, which is capped at the base view's 20, and
  // that leaves the centre no room to move from 1, 2.
  const Case cases[] = {
      {"the table: the base view", 0, {0, 0, 0}, {4, 0, 6}, 1, 2, 20},
      {"the cue ball, twice as close", 1, {0, 0, 0}, {4, 0, 6}, 4, 6, 10},
      // Half the base view is 5 wide and 10 high around x 1, z 2: the centre stops there.
      {"the cue ball near a corner: held inside", 1, {0, 0, 0}, {9, 0, -19}, 6, -8, 10},
      {"both balls close together: the closest zoom", 2, {0, 0, 0}, {2, 0, 2}, 1, 1, 20.0 / 3},
      // 16 apart along z plus 2 padding each side: half-height 10, zoom 2.
      {"both balls far apart: the zoom gives way", 2, {0, 0, -6}, {0, 0, 10}, 0, 2, 10},
      {"further apart than the base view shows: never wider than it", 2, {0, 0, -40},
       {0, 0, 40}, 1, 2, 20},
  };
  for (const Case& c : cases) {
    focus->transform().SetPosition(c.focusAt);
    cue->transform().SetPosition(c.cueAt);
    rig->Activate(c.setUp);
    // Wanted gives the goal at once, without blend or lag, so it is checked before any step. View
    // has to reach the same framing after settling, with a looser tolerance for what the lag
    // leaves over.
    Camera want = rig->Wanted();
    EXPECT_NEAR(want.position.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(want.position.z, c.z, 1e-9) << c.what;
    EXPECT_NEAR(want.orthographicHalfHeight, c.halfHeight, 1e-9) << c.what;
    Settle();
    Camera v = rig->View(base);
    EXPECT_NEAR(v.position.x, c.x, 1e-6) << c.what;
    EXPECT_NEAR(v.position.z, c.z, 1e-6) << c.what;
    EXPECT_NEAR(v.orthographicHalfHeight, c.halfHeight, 1e-6) << c.what;
    EXPECT_EQ(v.viewport, base.viewport) << c.what;
  }
}

TEST_F(CameraRigTest, AChangeOfSetUpBlendsSmoothlyAndArrivesAfterTheBlendTime) {
  rig->Activate(0);
  Settle();
  rig->Activate(1);  // from the whole view (centre 1, 2) to the cue ball (4, 6) at zoom 2
  ASSERT_TRUE(rig->Blending());
  // The midpoint check below needs an even frame count: with an odd one, frames / 2 would fall
  // just short of half the blend time.
  const int frames = int(std::lround(rig->blendTime * 60));
  double lastX = 1;
  for (int i = 1; i <= frames; ++i) {
    rig->Step(1.0 / 60);
    Camera v = rig->View(base);
    EXPECT_GE(v.position.x, lastX - 1e-12) << "moves one way only, frame " << i;
    EXPECT_LT(v.position.x - lastX, 0.2) << "no jump, frame " << i;
    lastX = v.position.x;
    if (i == frames / 2) {
      EXPECT_NEAR(v.position.x, 2.5, 1e-9) << "halfway in the middle of the blend";
      // The zoom is what blends evenly, not the half-height: midway between zoom 1 and 2 is 1.5,
      // giving 20 ÷ 1.5 ≈ 13.3 rather than the 15 halfway between 20 and 10.
      EXPECT_NEAR(v.orthographicHalfHeight, 20 / 1.5, 1e-9);
    }
  }
  EXPECT_FALSE(rig->Blending());
  Camera v = rig->View(base);
  EXPECT_NEAR(v.position.x, 4, 1e-9);
  EXPECT_NEAR(v.position.z, 6, 1e-9);
  EXPECT_NEAR(v.orthographicHalfHeight, 10, 1e-9);
}

TEST_F(CameraRigTest, ANewlyEnabledRigStartsFromTheBaseView) {
  rig->Activate(1);
  Settle();
  rig->SetEnabled(false);
  rig->SetEnabled(true);
  // A step of zero length lets the rig take up its restart without any blend time passing, so the
  // view can be compared exactly with the base.
  rig->Step(0);
  Camera v = rig->View(base);
  EXPECT_EQ(v.position.x, base.position.x);
  EXPECT_EQ(v.orthographicHalfHeight, base.orthographicHalfHeight);
  EXPECT_TRUE(rig->Blending());
}

TEST_F(CameraRigTest, FollowsAMovingTargetWithALagAndHoldsStillAtTimeScaleZero) {
  rig->Activate(1);
  Settle();
  // The new x of 5 stays below the limit of 6 at this zoom, so the base view's edge does not
  // disturb the lag being measured. The expected x is about 4.63.
  cue->transform().SetPosition({5, 0, 6});
  rig->Step(rig->damping);  // one damping time closes 63% of the way
  EXPECT_NEAR(rig->View(base).position.x, 4 + (1 - std::exp(-1.0)), 1e-9);
  double x = rig->View(base).position.x;
  for (int i = 0; i < 100; ++i) rig->Step(0);  // paused: frames go by, time does not
  EXPECT_EQ(rig->View(base).position.x, x);
}

TEST_F(CameraRigTest, AGoneTargetLeavesTheViewWhereItWas) {
  rig->Activate(1);
  Settle();
  Camera before = rig->View(base);
  // The rig was given a handle, not a pointer, and must cope with its object being gone during the
  // 1200 steps that follow.
  scene.DestroyImmediate(cue);
  Settle();
  Camera after = rig->View(base);
  EXPECT_EQ(after.position.x, before.position.x);
  EXPECT_EQ(after.position.z, before.position.z);
  EXPECT_EQ(after.orthographicHalfHeight, before.orthographicHalfHeight);
}

// Targets jump anywhere within ±60 on every frame, far outside the base view, while the set-up
// changes every 40 frames. The edges are checked after each step, so blending and lagging views
// must stay inside too, not just settled ones. The fixed seed makes a failing frame number
// repeatable.
TEST_F(CameraRigTest, TheViewNeverLeavesTheBaseViewWhateverTheTargetsDo) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(-60, 60);
  std::uniform_int_distribution<int> setUp(0, 2);
  auto outer = Shown(base);
  for (int i = 0; i < 2000; ++i) {
    if (i % 40 == 0) rig->Activate(setUp(random));
    focus->transform().SetPosition({place(random), 0, place(random)});
    cue->transform().SetPosition({place(random), 0, place(random)});
    rig->Step(1.0 / 60);
    auto shown = Shown(rig->View(base));
    ASSERT_GE(shown[0], outer[0] - 1e-9) << i;
    ASSERT_LE(shown[1], outer[1] + 1e-9) << i;
    ASSERT_GE(shown[2], outer[2] - 1e-9) << i;
    ASSERT_LE(shown[3], outer[3] + 1e-9) << i;
  }
}
