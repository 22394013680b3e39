#include <SDL.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace plat;

namespace {

struct Draw : UiFixture {
  std::unique_ptr<Renderer> r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  std::unique_ptr<TextRenderer> text = r ? std::make_unique<TextRenderer>(*r) : nullptr;

  Color Pixel(Vec2 p) {
    r->Clear(Color::Black());
    ui.Draw(*r, *text);
    SDL_Surface* s = r->ReadPixels();
    if (!s) return {};
    Uint8 c[4];
    auto* px = static_cast<Uint32*>(s->pixels) + int(p.y) * (s->pitch / 4) + int(p.x);
    SDL_GetRGBA(*px, s->format, &c[0], &c[1], &c[2], &c[3]);
    SDL_FreeSurface(s);
    return Color::Bytes(c[0], c[1], c[2]);
  }
};

}  // namespace

TEST_F(Draw, ButtonStatesLookDifferent) {
  ASSERT_TRUE(r);
  Button* b = build.MakeButton(root, "B", "", {400, 200}, {0, 0});
  Color normal = Pixel(At(0, 0));
  ui.Dispatch(InputEvent::Down(At(0, 0)));
  Color pressed = Pixel(At(0, 0));
  ui.Dispatch(InputEvent::Up(At(0, 900)));
  b->SetInteractable(false);
  Color disabled = Pixel(At(0, 0));
  EXPECT_NE(normal, pressed);
  EXPECT_NE(normal, disabled);
  EXPECT_NE(pressed, disabled);
  EXPECT_GT(normal.r, pressed.r);
}

TEST_F(Draw, GroupOpacityAndMasksApplyToChildren) {
  ASSERT_TRUE(r);
  Image* box = build.MakeImage(root, "Box", {400, 400}, {}, nullptr, Color::White());
  auto* g = box->gameObject().AddComponent<CanvasGroup>();
  Image* inner = build.MakeImage(&box->gameObject(), "Inner", {1000, 100}, {}, nullptr,
                                 Color::Bytes(255, 0, 0));
  (void)inner;
  EXPECT_EQ(Pixel(At(0, 0)), Color::Bytes(255, 0, 0));
  EXPECT_EQ(Pixel(At(450, 0)), Color::Bytes(255, 0, 0));  // wider than its parent
  box->gameObject().AddComponent<RectMask>();
  EXPECT_EQ(Pixel(At(450, 0)), Color::Black());  // clipped to the box
  g->alpha = 0.5f;
  Color half = Pixel(At(0, 150));
  EXPECT_NEAR(half.r, 0.5f, 0.02f);
  g->alpha = 0;
  EXPECT_EQ(Pixel(At(0, 0)), Color::Black());
}

TEST_F(Draw, NineSlicedImagesHaveNoSeamsAtAnyScale) {
  // A white picture sliced 15 px from each edge, drawn where its slice edges fall inside pixels:
  // across its middle row every pixel is white.
  ASSERT_TRUE(r);
  auto tex = Texture::FromPixels(*r, 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255));
  ASSERT_TRUE(tex);
  Image* img = build.MakeImage(root, "Sliced", {333.3, 120}, {}, Sprite::Make(tex, 15),
                               Color::White());
  img->type = Image::Type::Sliced;
  for (double offset : {0.0, 0.3, 0.5, 0.71}) {
    for (double scale : {1.0, 0.67, 1.37}) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " scale " << scale);
      img->rectTransform()->anchoredPosition = {offset, offset};
      img->sliceScale = scale;
      r->Clear(Color::Black());
      ui.Draw(*r, *text);
      SDL_Surface* s = r->ReadPixels();
      ASSERT_TRUE(s);
      int gaps = 0;
      int y = int(At(0, 0).y);
      for (int x = int(At(-160, 0).x); x <= int(At(160, 0).x); ++x) {
        Uint8 c[4];
        auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
        SDL_GetRGBA(*px, s->format, &c[0], &c[1], &c[2], &c[3]);
        gaps += c[0] < 200;
      }
      SDL_FreeSurface(s);
      EXPECT_EQ(gaps, 0);
    }
  }
}

namespace {

// Lit pixels' bounds of a frame drawn on black (x0, y0, x1, y1; empty when none is lit).
struct Bounds {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
};
Bounds LitBounds(Renderer& r) {
  Bounds b;
  SDL_Surface* s = r.ReadPixels();
  if (!s) return b;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      if (p[0] + p[1] + p[2] > 60) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
    }
  SDL_FreeSurface(s);
  return b;
}

}  // namespace

