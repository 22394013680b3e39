// A picture kept in a texture: painted once per key, copied the same as painted directly.
#include <gtest/gtest.h>

#include "platform/render/CachedLayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTestUtil.h"

using namespace plat;
using render_test::At;
using render_test::Pixel;

namespace {

void Picture(Renderer& r, Color backdrop) {
  r.Clear(backdrop);
  r.FillRect({10, 8, 20, 12}, Color::Bytes(200, 40, 30));
  r.FillCircle({40, 30}, 6, Color{0.1f, 0.9f, 0.2f, 0.5f});
}

TEST(CachedLayerTest, PaintsOncePerKeyAndCopiesWhatPaintingDirectlyGives) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  Picture(*r, Color::Bytes(8, 14, 24));
  const Pixel direct[3] = {At(*r, 15, 10), At(*r, 40, 30), At(*r, 2, 2)};

  CachedLayer layer;
  int painted = 0;
  auto paint = [&] {
    ++painted;
    Picture(*r, Color::Bytes(8, 14, 24));
  };
  for (int frame = 0; frame < 3; ++frame) {
    r->Clear(Color::Bytes(255, 0, 255));  // whatever was on the screen before
    layer.Draw(*r, "a", true, paint);
    EXPECT_EQ(At(*r, 15, 10), direct[0]);
    EXPECT_EQ(At(*r, 40, 30), direct[1]);
    EXPECT_EQ(At(*r, 2, 2), direct[2]);
  }
  EXPECT_EQ(painted, 1);
  layer.Draw(*r, "b", true, paint);
  EXPECT_EQ(painted, 2) << "a new key paints again";
  layer.Invalidate();
  layer.Draw(*r, "b", true, paint);
  EXPECT_EQ(painted, 3);
  EXPECT_EQ(layer.paints(), 3);
}

TEST(CachedLayerTest, ATranslucentLayerBlendsOverWhatIsBelow) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  CachedLayer layer;
  r->Clear(Color::Bytes(0, 0, 200));
  layer.Draw(*r, "k", false, [&] { r->FillRect({0, 0, 10, 10}, Color::Bytes(255, 0, 0)); });
  EXPECT_EQ(At(*r, 5, 5), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(At(*r, 30, 30), (Pixel{0, 0, 200, 255})) << "the empty part must let the screen show";
}

TEST(RendererDimTest, LargeTranslucentFillsBlendLikeSmallOnes) {
  auto r = render_test::Headless(600, 400);
  ASSERT_TRUE(r);
  for (Color dim : {Color{0, 0, 0, 0.5f}, Color::Bytes(20, 30, 60, 180)}) {
    r->Clear(Color::Bytes(200, 120, 40));
    r->FillRect({0, 0, 600, 400}, dim);  // large: drawn from a kept texture
    Pixel large = At(*r, 300, 200);
    r->Clear(Color::Bytes(200, 120, 40));
    r->FillRect({290, 190, 20, 20}, dim);  // small: SDL's own fill
    Pixel small = At(*r, 300, 200);
    EXPECT_NEAR(large.r, small.r, 1);
    EXPECT_NEAR(large.g, small.g, 1);
    EXPECT_NEAR(large.b, small.b, 1);
  }
  // Only the rectangle is dimmed.
  r->Clear(Color::Bytes(200, 120, 40));
  r->FillRect({100, 100, 400, 200}, Color{0, 0, 0, 0.5f});
  EXPECT_EQ(At(*r, 50, 50), (Pixel{200, 120, 40, 255}));
  EXPECT_LT(At(*r, 300, 200).r, 110);
}

}  // namespace
