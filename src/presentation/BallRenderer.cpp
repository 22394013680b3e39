#include "presentation/BallRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

using namespace plat;


BallPainter& BallRenderer::Painter() {
  static BallPainter painter;
  return painter;
}

BallRenderer::Sink BallRenderer::SinkAt(double depth) {
  if (!(depth > 0)) return {};
  double k = std::min(depth / kSinkDepth, 1.0);
  k = k * k * (3 - 2 * k);
  Sink s;
  s.scale = 1 - 0.4 * k;
  s.brightness = float(k >= 1 ? 0 : 1 - 0.9 * k);
  // The shadow leaves the cloth with the ball: gone once it is half a radius down.
  s.shadow = float(std::max(0.0, 1 - depth / 0.25));
  return s;
}

void BallRenderer::Draw(Renderer& renderer, const Camera& camera) {
  const Transform& t = gameObject().transform();
  Vec3 pos = t.position();
  Vec2 at = camera.WorldToScreen(pos);
  // Balls rest with their centres on the table plane (y = 0).
  Sink sink = SinkAt(-pos.y);
  if (sink.brightness <= 0) return;
  double px = radius * camera.PixelsPerUnit() * sink.scale;
  if (shadow && sink.shadow > 0) Painter().DrawShadow(renderer, at, px, sink.shadow);
  float b = sink.brightness;
  Painter().DrawBall(renderer, look, t.rotation(), at, px, {b, b, b, 1});
}
