/*
 * Builds a picture in floating point and rounds it to bytes only at upload, so stacked shapes
 * gather no rounding error. Shape samples a distance function at each pixel centre, turns the
 * distance into coverage and passes covered pixels to Blend, so shapes painted later lie over
 * earlier ones.
 */
#include "platform/render/ShapeCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"

namespace plat {

ShapeCanvas::ShapeCanvas(int width, int height)
    : w(width), h(height), px(size_t(width) * height * 4, 0.f) {}

void ShapeCanvas::Blend(int x, int y, Color c, double cover) {
  if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
  float a = float(c.a * std::min(1.0, cover));
  float* d = &px[(size_t(y) * w + x) * 4];
  float outA = a + d[3] * (1 - a);
  if (outA <= 0) return;
  // Colours stay unmultiplied, hence the division: half-opaque over half-opaque gives alpha 0.5 +
  // 0.5 * 0.5 = 0.75. The indexing relies on r, g and b lying next to each other in Color.
  for (int i = 0; i < 3; ++i) d[i] = ((&c.r)[i] * a + d[i] * d[3] * (1 - a)) / outA;
  d[3] = outA;
}

void ShapeCanvas::Shape(const std::function<double(double, double)>& sdf,
                        const std::function<Color(double, double)>& color, double soft) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double d = sdf(x + 0.5, y + 0.5);
      // With soft 1, coverage is 1 at d = -0.5, 0.5 on the edge and 0 at d = 0.5.
      double cover = std::clamp(0.5 - d / soft, 0.0, 1.0);
      if (cover > 0) Blend(x, y, color(x + 0.5, y + 0.5), cover);
    }
}

std::shared_ptr<Texture> ShapeCanvas::Upload(Renderer& r) const {
  std::vector<uint8_t> rgba(px.size());
  for (size_t i = 0; i < px.size(); ++i)
    rgba[i] = uint8_t(std::clamp(std::lround(px[i] * 255), 0l, 255l));
  auto t = Texture::FromPixels(r, w, h, rgba);
  if (t) t->SetSmooth(true);
  return t;
}

double ShapeCanvas::RoundBox(double x, double y, double cx, double cy, double hw, double hh,
                             double rad) {
  // Measures to the box shrunk by the radius, then takes the radius off: hw 10, rad 3 and a point
  // 12 to the right on the axis give 12 - 7 - 3 = 2.
  double qx = std::fabs(x - cx) - (hw - rad), qy = std::fabs(y - cy) - (hh - rad);
  double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - rad;
}

Color ShapeCanvas::Mix(Color a, Color b, double t) {
  float k = float(std::clamp(t, 0.0, 1.0));
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}

}  // namespace plat
