// Tweens and easing curves.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"

using namespace plat;

namespace {

// Checks the easing curves directly, then runs tweens inside an engine whose time the tests push
// forward by hand. Tweens read and write a plain double through a getter and setter, or act on a
// Transform, and move only when the engine ticks, so their progress can be worked out on paper.
// The later tests cover the ways a tween ends: by finishing, by being killed, or by losing its
// owner.
TEST(EasingTest, EveryCurveRunsFromZeroToOneWithItsShapeInTheMiddle) {
  struct Case {
    Ease ease;
    double mid;  // value at t = 0.5
  };
  // The elastic curve stands above 1 at its middle, so the clamping checked below has to act on
  // the progress going in, not on the value coming out.
  for (const Case& c : std::vector<Case>{{Ease::Linear, 0.5},
                                         {Ease::InQuad, 0.25},
                                         {Ease::OutQuad, 0.75},
                                         {Ease::InOutQuad, 0.5},
                                         {Ease::InCubic, 0.125},
                                         {Ease::OutCubic, 0.875},
                                         {Ease::OutBounce, 0.765625},
                                         {Ease::OutElastic, 1.015625}}) {
    SCOPED_TRACE(int(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0), 0, 1e-12);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1), 1, 1e-12);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5), c.mid, 1e-9);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 7), 1, 1e-12) << "progress past the end clamps";
    EXPECT_NEAR(Easing::Evaluate(c.ease, -1), 0, 1e-12);
  }
}

