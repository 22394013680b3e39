#include "presentation/BallRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

using namespace plat;


BallPainter& BallRenderer::Painter() {
  static BallPainter painter;
  return painter;
}

void BallRenderer::Draw(Renderer& renderer, const Camera& camera) {
  const Transform& t = gameObject().transform();
  Vec2 at = camera.WorldToScreen(t.position());
  double px = radius * camera.PixelsPerUnit();
  if (shadow) Painter().DrawShadow(renderer, at, px);
  Painter().DrawBall(renderer, look, t.rotation(), at, px);
}