// A text popping up through its element's scale is made once at its unscaled size (and at an
// eighth of an octave above it when grown past it), not at every size it passes through; the
// copy lands where and as large as the text made at each size would, and at scale 1 the
// picture is exactly the unscaled text's.
TEST_F(Draw, AScaledTextIsMadeOnceAndDrawnWhereItsSizeWouldBe) {
  ASSERT_TRUE(r && text && text->available());
  Image* box = build.MakeImage(root, "Holder", {600, 200}, {50, 100}, nullptr, Color::White());
  box->color.a = 0;  // only holds the scale
  GameObject* holder = &box->gameObject();
  Text* t = build.MakeText(holder, "Pop", "+10 POP", {600, 200}, {0, 0}, 90, {1, 0.9f, 0.3f, 1});
  t->outline = 3;
  auto frame = [&](double scale, bool keep) {
    r->SetKeepPictures(keep);
    holder->transform().SetLocalScale({scale, scale, 1});
    r->Clear(Color::Black());
    ui.Draw(*r, *text);
    return LitBounds(*r);
  };
  const Bounds rest = frame(1, false);
  ASSERT_GT(rest.width(), 200);
  EXPECT_EQ(frame(1, true).width(), rest.width());
  text->ClearCache();
  const double scales[] = {0.05, 0.1, 0.2, 0.33, 0.5, 0.62, 0.75, 0.87, 0.93, 1.0, 1.08, 1.2, 0.8};
  for (double s : scales) frame(s, true);
  EXPECT_LE(text->cacheSize(), 3u) << "texts made while scaling from one texture";
  text->ClearCache();
  for (double s : scales) frame(s, false);
  EXPECT_GE(text->cacheSize(), 10u) << "made at every size when drawn straight";
  for (double s : {0.3, 0.5, 0.8, 1.2}) {
    SCOPED_TRACE(s);
    const Bounds made = frame(s, false), scaled = frame(s, true);
    EXPECT_NEAR(scaled.width(), made.width(), 3 + 0.03 * made.width());
    EXPECT_NEAR(scaled.cx(), made.cx(), 2.5);
    EXPECT_NEAR(scaled.cy(), made.cy(), 2.5);
  }
}

// A text whose characters were prepared in its look opens no font in the frame it first
// shows (the reward text popping up over a pot); without the preparation it opens two.
TEST_F(Draw, APreparedLookLeavesALaterTextNothingToOpen) {
  ASSERT_TRUE(r && text && text->available());
  auto look = [](Text* t) {
    t->bold = true;
    t->outline = 3;
    t->shadow = true;
  };
  for (bool prepare : {true, false}) {
    SCOPED_TRACE(prepare ? "prepared" : "not prepared");
    text = std::make_unique<TextRenderer>(*r);
    Text* ready = build.MakeText(root, "Ready", "", {600, 110}, {0, 0}, 64, {1, 0.86f, 0.35f, 1});
    look(ready);
    if (prepare) ready->prepared = "+0123456789";
    r->Clear(Color::Black());
    ui.Draw(*r, *text);
    EXPECT_LT(LitBounds(*r).width(), 1) << "a prepared text draws nothing";
    const size_t fonts = text->fontCount(), texts = text->cacheSize();
    EXPECT_EQ(texts, prepare ? 1u : 0u);
    ui.Draw(*r, *text);
    EXPECT_EQ(text->cacheSize(), texts) << "made once at a size";

    Image* box = build.MakeImage(root, "Holder", {600, 110}, {0, 300}, nullptr, Color::White());
    box->color.a = 0;
    box->gameObject().transform().SetLocalScale({0.2, 0.2, 1});  // popping up
    look(build.MakeText(&box->gameObject(), "Pop", "+10", {600, 110}, {0, 0}, 64, {1, 0.86f, 0.35f, 1}));
    r->Clear(Color::Black());
    ui.Draw(*r, *text);
    EXPECT_GT(LitBounds(*r).width(), 10);
    EXPECT_EQ(text->fontCount(), prepare ? fonts : fonts + 2);
    scene->DestroyImmediate(&ready->gameObject());
    scene->DestroyImmediate(&box->gameObject());
  }
}
