// Interface images kept in textures of their own size: they must look as drawn straight, and
// follow every change of what they show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/PixelBytes.h"

using namespace plat;

namespace {

// A 16×16 picture with every opacity from clear to solid and a colour that varies.
std::vector<uint8_t> Ramp(uint8_t red) {
  std::vector<uint8_t> px(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &px[size_t(y * 16 + x) * 4];
      p[0] = red;
      p[1] = uint8_t(x * 16);
      p[2] = uint8_t(255 - y * 16);
      p[3] = uint8_t(std::min(255, (x + y) * 9));
    }
  return px;
}

struct Kept : UiFixture {
  std::unique_ptr<Renderer> r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  std::unique_ptr<TextRenderer> text = r ? std::make_unique<TextRenderer>(*r) : nullptr;

  // One frame over a striped backdrop; returns its pixels.
  std::vector<uint8_t> Frame() {
    r->Clear(Color::Bytes(20, 60, 40));
    for (int x = 0; x < 1080; x += 40) r->FillRect({double(x), 0, 20, 1920}, Color::Bytes(200, 90, 30));
    ui.Draw(*r, *text);
    return testing_support::PixelBytes(*r);
  }
  static int MaxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
  }
  static Color PixelAt(const std::vector<uint8_t>& f, Vec2 p) {
    const uint8_t* px = &f[(size_t(p.y) * 1080 + size_t(p.x)) * 4];
    return Color::Bytes(px[0], px[1], px[2]);
  }
  Image* Make(const std::string& name, Vec2 size, Vec2 pos) {
    return build.MakeImage(root, name, size, pos, nullptr, Color::White());
  }
};

}  // namespace

