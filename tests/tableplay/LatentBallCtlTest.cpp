// The marker of a waiting ball: its material, its spot and its queue number on the disc.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tableplay/LatentBallCtl.h"

namespace {

::Ball Waiting(BallType type, BallColor color, double x, double z) {
  ::Ball b;
  b.Type = type;
  b.Color = color;
  b.X = x;
  b.Z = z;
  return b;
}

// Both numbers in the material name come from the ball: Flower is 2 and Orange is 5, giving "2_5".
// The queue number, also 2 here, goes only into the text. The ball's X and Z become the marker's x
// and z, with y at 0.
TEST(LatentBallCtl, InitNamesTheMaterialAndPlacesTheMarker) {
  plat::Scene scene("Latent");
  auto* marker = scene.CreateObject("Marker")->AddComponent<LatentBallCtl>();
  marker->Init(Waiting(BallType::Flower, BallColor::Orange, 3.5, -4), 2);
  EXPECT_EQ(marker->material, "Material/LatentBall/Material_LatentBall_2_5");
  EXPECT_EQ(marker->text, "2");
  EXPECT_EQ(marker->transform().position(), (plat::Vec3{3.5, 0, -4}));
}

/// The pixels of a marker drawn alone at the centre of a small frame.
std::vector<uint32_t> Drawn(plat::Renderer& r, int index, bool withNumber) {
  plat::Scene scene("Latent");
  auto* marker = scene.CreateObject("Marker")->AddComponent<LatentBallCtl>();
  marker->Init(Waiting(BallType::Pure, BallColor::Blue, 0, 0), index);
  // Emptying the text after Init leaves the same disc without its number, the picture the numbered
  // ones are compared with.
  if (!withNumber) marker->text.clear();
  plat::Camera camera;
  camera.viewport = {double(r.width()), double(r.height())};
  camera.position = {0, 50, 0};
  camera.orthographicHalfHeight = 1;  // the ball's diameter fills the frame
  // One renderer serves several calls, so the frame is cleared to keep the previous marker's
  // pixels out of this one.
  r.Clear(plat::Color::Black());
  marker->Draw(r, camera);
  SDL_Surface* s = r.ReadPixels();
  std::vector<uint32_t> out;
  // A failed read gives an empty list, which the caller rejects before comparing pictures.
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and can be larger than the row's pixels, so the row start is found in
    // bytes before the cast. Copying only w pixels keeps padding out of the comparison.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                  y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return out;
}

TEST(LatentBallCtl, DrawsItsQueueNumber) {
  auto r = plat::Renderer::Create({.width = 96, .height = 96, .headless = true});
  ASSERT_TRUE(r);
  const auto plain = Drawn(*r, 1, false);
  const auto one = Drawn(*r, 1, true);
  const auto seven = Drawn(*r, 7, true);
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(one, plain) << "the number shows on the disc";
  EXPECT_NE(one, seven) << "each number looks different";
}

}  // namespace
