#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SceneRenderer.h"
#include "presentation/BallRenderer.h"

using namespace plat;

TEST(BallRendererTest, DrawsTheBallWhereItsObjectIsAndFollowsTheRenderer) {
  Camera cam;
  cam.viewport = {100, 100};
  cam.orthographicHalfHeight = 5;  // 10 px per unit: a ball of radius 0.5 is 5 px
  Scene scene("Balls");
  GameObject* ball = scene.CreateObject("Ball");
  ball->transform().SetPosition({2, 0, 1});  // screen (70, 40)
  ball->AddComponent<BallRenderer>(BallLook{BallPattern::Solid, Color::Bytes(200, 30, 30), 0});
  // The painter is shared: drawing with a second renderer after the first is gone still works.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto r = render_test::Headless(100, 100);
    ASSERT_TRUE(r);
    r->Clear(Color::Black());
    SceneRenderer::Draw(scene, *r, cam);
    EXPECT_GT(render_test::At(*r, 68, 40).r, 100);
    EXPECT_EQ(render_test::At(*r, 30, 60).r, 0);
  }
}

TEST(BallRendererTest, ABallDroppingIntoAPocketShrinksDarkensAndDisappears) {
  // Depth below the cloth: on it, just under, half way, at the drop point, gone.
  double last = 2;
  float lastLight = 2;
  for (double depth : {0.0, 0.1, 0.8, 1.1, BallRenderer::kSinkDepth, 5.0}) {
    SCOPED_TRACE(depth);
    BallRenderer::Sink s = BallRenderer::SinkAt(depth);
    EXPECT_LE(s.scale, last);
    EXPECT_LE(s.brightness, lastLight);
    EXPECT_EQ(s.brightness == 0, depth >= BallRenderer::kSinkDepth);
    last = s.scale, lastLight = s.brightness;
  }
  EXPECT_EQ(BallRenderer::SinkAt(0).scale, 1);
  EXPECT_EQ(BallRenderer::SinkAt(-0.3).brightness, 1) << "a ball in the air is not sunk";
  EXPECT_EQ(BallRenderer::SinkAt(0.5).shadow, 0) << "a sunk ball casts no shadow on the cloth";

  // Drawn: the same ball on the cloth, half way down the hole and below it.
  Camera cam;
  cam.viewport = {100, 100};
  cam.orthographicHalfHeight = 2.5;  // 20 px per unit: radius 10 px
  Scene scene("Balls");
  GameObject* ball = scene.CreateObject("Ball");
  ball->AddComponent<BallRenderer>(BallLook{BallPattern::Solid, Color::Bytes(220, 40, 40), 0});
  auto picture = [&](double y) {
    ball->transform().SetPosition({0, y, 0});
    auto r = render_test::Headless(100, 100);
    r->Clear(Color::Black());
    SceneRenderer::Draw(scene, *r, cam);
    int wide = 0;  // lit pixels along the middle row
    for (int x = 0; x < 100; ++x) wide += render_test::At(*r, x, 50).r > 20;
    return std::pair{wide, int(render_test::At(*r, 53, 53).r)};
  };
  auto [onWidth, onRed] = picture(0);
  auto [downWidth, downRed] = picture(-1.0);
  auto [goneWidth, goneRed] = picture(-3.0);
  EXPECT_GE(onWidth, 19);
  EXPECT_LT(downWidth, onWidth - 3);
  EXPECT_LT(downRed, onRed * 0.6);
  EXPECT_EQ(goneWidth, 0);
}