struct TweenFixture : ::testing::Test {
  Engine engine;
  Scene* scene = engine.CreateScene("Test", false);
  TweenSystem& tweens = engine.tweens();
  GameObject* owner = scene->CreateObject("Owner");
  double value = 0;
  TweenSystem::Getter get = [this] { return value; };
  TweenSystem::Setter set = [this](double v) { value = v; };
  // At the default dt, ten frames cover a tween of one second.
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

using TweenTest = TweenFixture;

TEST_F(TweenTest, FloatFollowsItsCurveAndCompletesOnceExactly) {
  int completed = 0;
  value = 2;
  auto t = tweens.Float(owner, get, set, 12, 1.0).SetEase(Ease::Linear).OnComplete([&] {
    ++completed;
  });
  Frames(5);
  // Half of the second has passed: 2 + (12 - 2) * 0.5 = 7.
  EXPECT_NEAR(value, 7, 1e-9);
  Frames(5);
  // Ten doubles of 0.1 add up to slightly less than 1, yet the tween must be finished by now and
  // hold the target exactly, hence EXPECT_EQ.
  EXPECT_EQ(value, 12);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultCurveIsOutQuad) {
  tweens.Float(owner, get, set, 1, 1.0);
  Frames(5);
  // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear default would give 0.5.
  EXPECT_NEAR(value, 0.75, 1e-9);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
  tweens.Float(owner, get, set, 10, 1.0).SetDelay(0.5).SetEase(Ease::Linear);
  // 0.3 s is still inside the 0.5 s delay, so nothing may be written yet.
  Frames(3);
  EXPECT_EQ(value, 0);
  value = 4;  // changed during the delay: the tween starts from here
  // The total is now 1.0 s, of which 0.5 s came after the delay. A start value read at creation
  // would give 5 here instead of 7.
  Frames(7);
  EXPECT_NEAR(value, 4 + 6 * 0.5, 1e-9);
}

TEST_F(TweenTest, ScaleZeroFreezesScaledTweensNotUnscaledOnes) {
  double other = 0;
  tweens.Float(owner, get, set, 1, 1.0).SetEase(Ease::Linear);
  tweens.Float(owner, [&] { return other; }, [&](double v) { other = v; }, 1, 1.0)
      .SetEase(Ease::Linear)
      .SetUnscaled();
  Frames(2);
  Time::SetTimeScale(0);
  // Only the unscaled tween moves during these frames, from 0.2 to 0.5.
  Frames(3);
  EXPECT_NEAR(value, 0.2, 1e-9);
  EXPECT_NEAR(other, 0.5, 1e-9);
  Time::SetTimeScale(1);
  // The scaled tween resumes from 0.2 and gains 0.3; the frozen frames are not made up.
  Frames(3);
  EXPECT_NEAR(value, 0.5, 1e-9);
}

TEST_F(TweenTest, OwnerGoneStopsSilently) {
  int completed = 0, writes = 0;
  auto t = tweens.Float(owner, get, [&](double) { ++writes; }, 1, 1.0).OnComplete([&] {
    ++completed;
  });
  Frames(3);
  int before = writes;
  scene->DestroyImmediate(owner);
  EXPECT_FALSE(t.IsActive());
  // Two seconds outlast the one-second tween, so one that had survived its owner would have
  // written and completed by now.
  Frames(20);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(completed, 0);
  t.Kill(true);  // completing a tween of a gone owner does nothing
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
  int completed = 0;
  auto plain = tweens.Float(owner, get, set, 5, 1.0).OnComplete([&] { ++completed; });
  Frames(2);
  double at = value;
  // A plain Kill leaves the value where the last frame put it and does not run the callback.
  plain.Kill();
  Frames(5);
  EXPECT_EQ(value, at);
  EXPECT_EQ(completed, 0);
  auto jump = tweens.Float(owner, get, set, 9, 1.0).OnComplete([&] { ++completed; });
  // No frame runs between creation and this call, so Kill(true) itself must write the target and
  // run the callback before it returns.
  jump.Kill(true);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(completed, 1);
  jump.Kill(true);
  EXPECT_EQ(completed, 1);
  Tween().Kill(true);  // an empty handle is harmless
}

TEST_F(TweenTest, KillAllTouchesOnlyThatOwner) {
  GameObject* other = scene->CreateObject("Other");
  double v2 = 0;
  tweens.Float(owner, get, set, 1, 1.0);
  tweens.Float(owner, get, set, 1, 2.0);
  auto kept = tweens.Float(other, [&] { return v2; }, [&](double v) { v2 = v; }, 1, 1.0);
  tweens.KillAll(owner);
  // Counted without another tick: killed tweens must leave the count at once.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, TransformTweensReachTheirTargets) {
  auto* parent = scene->CreateObject("P");
  parent->transform().SetLocalPosition({1, 0, 0});
  auto* a = scene->CreateObject("A", parent);
  // Move takes a world position. The parent stands at x = 1, so the world path from 1 to 5 is a
  // local path from 0 to 4.
  tweens.Move(*a, {5, 0, 3}, 1.0).SetEase(Ease::Linear);
  tweens.Scale(*a, {2, 2, 2}, 1.0).SetEase(Ease::Linear);
  auto* b = scene->CreateObject("B");
  tweens.RotateYaw(*b, 180, 1.0).SetEase(Ease::Linear);
  auto* c = scene->CreateObject("C");
  tweens.Rotate(*c, Quat::Yaw(90), 1.0).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(a->transform().position().x, 3, 1e-9);  // world 1 -> 5
  EXPECT_NEAR(a->transform().position().z, 1.5, 1e-9);
  EXPECT_NEAR(a->transform().localScale().y, 1.5, 1e-9);
  EXPECT_NEAR(b->transform().localRotation().YawDegrees(), 90, 1e-9);
  EXPECT_NEAR(c->transform().localRotation().YawDegrees(), 45, 1e-9);
  Frames(5);
  EXPECT_NEAR(a->transform().position().x, 5, 1e-12);
  EXPECT_NEAR(a->transform().localPosition().x, 4, 1e-12);
  // Yaw 180 and -180 are the same heading, so either sign is accepted.
  EXPECT_NEAR(std::abs(b->transform().localRotation().YawDegrees()), 180, 1e-9);
  EXPECT_NEAR(c->transform().localRotation().YawDegrees(), 90, 1e-9);
}

TEST_F(TweenTest, FadeKeepsOpacityInRange) {
  value = 0.5;
  tweens.Fade(owner, get, set, 3, 0.2);
  // 0.3 s outlasts the 0.2 s fade, so this is the final value: 1, although the target was 3.
  Frames(3);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, MissingSetterGivesAnEmptyHandle) {
  auto t = tweens.Float(owner, get, nullptr, 1, 1.0);
  EXPECT_FALSE(t);
  // The chained setters must accept an empty handle, so callers can configure a tween without
  // testing it first.
  t.SetDelay(1).SetEase(Ease::InQuad).OnComplete([] {});
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
