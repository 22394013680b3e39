/*
 * Draws the power bar's pictures with a headless renderer, reads the pixels back and checks
 * colours at chosen points. Each test makes its own renderer, asks PowBarArt for a sprite and
 * hands both to Read, then samples the returned Pixels by position. Colours are compared with one
 * another or with the label colours, not with exact values, so small changes of shade still pass.
 */
#include "aiming/PowBarArt.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "aiming/AimingUI.h"
#include "aiming/GP_PowCtl.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace {

// A sprite drawn unscaled over black and read back.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  plat::Color At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    return plat::Color::Bytes(p[0], p[1], p[2]);
  }
};

Pixels Read(plat::Renderer& r, const plat::Sprite& s) {
  Pixels out{s.texture->width(), s.texture->height(), {}};
  r.Clear(plat::Color::Black());
  r.DrawSprite(*s.texture, {0, 0, double(out.w), double(out.h)});
  SDL_Surface* surface = r.ReadPixels();
  out.rgba.resize(size_t(out.w) * out.h * 4);
  // Row by row, since a surface's pitch may be wider than four bytes per pixel.
  for (int y = 0; y < out.h; ++y)
    std::memcpy(&out.rgba[size_t(y) * out.w * 4],
                static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, size_t(out.w) * 4);
  SDL_FreeSurface(surface);
  return out;
}

}  // namespace

TEST(PowBarArt, TheRestHasAGrooveBetweenWoodenRailsAndAMarkAtEachQuarter) {
  const int w = int(AimingUI::kBarWidth), h = int(AimingUI::kBarHeight);
  auto r = plat::Renderer::Create({.width = w, .height = h, .headless = true});
  ASSERT_TRUE(r);
  auto rest = PowBarArt::Rest(*r);
  ASSERT_TRUE(rest && rest->texture);
  ASSERT_EQ(rest->texture->width(), w);
  Pixels p = Read(*r, *rest);
  const int rail = int(PowBarArt::kInset + 5) / 2;  // middle of the left rail
  auto groove = p.At(w / 2, h / 2);
  EXPECT_GT(groove.g, groove.r) << "felt green in the groove";
  // Taken 37 rows below the middle because the mark for q = 2 sits at kInset + span / 2 = h / 2.
  auto wood = p.At(rail, h / 2 + 37);
  EXPECT_GT(wood.r, wood.b + 0.1f) << "walnut on the rail";
  // Where the power reaches a quarter, the rail carries a brass mark.
  const double span = h - 2 * PowBarArt::kInset;
  for (int q = 1; q <= 3; ++q) {
    SCOPED_TRACE(q);
    auto mark = p.At(rail, int(PowBarArt::kInset + span * q / 4));
    EXPECT_GT(mark.r + mark.g, wood.r + wood.g + 0.4f);
  }
  EXPECT_EQ(PowBarArt::Rest(*r)->texture, rest->texture) << "made once per renderer";
}

TEST(PowBarArt, TheHeatRunsThroughTheLabelColoursFromTopToBottom) {
  auto r = plat::Renderer::Create({.width = 150, .height = 900, .headless = true});
  ASSERT_TRUE(r);
  auto heat = PowBarArt::Heat(*r);
  ASSERT_TRUE(heat && heat->texture);
  Pixels p = Read(*r, *heat);
  // Each quarter's middle, in the groove's centre, leans to that quarter's label colour.
  struct Row {
    double at;
    const char* name;
  } rows[] = {{0.125, "white"}, {0.375, "green"}, {0.625, "yellow"}, {0.875, "red"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    plat::Color c = p.At(p.w / 2, int(p.h * row.at));
    // A picture channel counts as strong above half of the picture's own brightest one, so shading
    // does not matter: in (0.6, 0.2, 0.1) only red passes 0.3.
    plat::Color want = GP_PowCtl::PowColor(row.at);
    // The strongest channels of the label colour are the strongest of the picture too.
    EXPECT_EQ(c.r > 0.5f * std::max({c.r, c.g, c.b}), want.r > 0.5f);
    EXPECT_EQ(c.g > 0.5f * std::max({c.r, c.g, c.b}), want.g > 0.5f);
    EXPECT_EQ(c.b > 0.5f * std::max({c.r, c.g, c.b}), want.b > 0.5f);
  }
}
