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
