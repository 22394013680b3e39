#include "platform/render/TiledLine.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

Color Lerp(Color a, Color b, double t) {
  float f = static_cast<float>(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

// Colour at point index `i` plus fraction `t` toward the next point.
Color ColorAt(const std::vector<Color>& colors, size_t i, double t) {
  if (colors.empty()) return Color::White();
  if (colors.size() == 1) return colors[0];
  size_t a = std::min(i, colors.size() - 1), b = std::min(i + 1, colors.size() - 1);
  return Lerp(colors[a], colors[b], t);
}

}  // namespace

std::vector<Vertex> TiledLine::Build(const std::vector<Vec2>& points,
                                     const std::vector<Color>& colors, double width,
                                     double tileLength) {
  std::vector<Vertex> out;
  double along = 0;  // distance from the line's start, keeps the repeat phase across corners
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 p = points[i], q = points[i + 1];
    Vec2 d = q - p;
    double len = d.Length();
    if (len < 1e-9) continue;
    Vec2 dir = d / len;
    Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5);
    double tile = tileLength > 0 ? tileLength : len;
    double start = tileLength > 0 ? along : 0;
    double end = start + len;
    double a = start;
    while (a < end - 1e-9) {
      // The repeat this piece belongs to; a tiny bias keeps a boundary in the next repeat.
      double k = std::floor(a / tile + 1e-9);
      double b = std::min(end, (k + 1) * tile);
      double u0 = std::clamp(a / tile - k, 0.0, 1.0);
      double u1 = std::clamp(b / tile - k, 0.0, 1.0);
      double ta = (a - start) / len, tb = (b - start) / len;
      Vec2 pa = p + d * ta, pb = p + d * tb;
      Color ca = ColorAt(colors, i, ta), cb = ColorAt(colors, i, tb);
      Vertex v0{pa + side, ca, {u0, 0}}, v1{pb + side, cb, {u1, 0}};
      Vertex v2{pb - side, cb, {u1, 1}}, v3{pa - side, ca, {u0, 1}};
      out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
      a = b;
    }
    along += len;
  }
  return out;
}

}  // namespace plat
