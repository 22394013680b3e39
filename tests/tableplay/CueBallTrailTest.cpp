// The cue ball's streak: it follows the ball, keeps a bounded length, and starts afresh.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "tableplay/CueBallTrail.h"

namespace {

// Moves a ball by hand and reads the streak it leaves. The trail object is the ball's child, and
// each MoveTo sets the ball's position before calling LateUpdate directly, since no engine ticks
// here. The tests then inspect the LineRenderer's points, the last of which is the head at the
// ball.
struct TrailFixture {
  plat::Scene scene{"trail"};
  plat::GameObject* ball = scene.CreateObject("Ball");
  plat::GameObject* trailObj = scene.CreateObject("Trail", ball);
  plat::LineRenderer* line = trailObj->AddComponent<plat::LineRenderer>();
  CueBallTrail* trail = trailObj->AddComponent<CueBallTrail>();

  void MoveTo(double x) {
    ball->transform().SetPosition({x, 0, 0});
    trail->LateUpdate();
  }
};

TEST(CueBallTrailTest, FollowsTheBallWithinItsLength) {
  TrailFixture f;
  for (int i = 0; i <= 40; ++i) f.MoveTo(i * 0.5);
  ASSERT_GE(f.line->positions.size(), 2u);
  EXPECT_EQ(f.line->positions.back(), (plat::Vec3{20, 0, 0}));
  // Points come 0.5 apart, so the length may miss maxLength by one step either way.
  EXPECT_LE(f.line->Length(), f.trail->maxLength + 0.5);
  EXPECT_GE(f.line->Length(), f.trail->maxLength - 0.5);
}

TEST(CueBallTrailTest, ShowingItAgainStartsAFreshStreak) {
  TrailFixture f;
  for (int i = 0; i <= 10; ++i) f.MoveTo(i * 0.5);
  f.trailObj->SetActive(false);
  f.trailObj->SetActive(true);
  f.MoveTo(-3);
  EXPECT_EQ(f.line->positions.size(), 1u);
}

TEST(CueBallTrailTest, SmallMovesMoveTheHeadWithoutAddingPoints) {
  TrailFixture f;
  f.MoveTo(0);
  f.MoveTo(0.01);
  f.MoveTo(0.02);
  ASSERT_EQ(f.line->positions.size(), 1u);
  EXPECT_EQ(f.line->positions.back().x, 0.02);
}

}  // namespace
