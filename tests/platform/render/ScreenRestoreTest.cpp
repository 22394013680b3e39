// A screen that starts each frame from the same whole-screen picture: only what the last
// frame drew over it is copied again, and nothing of the last frame is left on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "RenderTestUtil.h"
#include "platform/render/RingLight.h"
#include "platform/render/Texture.h"
#include "support/PixelBytes.h"

using namespace plat;

namespace {

constexpr int kW = 160, kH = 120;

// A screen-sized picture of stripes and a gradient, every pixel different from its neighbours.
std::shared_ptr<Texture> Backdrop(Renderer& r) {
  std::vector<uint8_t> px(size_t(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &px[(size_t(y) * kW + x) * 4];
      p[0] = uint8_t(x * 3 + y);
      p[1] = uint8_t((x / 7) % 2 ? 200 : 40);
      p[2] = uint8_t(y * 2);
      p[3] = 255;
    }
  return Texture::FromPixels(r, kW, kH, px, false, /*opaque=*/true);
}

TEST(ScreenRestore, NothingOfTheLastFrameStaysWhereTheNextStartsFromTheSamePicture) {
  auto r = render_test::Headless(kW, kH);
  auto fresh = render_test::Headless(kW, kH);
  ASSERT_TRUE(r && fresh);
  auto base = Backdrop(*r), freshBase = Backdrop(*fresh);
  auto sprite = Texture::FromPixels(*r, 40, 30, std::vector<uint8_t>(40 * 30 * 4, 180));
  RingLight ring;
  const Rect whole{0, 0, kW, kH};
  struct Case {
    const char* name;
    std::function<void()> draw;  // drawn over the picture in the first frame
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}},
      {"a filled rectangle", [&] { r->FillRect({10.5, 20.25, 30, 17.7}, Color::Bytes(250, 0, 0)); }},
      {"a translucent fill", [&] { r->FillRect({0, 0, kW, kH}, {0, 0, 0, 0.4f}); }},
      {"triangles", [&] { r->FillCircle({120, 30}, 22.3, Color::Bytes(0, 250, 0)); }},
      {"a line past the edge", [&] { r->DrawLine({-20, 110}, {200, 5}, 3, {1, 1, 1, 0.5f}); }},
      {"a sprite", [&] { r->DrawSprite(*sprite, {33, 44, 40, 30}); }},
      {"a turned sprite", [&] { r->DrawSprite(*sprite, {90, 60, 40, 30}, 37); }},
      {"a copy", [&] { r->DrawCopy(*sprite, {5, 70, 60, 25}, true); }},
      {"a ring of light", [&] {
         ring.DrawRings(*r, {80, 60}, {{18, 26, 1}}, {1, 0.8f, 0.3f, 1});
         ring.DrawDisc(*r, {20, 20}, 15, {0.5f, 0.5f, 1, 1}, 0.8f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int frame = 0; frame < 3; ++frame) {
      r->Clear(Color::Black());
      r->DrawCopy(*base, whole, true);
      if (frame == 1) c.draw();  // the third frame shows only the picture again
    }
    fresh->Clear(Color::Black());
    fresh->DrawCopy(*freshBase, whole, true);
    EXPECT_EQ(testing_support::PixelBytes(*r), testing_support::PixelBytes(*fresh));
  }
}

}  // namespace