// Each kind of image at a position between pixels, tinted and translucent: the kept copy
// blends like the straight drawing (SDL rounds its two blending paths differently by a few
// levels at most) and is painted once while it holds still.
TEST_F(Kept, EveryKindOfImageLooksAsDrawnStraightAndIsPaintedOnce) {
  ASSERT_TRUE(r);
  auto tex = Texture::FromPixels(*r, 16, 16, Ramp(250));
  ASSERT_TRUE(tex);
  struct Case {
    const char* name;
    std::function<void(Image&)> setup;
  };
  const Case cases[] = {
      {"stretched", [&](Image& i) { i.sprite = Sprite::Make(tex); }},
      {"sliced", [&](Image& i) {
         i.sprite = Sprite::Make(tex, 5);
         i.type = Image::Type::Sliced;
       }},
      {"sheet cell", [&](Image& i) {
         i.sprite = Sprite::Make(tex);
         i.sprite->region = {4, 2, 8, 10};
       }},
      {"filled part", [&](Image& i) {
         i.sprite = Sprite::Make(tex);
         i.type = Image::Type::Filled;
         i.fillMethod = Image::FillMethod::Radial360;
         i.fillAmount = 0.65;
       }},
      {"rounded colour", [&](Image& i) { i.cornerRadius = 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* img = Make(c.name, {301.3, 170.6}, {10.4, -20.7});
    c.setup(*img);
    img->color = {0.9f, 0.7f, 1.0f, 0.8f};
    r->SetKeepPictures(false);
    std::vector<uint8_t> straight = Frame();
    r->SetKeepPictures(true);
    for (int frame = 0; frame < 4; ++frame) EXPECT_LE(MaxDiff(straight, Frame()), 4) << frame;
    EXPECT_EQ(img->keptPaints(), 1);
    img->gameObject().SetActive(false);
    EXPECT_EQ(MaxDiff(Frame(), Frame()), 0);
    scene->DestroyImmediate(&img->gameObject());
  }
}

// A picture that moves is drawn straight every frame (keeping it would paint every frame).
TEST_F(Kept, AMovingImageIsNeverPaintedIntoItsTexture) {
  ASSERT_TRUE(r);
  Image* img = Make("Moving", {100, 100}, {0, 0});
  img->color = Color::Bytes(250, 250, 250);
  for (int frame = 0; frame < 5; ++frame) {
    img->rectTransform()->anchoredPosition = {frame * 37.5, 0};
    auto f = Frame();
    EXPECT_EQ(PixelAt(f, At(frame * 37.5, 0)), Color::Bytes(250, 250, 250)) << frame;
  }
  EXPECT_EQ(img->keptPaints(), 0);
}

// What decides the pixels changes while the image holds still: the next frames show the change.
TEST_F(Kept, ChangesToTheSpriteTintOrFillAreShown) {
  ASSERT_TRUE(r);
  auto tex = Texture::FromPixels(*r, 16, 16, Ramp(250), /*streaming=*/true);
  ASSERT_TRUE(tex);
  Image* img = Make("Still", {320, 320}, {0, 0});
  img->sprite = Sprite::Make(tex);
  const Vec2 probe = At(150, -150);  // the sprite's solid corner
  auto settle = [&] {
    Frame();
    Frame();
    return PixelAt(Frame(), probe);
  };
  EXPECT_EQ(settle(), Color::Bytes(250, 240, 15));
  struct Change {
    const char* name;
    std::function<void()> apply;
    std::function<void(Color)> check;
  };
  const Change changes[] = {
      {"pixels replaced in the same texture", [&] { tex->Update(Ramp(10)); },
       [](Color c) { EXPECT_EQ(c, Color::Bytes(10, 240, 15)); }},
      {"another texture", [&] { img->sprite = Sprite::Make(Texture::FromPixels(*r, 16, 16, Ramp(130))); },
       [](Color c) { EXPECT_EQ(c, Color::Bytes(130, 240, 15)); }},
      {"tint", [&] { img->color = Color::Bytes(0, 255, 255); },
       [](Color c) { EXPECT_EQ(c, Color::Bytes(0, 240, 15)); }},
      {"filled to a third", [&] {
         img->type = Image::Type::Filled;
         img->fillMethod = Image::FillMethod::Horizontal;
         img->fillAmount = 0.3;
       },
       [](Color c) { EXPECT_EQ(c, Color::Bytes(200, 90, 30)); }},  // the backdrop's stripe
  };
  int paints = img->keptPaints();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    c.check(settle());
    EXPECT_EQ(img->keptPaints(), paints + 1);
    paints = img->keptPaints();
  }
}

// A still translucent image fading in and out is painted once for the whole fade (opaque, the
// first time it grows past the opacity it was painted in) and copied at each opacity, looking
// as drawn straight at every step; when the opacity holds it is painted once more in that
// opacity (the fastest copy), and not again while it stays.
TEST_F(Kept, AFadingImageIsPaintedOnceAndLooksAsDrawnStraightAtEveryOpacity) {
  ASSERT_TRUE(r);
  auto tex = Texture::FromPixels(*r, 16, 16, Ramp(200));
  ASSERT_TRUE(tex);
  Image* img = Make("Fading", {301.3, 170.6}, {10.4, -20.7});
  img->sprite = Sprite::Make(tex, 5);
  img->type = Image::Type::Sliced;
  img->color = {1, 0.8f, 0.9f, 1};
  const float fade[] = {0.45f, 0.7f, 0.95f, 0.6f, 0.2f, 0.05f, 0.5f};
  std::vector<std::vector<uint8_t>> straight;
  r->SetKeepPictures(false);
  for (float a : fade) {
    img->color.a = a;
    straight.push_back(Frame());
  }
  r->SetKeepPictures(true);
  img->color.a = 0.3f;
  Frame();
  Frame();  // kept in its opacity from its second still frame on
  const int start = img->keptPaints();
  for (size_t i = 0; i < std::size(fade); ++i) {
    SCOPED_TRACE(fade[i]);
    img->color.a = fade[i];
    EXPECT_LE(MaxDiff(straight[i], Frame()), 4);
  }
  EXPECT_EQ(img->keptPaints() - start, 1);
  const auto held = Frame();  // the opacity holds at the last step: painted in it once
  EXPECT_LE(MaxDiff(straight.back(), held), 4);
  const int paints = img->keptPaints();
  EXPECT_EQ(paints - start, 2);
  for (int i = 0; i < 4; ++i) EXPECT_LE(MaxDiff(straight.back(), Frame()), 4);
  EXPECT_EQ(img->keptPaints(), paints);
}

// The renderer holds a kept picture's texture only while the picture is drawn: one drawn every
// frame keeps it (painted once), one no longer drawn (an effect left at opacity 0, under a
// transparent group) lets it go after kKeptIdleFrames frames, and when it shows again it is
// painted once more and looks as drawn straight.
TEST_F(Kept, APictureNoLongerDrawnLetsItsTextureGoAndIsPaintedAgainWhenShown) {
  ASSERT_TRUE(r);
  auto tex = Texture::FromPixels(*r, 16, 16, Ramp(120));
  ASSERT_TRUE(tex);
  Image* img = Make("Window", {520.4, 610.2}, {0, 0});
  img->sprite = Sprite::Make(tex, 5);
  img->type = Image::Type::Sliced;
  r->SetKeepPictures(false);
  const auto straight = Frame();
  r->SetKeepPictures(true);
  auto targets = [] { return Texture::Alive(Texture::Kind::Target).count; };
  const auto before = targets();
  for (uint64_t f = 0; f < 2 * Renderer::kKeptIdleFrames; ++f) {
    ui.Draw(*r, *text);
    r->Present();
  }
  EXPECT_EQ(img->keptPaints(), 1) << "drawn every frame: kept all along";
  EXPECT_EQ(targets(), before + 1);

  img->color.a = 0;  // still there, showing nothing: not drawn
  for (uint64_t f = 0; f <= Renderer::kKeptIdleFrames; ++f) {
    ui.Draw(*r, *text);
    r->Present();
  }
  EXPECT_EQ(targets(), before);
  EXPECT_EQ(r->heldTextures(), 0u);

  img->color.a = 1;
  Frame();
  EXPECT_LE(MaxDiff(straight, Frame()), 4);
  EXPECT_EQ(targets(), before + 1);
  EXPECT_EQ(img->keptPaints(), 2);
}
