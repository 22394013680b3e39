/*
 * Draws a scene holding one line into a small headless renderer and reads pixels back to judge the
 * result. The fixture's camera fixes the scale, so each test can work out by hand which pixel a
 * world point lands on. The tests cover the colour fade, the dashed texture and input that must
 * draw nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GeneratedArt.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SceneRenderer.h"

using namespace plat;
using render_test::At;

namespace {

class LineRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, which would otherwise use a null
    // renderer.
    ASSERT_TRUE(r);
    cam.viewport = {100, 100};
    cam.orthographicHalfHeight = 5;  // 10 px per unit, world origin at (50, 50)
    line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
  }
  std::unique_ptr<Renderer> r = render_test::Headless(100, 100);
  Camera cam;
  Scene scene{"Lines"};
  LineRenderer* line = nullptr;
};

}  // namespace

TEST_F(LineRendererTest, ColourFadesFromStartToEndAlongTheLength) {
  // A bent line: 3 units right, then 3 up; the corner is halfway along.
  line->positions = {{-3, 0, 0}, {0, 0, 0}, {0, 0, 3}};
  line->width = 0.6;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  EXPECT_DOUBLE_EQ(line->Length(), 6);
  r->Clear(Color::Black());
  SceneRenderer::Draw(scene, *r, cam);
  // The line runs from pixel (20, 50) to (50, 50) and then up to (50, 20), so the samples sit 2
  // pixels inside each end and just before the corner.
  auto start = At(*r, 22, 50), corner = At(*r, 48, 50), end = At(*r, 50, 22);
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 60);
  EXPECT_NEAR(corner.r, corner.b, 40);
  EXPECT_GT(end.b, 200);
  EXPECT_EQ(At(*r, 50, 80).r + At(*r, 50, 80).b, 0) << "drawn off the line";
}

TEST_F(LineRendererTest, TiledTextureLeavesTheGapsOfTheDashes) {
  line->SetLine({-4, 0, 0}, {4, 0, 0});
  line->width = 0.8;
  line->texture = GeneratedArt::Dash(*r);
  line->tileLength = 2;  // 20 px per dash repeat: ink on its left part, a gap on the right
  r->Clear(Color::Black());
  SceneRenderer::Draw(scene, *r, cam);
  int inked = 0, dark = 0;
  // The 8-unit line covers these 80 pixels, which is four repeats of the dash.
  for (int x = 10; x < 90; ++x) (At(*r, x, 50).r > 128 ? inked : dark)++;
  EXPECT_GT(inked, 20);
  EXPECT_GT(dark, 20);
}

TEST_F(LineRendererTest, TooFewPointsOrNoLengthDrawNothing) {
  // The last pair differs only in height, so from above it has no length. The point they share
  // lands on pixel (60, 40), the one checked.
  for (auto pts : {std::vector<Vec3>{}, std::vector<Vec3>{{1, 0, 1}},
                   std::vector<Vec3>{{1, 0, 1}, {1, 3, 1}}}) {
    line->positions = pts;
    r->Clear(Color::Black());
    SceneRenderer::Draw(scene, *r, cam);
    EXPECT_EQ(At(*r, 60, 40).r, 0);
  }
}
