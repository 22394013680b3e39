#include "aiming/SpinBallArt.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

// The picker maps the strike point from the middle of its picture: the drawn ball must be
// centred there, lit from the top left, with its crosshair through the middle.
TEST(SpinBallArt, TheBallIsCentredLitAndCrossed) {
  const int size = 256;
  auto r = plat::Renderer::Create({.width = size, .height = size, .headless = true});
  ASSERT_TRUE(r);
  auto ball = SpinBallArt::Ball(*r);
  ASSERT_TRUE(ball && ball->texture);
  // Drawn unscaled over black, then read back.
  r->Clear(plat::Color::Black());
  r->DrawSprite(*ball->texture, {0, 0, double(size), double(size)});
  SDL_Surface* surface = r->ReadPixels();
  ASSERT_TRUE(surface);
  std::vector<uint8_t> px(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    std::memcpy(&px[size_t(y) * size * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                size_t(size) * 4);
  SDL_FreeSurface(surface);
  auto light = [&](int x, int y) {
    const uint8_t* p = &px[(size_t(y) * size + x) * 4];
    return p[0] + p[1] + p[2];
  };
  // Lit across the middle, the same reach to the left and to the right.
  int left = 0, right = size - 1;
  while (left < size / 2 && light(left, size / 2) < 60) ++left;
  while (right > size / 2 && light(right, size / 2) < 60) --right;
  EXPECT_NEAR((left + right) / 2.0, size / 2.0, 1.5);
  // Brighter toward the top left than toward the bottom right.
  EXPECT_GT(light(size / 2 - 50, size / 2 - 50), light(size / 2 + 50, size / 2 + 50));
  // The crosshair darkens the middle row against a point just beside it.
  EXPECT_LT(light(size / 2 + 30, size / 2), light(size / 2 + 30, size / 2 + 6));
  // The same picture is shared, not made again.
  EXPECT_EQ(SpinBallArt::Ball(*r)->texture, ball->texture);
}
