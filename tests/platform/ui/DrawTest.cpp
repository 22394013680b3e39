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
