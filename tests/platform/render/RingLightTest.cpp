// Rings and discs of additive light painted into a kept texture: the same pixels as the
// triangles of the same shapes with additive blending, and nothing outside the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "RenderTestUtil.h"
#include "platform/render/RingLight.h"
#include "platform/render/Texture.h"
#include "support/PixelBytes.h"

using namespace plat;

namespace {

// The frame's pixels after drawing `draw` additively over a striped backdrop.
std::vector<uint8_t> Frame(Renderer& r, const std::function<void()>& draw) {
  r.Clear(Color::Bytes(20, 70, 40));
  for (int x = 0; x < r.width(); x += 24) r.FillRect({double(x), 0, 9, double(r.height())}, Color::Bytes(150, 60, 20));
  r.SetBlendMode(BlendMode::Additive);
  draw();
  r.SetBlendMode(BlendMode::Alpha);
  return testing_support::PixelBytes(r);
}

// Light added over `base`, summed over the frame per channel, and the lit pixels' bounds.
struct Light {
  double sum[3] = {0, 0, 0};
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Light Added(const std::vector<uint8_t>& base, const std::vector<uint8_t>& f, int width) {
  Light l;
  for (size_t i = 0; i + 3 < std::min(base.size(), f.size()); i += 4) {
    int lit = 0;
    for (int c = 0; c < 3; ++c) {
      int d = int(f[i + c]) - int(base[i + c]);
      l.sum[c] += d;
      lit |= d;
    }
    if (!lit) continue;
    int x = int(i / 4) % width, y = int(i / 4) / width;
    l.x0 = std::min(l.x0, x);
    l.x1 = std::max(l.x1, x);
    l.y0 = std::min(l.y0, y);
    l.y1 = std::max(l.y1, y);
  }
  return l;
}
// One pixel's colour bytes.
std::array<int, 3> At(const std::vector<uint8_t>& f, int width, int x, int y) {
  const uint8_t* p = &f[(size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

}  // namespace

// Each shape as the effects draw it, also cut by the target's edge: the light matches the
// triangles' in where it falls and how much it adds. (SDL's software triangles have their
// corners moved to whole pixels, so their rims lie up to a pixel from the true circle's; the
// painted shape follows the circle, so rim pixels may differ and only the totals are compared.)
TEST(RingLight, LightsWhereTheTrianglesLightAndAsMuch) {
  const int W = 320, H = 240;
  auto r = render_test::Headless(W, H);
  ASSERT_TRUE(r);
  const Color gold{1, 0.8f, 0.3f, 1};
  struct Case {
    const char* name;
    Vec2 centre;
    double radius, width;  // width 0: a soft disc
    float opacity;
  };
  const Case cases[] = {
      {"glowing ring", {160.3, 118.6}, 70, 6, 0.9f},
      {"thin faint ring", {150, 120}, 40.5, 1.5, 0.2f},
      {"ring cut by the corner", {12, 10}, 55, 8, 1.0f},
      {"disc", {161.5, 121.2}, 60, 0, 0.8f},
      {"disc past the edge", {300, 230}, 45, 0, 0.6f},
  };
  const std::vector<uint8_t> none = Frame(*r, [] {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingLight light;
    std::vector<uint8_t> triangles, painted;
    if (c.width > 0) {
      const std::pair<double, float> strokes[3] = {
          {c.width * 3.5, c.opacity * 0.25f}, {c.width * 1.8, c.opacity * 0.45f}, {c.width, c.opacity}};
      triangles = Frame(*r, [&] {
        for (auto [w, op] : strokes) r->DrawCircle(c.centre, c.radius, w, {gold.r, gold.g, gold.b, op});
      });
      std::vector<RingLight::Band> bands;
      for (auto [w, op] : strokes) bands.push_back({c.radius - w / 2, c.radius + w / 2, op});
      painted = Frame(*r, [&] { light.DrawRings(*r, c.centre, bands, gold); });
    } else {
      triangles = Frame(*r, [&] {
        r->FillRadial(c.centre, c.radius, {gold.r, gold.g, gold.b, c.opacity}, {gold.r, gold.g, gold.b, 0});
      });
      painted = Frame(*r, [&] { light.DrawDisc(*r, c.centre, c.radius, gold, c.opacity); });
    }
    const Light want = Added(none, triangles, W), got = Added(none, painted, W);
    for (int ch = 0; ch < 3; ++ch) {
      SCOPED_TRACE(ch);
      ASSERT_GT(want.sum[ch], 1000);
      EXPECT_NEAR(got.sum[ch], want.sum[ch], 0.04 * want.sum[ch]);
    }
    EXPECT_NEAR(got.x0, want.x0, 1.5);
    EXPECT_NEAR(got.x1, want.x1, 1.5);
    EXPECT_NEAR(got.y0, want.y0, 1.5);
    EXPECT_NEAR(got.y1, want.y1, 1.5);
    if (c.width > 0) {
      // The middle of the bright stroke, right of the centre (all three bands), to the level.
      int x = int(c.centre.x + c.radius), y = int(c.centre.y);
      if (x < W) {
        EXPECT_EQ(At(painted, W, x, y), At(triangles, W, x, y));
      }
    }
  }
}
// Nothing to light draws nothing; a shape wholly off the target neither draws nor fails, and
// the next shape draws as usual.
TEST(RingLight, EmptyOrOffTargetShapesDrawNothing) {
  auto r = render_test::Headless(120, 90);
  ASSERT_TRUE(r);
  RingLight light;
  const std::vector<uint8_t> none = Frame(*r, [] {});
  const std::function<void()> nothing[] = {
      [&] { light.DrawRings(*r, {60, 45}, {}, Color::White()); },
      [&] { light.DrawRings(*r, {60, 45}, {{10, 5, 1}}, Color::White()); },  // inside out
      [&] { light.DrawRings(*r, {60, 45}, {{0, 20, 0}}, Color::White()); },  // no opacity
      [&] { light.DrawDisc(*r, {60, 45}, 0, Color::White(), 1); },
      [&] { light.DrawDisc(*r, {60, 45}, -5, Color::White(), 1); },
      [&] { light.DrawDisc(*r, {-500, 45}, 100, Color::White(), 1); },
      [&] { light.DrawRings(*r, {60, 4000}, {{10, 30, 1}}, Color::White()); },
      [&] { light.DrawDisc(*r, {std::nan(""), 45}, 10, Color::White(), 1); },
  };
  for (size_t i = 0; i < std::size(nothing); ++i)
    EXPECT_EQ(Added(none, Frame(*r, nothing[i]), 120).x1, -1) << i;
  const Light disc = Added(none, Frame(*r, [&] { light.DrawDisc(*r, {60, 45}, 30, Color::White(), 1); }), 120);
  EXPECT_EQ(disc.x0, 30);
  EXPECT_EQ(disc.x1, 89);
}

// Only the parts of the square a shape reaches are painted: every pixel whose centre lies in
// a band (or well inside a disc) must be lit, wherever it falls among those parts, and every
// pixel outside the shape left alone. Large shapes off the pixel grid and cut by the edges.
TEST(RingLight, EveryPixelOfTheShapeIsLitAndNoneBeyond) {
  const int W = 400, H = 300;
  auto r = render_test::Headless(W, H);
  ASSERT_TRUE(r);
  struct Case {
    const char* name;
    Vec2 centre;
    double radius, width;  // width 0: a soft disc
  };
  const Case cases[] = {
      {"wide ring", {200.4, 150.7}, 130, 3},
      {"ring crossing the edges", {380.2, 20.9}, 90, 5},
      {"ring larger than the target", {200, 150}, 260, 8},
      {"thin ring", {100.5, 100.5}, 60.25, 0.8},
      {"disc", {190.7, 140.2}, 110, 0},
      {"disc cut by the edge", {5, 295}, 70, 0},
  };
  const std::vector<uint8_t> none = Frame(*r, [] {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingLight light;
    const double inner = c.radius - c.width / 2, outer = c.radius + c.width / 2;
    const std::vector<uint8_t> painted = Frame(*r, [&] {
      if (c.width > 0)
        light.DrawRings(*r, c.centre, {{inner, outer, 1.f}}, Color::White());
      else
        light.DrawDisc(*r, c.centre, c.radius, Color::White(), 1.f);
    });
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double d = std::hypot(x + 0.5 - c.centre.x, y + 0.5 - c.centre.y);
        const bool lit = At(painted, W, x, y) != At(none, W, x, y);
        const bool in = c.width > 0 ? d >= inner && d <= outer : d < c.radius * 0.95;
        const bool out = c.width > 0 ? d < inner || d > outer : d >= c.radius;
        wrong += (in && !lit) || (out && lit);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// On the software renderer's screen the light is added straight into its pixels; into a
// texture it goes through SDL's additive copy. Both give the same bytes, also with a clip, with
// overlapping bands adding past 255 and over a backdrop already near white.
TEST(RingLight, OnTheScreenAsInATexture) {
  const int W = 260, H = 200;
  auto r = render_test::Headless(W, H);
  ASSERT_TRUE(r);
  auto target = Texture::CreateTarget(*r, W, H, /*likeOutput=*/true);
  ASSERT_TRUE(target);
  struct Case {
    const char* name;
    std::function<void(RingLight&)> draw;
    bool clip;
  };
  const Case cases[] = {
      {"ring of three bands", [&](RingLight& l) {
         l.DrawRings(*r, {130.3, 99.6}, {{50, 70, 0.3f}, {55, 65, 0.5f}, {58, 62, 1}}, {1, 0.8f, 0.3f, 1});
       }, false},
      {"bands adding past white", [&](RingLight& l) {
         l.DrawRings(*r, {40, 30}, {{0, 50, 1}, {10, 40, 1}, {20, 30, 1}}, Color::White());
       }, false},
      {"disc cut by the edge and a clip", [&](RingLight& l) {
         l.DrawDisc(*r, {250.5, 20.2}, 90, {0.9f, 1, 0.7f, 1}, 0.85f);
       }, true},
      {"ring cut by a clip", [&](RingLight& l) {
         l.DrawRings(*r, {120, 110}, {{30, 80, 0.6f}}, {0.2f, 0.6f, 1, 1});
       }, true},
  };
  const Rect clip{70, 40, 111, 93};
  auto backdrop = [&] {
    r->Clear(Color::Bytes(20, 70, 40));
    for (int x = 0; x < W; x += 24) r->FillRect({double(x), 0, 9, double(H)}, Color::Bytes(250, 240, 230));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RingLight onScreen, inTexture;
    backdrop();
    r->SetBlendMode(BlendMode::Additive);
    if (c.clip) r->SetClipRect(&clip);
    c.draw(onScreen);
    r->SetClipRect(nullptr);
    r->SetBlendMode(BlendMode::Alpha);
    const std::vector<uint8_t> screen = testing_support::PixelBytes(*r);
    ASSERT_TRUE(r->SetTarget(target.get()));
    backdrop();
    r->SetBlendMode(BlendMode::Additive);
    if (c.clip) r->SetClipRect(&clip);
    c.draw(inTexture);
    r->SetClipRect(nullptr);
    r->SetBlendMode(BlendMode::Alpha);
    const std::vector<uint8_t> texture = testing_support::PixelBytes(*r);
    r->SetTarget(nullptr);
    ASSERT_EQ(screen.size(), texture.size());
    EXPECT_EQ(Added(texture, screen, W).x1, -1);  // no pixel differs
    EXPECT_GT(Added(Frame(*r, [] {}), screen, W).x1, -1);  // and the light shows
  }
}

// A content area beside bars and a clip inside it: light added straight into the screen's
// pixels lands at the area's place, and only inside the clip.
TEST(RingLight, KeepsToTheContentAreaAndTheClip) {
  auto r = render_test::Headless(240, 170);
  ASSERT_TRUE(r);
  r->SetContentArea({20, 10, 200, 150});
  const std::vector<uint8_t> none = Frame(*r, [] {});
  const Rect clip{30, 20, 100, 80};
  RingLight light;
  const std::vector<uint8_t> lit = Frame(*r, [&] {
    r->SetClipRect(&clip);
    light.DrawDisc(*r, {100, 70}, 400, Color::White(), 1);
    r->SetClipRect(nullptr);
  });
  int outside = 0, dark = 0;
  ASSERT_EQ(lit.size(), size_t(200 * 150 * 4));  // the frame is read in the area's pixels
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool in = x >= 30 && x < 130 && y >= 20 && y < 100;
      const bool changed = At(lit, 200, x, y) != At(none, 200, x, y);
      outside += changed && !in;
      dark += in && !changed;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(dark, 0);
}
