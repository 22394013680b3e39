/*
 * Maps a ball's type and colour, or its number, to the look that BallPainter paints, and makes the
 * ball and pocket icons. Both icon methods first bring their argument into range, then ask the
 * renderer's texture cache for a named texture and paint it only when the cache has none. They
 * wrap the texture in a sprite, or return null when no texture could be made.
 */
#include "presentation/BallArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeCanvas.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiStyle.h"

using plat::Color;
using plat::ShapeCanvas;

BallLook BallArt::LookOf(BallType type, BallColor color) {
  // The cue ball returns before the level data is asked; its number 0 makes the painter leave out
  // the number disc.
  if (type == BallType::Main) return {BallPattern::Plain, Color::White(), 0};
  Color c = LocalDataMgr::GetBallColor(type, color);
  return {type == BallType::Flower ? BallPattern::Stripe : BallPattern::Solid,
          {c.r, c.g, c.b, 1},
          std::max(0, LocalDataMgr::GetBallNumber(type, color))};
}

BallLook BallArt::LookOfNumber(int number) {
  if (number <= 0 || number > 15) return LookOf(BallType::Main, BallColor::None);
  if (number == 8) return LookOf(BallType::Black8, BallColor::None);
  // Stripes reuse the solids' colour values 1 to 7: ball 11 is Flower with BallColor(3), the
  // colour of ball 3.
  if (number > 8) return LookOf(BallType::Flower, BallColor(number - 8));
  return LookOf(BallType::Pure, BallColor(number));
}

std::shared_ptr<plat::Sprite> BallArt::BallIcon(plat::Renderer& r, int number) {
  // Done before the cache key is formed, so every out-of-range number shares the cue ball's
  // texture.
  if (number < 0 || number > 15) number = 0;
  auto tex = r.textures().GetOrCreate("ui/ball_" + std::to_string(number), [&] {
    BallPainter painter;
    // With the identity orientation a number pole faces the viewer, so the number sits in the
    // middle. Radius 44 in a 96-pixel square leaves 4 pixels around the ball for its soft edge.
    auto rgba = painter.Paint(LookOfNumber(number), plat::Quat::Identity(), 96, 44);
    auto t = plat::Texture::FromPixels(r, 96, 96, rgba);
    if (t) t->SetSmooth(true);
    return t;
  });
  return tex ? plat::Sprite::Make(tex) : nullptr;
}

std::shared_ptr<plat::Sprite> BallArt::PocketIcon(plat::Renderer& r, int index) {
  index = std::clamp(index, 0, 5);
  const bool corner = index != 1 && index != 4;
  // The six pockets share two textures, since the key names only the shape.
  auto tex = r.textures().GetOrCreate(
      std::string("ui/pocket_") + (corner ? "corner" : "side"), [&] {
        const int S = 96;
        ShapeCanvas p(S, S);
        // A light rail-wood piece (a rounded corner piece for corner pockets, a disc for side
        // pockets) with a dark edge, a gold rim and a dark mouth: the mouth stays the one dark
        // part, so the icon still reads as a pocket when drawn small.
        auto piece = [corner](double x, double y, double grow) {
          // Signed distance to the outline, negative inside. The corner radius grows with the box,
          // so the edge keeps an even width around the corners.
          return corner ? ShapeCanvas::RoundBox(x, y, 48, 48, 42 + grow, 42 + grow, 18 + grow)
                        : std::hypot(x - 48, y - 48) - (42 + grow);
        };
        // Shapes are laid from back to front. This one is 3 pixels larger than the wood painted
        // next, which leaves a 3-pixel dark edge.
        p.Shape([&](double x, double y) { return piece(x, y, 3); },
                [](double, double) { return Color::Bytes(60, 34, 16); });
        p.Shape([&](double x, double y) { return piece(x, y, 0); },
                [](double, double y) {
                  return ShapeCanvas::Mix(Color::Bytes(214, 150, 88), Color::Bytes(150, 94, 50),
                                          y / 96);
                });
        p.Shape([](double x, double y) { return std::hypot(x - 48, y - 48) - 32; },
                [](double, double) { return plat::UiStyle::Gold; });
        // Radius 27 over the gold disc of 32 leaves a 5-pixel rim.
        p.Shape([](double x, double y) { return std::hypot(x - 48, y - 48) - 27; },
                [](double x, double y) {
                  return ShapeCanvas::Mix(Color::Bytes(30, 30, 34), Color::Bytes(4, 4, 6),
                                          std::hypot(x - 48, y - 44) / 27);
                });
        return p.Upload(r);
      });
  return tex ? plat::Sprite::Make(tex) : nullptr;
}
