/*
 * Paints the menu pictures pixel by pixel on a ShapeCanvas and hands them out as sprites. The
 * public methods go through Cached, which looks the texture up by name and runs the painter to
 * fill a missing entry. A shape is a distance function, negative inside and positive outside, in
 * pixels with y growing downwards, paired with a colour function. Shapes are painted in order, so
 * shadows come first and details last.
 */
#include "screens/MetaArt.h"

#include <cmath>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/ShapeCanvas.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UiStyle.h"
#include "tableplay/ClothTextures.h"

using plat::Color;
using plat::ShapeCanvas;

namespace {

// The name is the whole cache key, so it must hold everything the painter depends on; two pictures
// sharing a name would both show whichever was painted first. Without a texture the result is
// null, so callers must be ready for that.
std::shared_ptr<plat::Sprite> Cached(plat::Renderer& r, const std::string& name, double border,
                                     const std::function<ShapeCanvas()>& make) {
  auto tex = r.textures().GetOrCreate("meta/" + name, [&] { return make().Upload(r); });
  return tex ? plat::Sprite::Make(tex, border) : nullptr;
}

// Base colours of the maps: greens, teals and blues for normal maps, wine reds for hero maps.
Color MapColor(CheckpointType type, int mapId) {
  static const Color normal[] = {Color::Bytes(22, 96, 66), Color::Bytes(18, 84, 96),
                                 Color::Bytes(30, 62, 110), Color::Bytes(70, 90, 40),
                                 Color::Bytes(84, 54, 104)};
  static const Color hero[] = {Color::Bytes(110, 26, 48), Color::Bytes(96, 40, 20),
                               Color::Bytes(70, 24, 84)};
  // Ids count from 1 and wrap around the palette: normal map 7 gives i = 6 and 6 % 5 = 1, the
  // second colour, while hero map 4 gives 3 % 3 = 0, the first. The clamp matters because a
  // negative id would give a negative remainder and index outside the array.
  int i = std::max(mapId - 1, 0);
  return type == CheckpointType::Hero ? hero[i % 3] : normal[i % 5];
}

// A cheap repeatable noise in 0..1 for a pixel.
double Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so the large products are well defined and equal
  // inputs give equal noise. The final division maps the full 32-bit range onto 0 to 1, both ends
  // included.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double(h ^ (h >> 16)) / 4294967295.0;
}

}  // namespace

std::shared_ptr<plat::Sprite> MetaArt::MapPicture(plat::Renderer& r, CheckpointType type,
                                                  int mapId) {
  // The letter keeps the two kinds apart: hero map 3 is "map_h3" and normal map 3 is "map_n3",
  // which differ in colour.
  std::string name = std::string("map_") + (type == CheckpointType::Hero ? "h" : "n") +
                     std::to_string(mapId);
  return Cached(r, name, 0, [type, mapId] {
    const int W = 270, H = 480;
    ShapeCanvas p(W, H);
    const Color base = MapColor(type, mapId);
    const Color dark = ShapeCanvas::Mix(base, Color::Black(), 0.55);
    const Color light = ShapeCanvas::Mix(base, Color::White(), 0.18);
    // A constant distance of -1 counts as inside everywhere, so this fills the whole canvas. The
    // shade darkens away from a point slightly above the middle.
    p.Shape([](double, double) { return -1.0; }, [&](double x, double y) {
      double dx = x / W - 0.5, dy = y / H - 0.45;
      double v = std::sqrt(dx * dx * 1.6 + dy * dy) * 1.5;
      // The grain lies between -0.03 and 0.03; the 0.03 added below turns it into 0 to 0.06 of
      // black, so the mix amount is never negative.
      double grain = (Hash(int(x), int(y), mapId) - 0.5) * 0.06;
      return ShapeCanvas::Mix(ShapeCanvas::Mix(light, dark, v), Color::Black(), grain + 0.03);
    });
    // A wide winding road from the bottom to the top.
    auto road = [&](double x, double y) {
      // Over the full height the sine runs through 6.2 radians, just short of one whole turn, and
      // the map id shifts its phase so that roads differ. The centre swings 0.28 * 270 = 75.6
      // pixels either side of 135, which keeps the road, 16 pixels to each side, on the canvas.
      double t = y / H;
      double cx = W * (0.5 + 0.28 * std::sin(t * 6.2 + mapId * 1.7));
      return std::fabs(x - cx) - 16.0;
    };
    p.Shape(road, [&](double, double) { return Color{0, 0, 0, 0.22f}; }, 6);
    // Adding 6 to the distance narrows the half width from 16 to 10, so the darker strip beneath
    // shows as an edge on both sides.
    p.Shape([&](double x, double y) { return road(x, y) + 6; },
            [&](double, double) { return ShapeCanvas::Mix(light, plat::UiStyle::Cream, 0.25); },
            3);
    // Scattered sights: soft rings like chalk marks.
    for (int i = 0; i < 14; ++i) {
      // The second argument only separates the draws, so that x, y and radius do not follow one
      // another. The marks depend on the map id alone and come out the same on each painting.
      double cx = Hash(i, 1, mapId) * W, cy = Hash(i, 2, mapId) * H;
      double rad = 5 + Hash(i, 3, mapId) * 9;
      p.Shape([=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - rad) - 1.2; },
              [](double, double) { return Color{1, 1, 1, 0.13f}; }, 1.5);
    }
    return p;
  });
}

