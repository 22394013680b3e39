// The title's backdrop: a lit table corner painted by code, opaque, the same every time.
#include "screens/TitleScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr int kW = 180, kH = 320;

double Brightness(const std::vector<uint8_t>& p, int x, int y) {
  const uint8_t* c = &p[(size_t(y) * kW + x) * 4];
  return (c[0] + c[1] + c[2]) / 3.0;
}

// Mean brightness of the rows y0..y1.
double Band(const std::vector<uint8_t>& p, int y0, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < kW; ++x) sum += Brightness(p, x, y);
  return sum / ((y1 - y0) * kW);
}

}  // namespace

TEST(TitleScene, AnOpaqueTableCornerLitFromBelowTheButtons) {
  auto p = TitleScene::Paint(kW, kH);
  ASSERT_EQ(p.size(), size_t(kW) * kH * 4);
  for (size_t i = 3; i < p.size(); i += 4) ASSERT_EQ(p[i], 255) << "pixel " << i / 4;
  EXPECT_EQ(p, TitleScene::Paint(kW, kH)) << "the same picture every time";
  // The lamp hangs over the rack at the bottom; the top, behind the logo, stays calm.
  EXPECT_LT(Band(p, 0, kH / 5), 0.6 * Band(p, kH * 4 / 5, kH));
  // The bottom fifth holds the balls: the white cue ball and coloured ones beside the felt.
  int white = 0, red = 0;
  for (int y = kH * 4 / 5; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* c = &p[(size_t(y) * kW + x) * 4];
      white += c[0] > 200 && c[1] > 200 && c[2] > 200;
      red += c[0] > 120 && c[1] < 70 && c[2] < 70;
    }
  EXPECT_GT(white, 6);
  EXPECT_GT(red, 3);
  // Nothing is painted for an empty size.
  EXPECT_TRUE(TitleScene::Paint(0, 10).empty());
  EXPECT_TRUE(TitleScene::Paint(10, -1).empty());
}

TEST(TitleScene, FillsItsElementWithThePictureOfThatSize) {
  auto r = plat::Renderer::Create({.width = kW, .height = kH, .headless = true});
  ASSERT_TRUE(r);
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("Title", false);
  plat::UiSystem& ui = scene->System<plat::UiSystem>();
  plat::UiBuilder build{*scene, nullptr};
  plat::Canvas* canvas = build.MakeCanvas("Canvas");
  ASSERT_TRUE(TitleScene::Add(&canvas->gameObject()));
  plat::TextRenderer text(*r);
  r->Clear(plat::Color::Black());
  ui.Draw(*r, text);
  SDL_Surface* s = r->ReadPixels();
  ASSERT_TRUE(s);
  auto want = TitleScene::Paint(kW, kH);
  int off = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* got = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const uint8_t* w = &want[(size_t(y) * kW + x) * 4];
      off += std::abs(got[0] - w[0]) > 2 || std::abs(got[1] - w[1]) > 2 || std::abs(got[2] - w[2]) > 2;
    }
  SDL_FreeSurface(s);
  EXPECT_EQ(off, 0);
}
