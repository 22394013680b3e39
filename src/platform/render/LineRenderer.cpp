/*
 * Turns world points into screen points, each with its own colour, and passes them to
 * Renderer::DrawTiledLine. The optional outline goes first so that the line covers its middle.
 * Lengths use x and z alone, so height does not affect the gradient.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace plat {
namespace {

double PlaneDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

double LineRenderer::Length() const {
  double len = 0;
  for (size_t i = 1; i < positions.size(); ++i)
    len += PlaneDistance(positions[i - 1], positions[i]);
  return len;
}

void LineRenderer::Draw(Renderer& renderer, const Camera& camera) {
  if (positions.size() < 2 || width <= 0) return;
  double total = Length();
  // Points that all coincide give length 0, which would divide by zero below.
  if (total <= 0) return;
  std::vector<Vec2> points;
  std::vector<Color> colors;
  double along = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) along += PlaneDistance(positions[i - 1], positions[i]);
    // Points 0, 1 and 4 units along get t 0, 0.25 and 1.
    float t = float(along / total);
    points.push_back(camera.WorldToScreen(positions[i]));
    colors.push_back({startColor.r + (endColor.r - startColor.r) * t,
                      startColor.g + (endColor.g - startColor.g) * t,
                      startColor.b + (endColor.b - startColor.b) * t,
                      startColor.a + (endColor.a - startColor.a) * t});
  }
  double k = camera.PixelsPerUnit();
  if (outline.a > 0 && outlineWidth > 0) {
    // The same dashes, wider and dark, under the line: every dash gets its own edge.
    std::vector<Color> under;
    // Multiplying by the line's alpha lets the outline fade with it.
    for (auto& c : colors) under.push_back({outline.r, outline.g, outline.b, outline.a * c.a});
    // A width of 0.2 at 100 pixels per unit with a 2 pixel outline gives 24.
    renderer.DrawTiledLine(points, under, width * k + 2 * outlineWidth, texture.get(),
                           tileLength * k);
  }
  renderer.DrawTiledLine(points, colors, width * k, texture.get(), tileLength * k);
}

}  // namespace plat
