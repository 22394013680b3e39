// A picture kept in a texture: painted once per key, copied the same as painted directly.
#include <gtest/gtest.h>

#include "platform/render/CachedLayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTestUtil.h"

using namespace plat;
using render_test::At;
using render_test::Pixel;

namespace {

// The half-transparent circle blends with the backdrop beneath it, so a copy that treated alpha
// differently from direct painting would show at its centre. The rectangle spans x 10..30 and y
// 8..20, and the scaling cases further down depend on those numbers.
void Picture(Renderer& r, Color backdrop) {
  r.Clear(backdrop);
  r.FillRect({10, 8, 20, 12}, Color::Bytes(200, 40, 30));
  r.FillCircle({40, 30}, 6, Color{0.1f, 0.9f, 0.2f, 0.5f});
}

TEST(CachedLayerTest, PaintsOncePerKeyAndCopiesWhatPaintingDirectlyGives) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  Picture(*r, Color::Bytes(8, 14, 24));
  // One pixel each from the red block, the blended circle and the bare backdrop, read before the
  // layer exists, as reference values.
  const Pixel direct[3] = {At(*r, 15, 10), At(*r, 40, 30), At(*r, 2, 2)};

  CachedLayer layer;
  int painted = 0;
  auto paint = [&] {
    ++painted;
    Picture(*r, Color::Bytes(8, 14, 24));
  };
  // Each frame starts from magenta, a colour the picture lacks, so a pixel the copy left uncovered
  // cannot pass.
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
  // The key is still "b", so it is the invalidation that causes this third paint.
  layer.Draw(*r, "b", true, paint);
  EXPECT_EQ(painted, 3);
  EXPECT_EQ(layer.paints(), 3);
}

TEST(CachedLayerTest, ATranslucentLayerBlendsOverWhatIsBelow) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  CachedLayer layer;
  r->Clear(Color::Bytes(0, 0, 200));
  // The callback clears nothing and fills just a 10 × 10 corner, so with the third argument false
  // the rest of the layer has to stay transparent.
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
    // One level of slack per channel lets the two drawing paths round differently.
    EXPECT_NEAR(large.r, small.r, 1);
    EXPECT_NEAR(large.g, small.g, 1);
    EXPECT_NEAR(large.b, small.b, 1);
  }
  // Only the rectangle is dimmed.
  r->Clear(Color::Bytes(200, 120, 40));
  r->FillRect({100, 100, 400, 200}, Color{0, 0, 0, 0.5f});
  EXPECT_EQ(At(*r, 50, 50), (Pixel{200, 120, 40, 255}));
  // Half black over 200 gives about 100, while (50, 50) lies outside the rectangle, which starts
  // at 100, 100.
  EXPECT_LT(At(*r, 300, 200).r, 110);
}

}  // namespace

// The part is scaled to cover the 64 × 48 output: out x = (picture x − part x) × 64 ÷ part width.
// With x 8 and width 32 the block's 10..30 becomes 4..44; with x 8.5 its left edge falls on 3;
// with x −16 and width 64 it becomes 26..46, and columns below 16 keep the magenta.
TEST(CachedLayerTest, APartOfThePictureFillsTheOutputAtItsScale) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  const Pixel red{200, 40, 30, 255}, backdrop{8, 14, 24, 255}, before{255, 0, 255, 255};
  CachedLayer layer;
  struct Case {
    const char* what;
    Rect part;
    int x, y;
    Pixel want;
  };
  // The picture's red block covers x 10..30, y 8..20 of the 64 × 48 picture.
  const Case cases[] = {
      {"twice as close: the block's corner moves to 4, 4", {8, 6, 32, 24}, 5, 5, red},
      {"twice as close: just outside the corner", {8, 6, 32, 24}, 3, 3, backdrop},
      {"twice as close: the block's far corner", {8, 6, 32, 24}, 43, 27, red},
      {"twice as close: past the far corner", {8, 6, 32, 24}, 45, 29, backdrop},
      {"a part starting between pixels lands between them", {8.5, 6, 32, 24}, 3, 5, red},
      {"a part starting between pixels, one pixel before", {8.5, 6, 32, 24}, 2, 5, backdrop},
      {"a part beyond the picture leaves the output there alone", {-16, 0, 64, 48}, 5, 5, before},
      {"a part beyond the picture is not stretched", {-16, 0, 64, 48}, 20, 10, backdrop},
      {"a part beyond the picture: the block where it belongs", {-16, 0, 64, 48}, 30, 10, red},
  };
  for (const Case& c : cases) {
    r->Clear(Color::Bytes(255, 0, 255));
    layer.Draw(*r, "k", true, [&] { Picture(*r, Color::Bytes(8, 14, 24)); }, &c.part);
    EXPECT_EQ(At(*r, c.x, c.y), c.want) << c.what;
  }
  EXPECT_EQ(layer.paints(), 1) << "the parts are cut from one painting";
}