std::shared_ptr<plat::Sprite> MetaArt::TableSwatch(plat::Renderer& r, int tableId) {
  return Cached(r, "table_" + std::to_string(tableId), 0, [tableId] {
    auto cloth = ClothTextures::Get(tableId);
    ShapeCanvas p(cloth->width, cloth->height);
    // Copies channel by channel, from bytes 0..255 to floats 0..1. Testing both sizes keeps the
    // loop within the shorter buffer.
    for (size_t i = 0; i < p.px.size() && i < cloth->rgba.size(); ++i)
      p.px[i] = cloth->rgba[i] / 255.0f;
    return p;
  });
}

std::shared_ptr<plat::Sprite> MetaArt::ChestBody(plat::Renderer& r) {
  return Cached(r, "chest_body", 0, [] {
    const int W = 160, H = 100;
    ShapeCanvas p(W, H);
    auto box = [](double x, double y) { return ShapeCanvas::RoundBox(x, y, 80, 52, 70, 42, 10); };
    // Sampling at y - 4 moves the same box 4 pixels down, which makes the shadow.
    p.Shape([&](double x, double y) { return box(x, y - 4); },
            [](double, double) { return Color{0, 0, 0, 0.4f}; }, 6);
    p.Shape(box, [](double, double y) {
      return ShapeCanvas::Mix(Color::Bytes(150, 88, 40), Color::Bytes(92, 50, 22), y / 100);
    });
    // The lid uses the same band centres and half width on an equally wide canvas, so the bands
    // line up; change both together.
    for (double bx : {34.0, 126.0})
      p.Shape([bx](double x, double y) { return ShapeCanvas::RoundBox(x, y, bx, 52, 8, 42, 3); },
              [](double, double) { return plat::UiStyle::Gold; });
    p.Shape([](double x, double y) { return ShapeCanvas::RoundBox(x, y, 80, 30, 14, 16, 4); },
            [](double, double) { return plat::UiStyle::GoldLight; });
    p.Shape([](double x, double y) { return std::hypot(x - 80, y - 32) - 4; },
            [](double, double) { return plat::UiStyle::Ink; });
    return p;
  });
}

std::shared_ptr<plat::Sprite> MetaArt::ChestLid(plat::Renderer& r) {
  return Cached(r, "chest_lid", 0, [] {
    const int W = 160, H = 60;
    ShapeCanvas p(W, H);
    // A rounded top: the upper half of an ellipse over a band.
    auto lid = [](double x, double y) {
      // The ellipse term has no unit, so it is scaled by 40 to behave roughly like pixels. The
      // larger of two distances is their overlap, which cuts the ellipse off below y = 58.
      double e = std::hypot((x - 80) / 72, (y - 58) / 52) - 1;
      return std::max(e * 40, y - 58);
    };
    p.Shape(lid, [](double, double y) {
      return ShapeCanvas::Mix(Color::Bytes(176, 108, 50), Color::Bytes(120, 66, 28), y / 60);
    });
    // Overlapping each band with the lid makes its top follow the curve.
    for (double bx : {34.0, 126.0})
      p.Shape([bx, lid](double x, double y) { return std::max(std::fabs(x - bx) - 8, lid(x, y)); },
              [](double, double) { return plat::UiStyle::Gold; });
    return p;
  });
}

std::shared_ptr<plat::Sprite> MetaArt::Lock(plat::Renderer& r) {
  return Cached(r, "lock", 0, [] {
    const int S = 96;
    ShapeCanvas p(S, S);
    // Adding 100 below y = 40 pushes the lower half of the ring outside and leaves the arch. The
    // body painted next starts at 62 - 24 = 38 and covers the cut ends.
    p.Shape([](double x, double y) { return std::fabs(std::hypot(x - 48, y - 40) - 20) - 6 + (y > 40 ? 100 : 0); },
            [](double, double) { return Color::Bytes(200, 200, 210); });
    p.Shape([](double x, double y) { return ShapeCanvas::RoundBox(x, y, 48, 62, 32, 24, 7); },
            [](double, double y) {
              return ShapeCanvas::Mix(plat::UiStyle::GoldLight, plat::UiStyle::GoldDark, (y - 38) / 48);
            });
    p.Shape([](double x, double y) { return std::hypot(x - 48, y - 58) - 6; },
            [](double, double) { return plat::UiStyle::Ink; });
    return p;
  });
}

std::shared_ptr<plat::Sprite> MetaArt::SlotDisc(plat::Renderer& r) {
  return Cached(r, "slot_disc", 0, [] {
    const int S = 128;
    ShapeCanvas p(S, S);
    p.Shape([](double x, double y) { return std::hypot(x - 64, y - 70) - 54; },
            [](double, double) { return Color{0, 0, 0, 0.45f}; }, 8);
    p.Shape([](double x, double y) { return std::hypot(x - 64, y - 62) - 54; },
            [](double, double) { return Color::Bytes(235, 235, 235); });
    // A radius of 47 over the 54 beneath leaves a rim 7 pixels wide.
    p.Shape([](double x, double y) { return std::hypot(x - 64, y - 62) - 47; },
            [](double x, double y) {
              double d = std::hypot(x - 52, y - 46) / 80;
              return ShapeCanvas::Mix(Color::White(), Color::Bytes(120, 120, 120), d);
            });
    p.Shape([](double x, double y) { return std::hypot((x - 54) / 1.4, y - 38) - 13; },
            [](double, double) { return Color{1, 1, 1, 0.55f}; }, 6);
    return p;
  });
}
