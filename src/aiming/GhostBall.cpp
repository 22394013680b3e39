#include "aiming/GhostBall.h"

#include <algorithm>

#include "aiming/ClubsCtl.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

void GhostBall::Draw(plat::Renderer& r, const plat::Camera& camera) {
  auto clubs = clubsCtl.lock();
  plat::Color c = clubs ? clubs->auxiliarySphereColor : plat::Color::White();
  plat::Vec2 centre = camera.WorldToScreen(transform().position());
  double px = radius * camera.PixelsPerUnit();
  // A see-through ball: a faint body lit toward the top left, a bright rim and a dark edge
  // outside it, so it reads on every cloth and never looks like a real ball.
  plat::Color fill = c;
  fill.a *= 0.16f;
  plat::Color core = c;
  core.a *= 0.04f;
  r.FillRadial(centre, px, core, fill);
  double rimWidth = std::max(1.5, px * 0.12);
  r.DrawCircle(centre, px + rimWidth * 0.5 + 0.75, 1.5, {0.02f, 0.03f, 0.04f, 0.45f * c.a});
  plat::Color rim = c;
  rim.a *= 0.9f;
  r.DrawCircle(centre, px, rimWidth, rim);
  plat::Color glint = c;
  glint.a *= 0.35f;
  r.FillCircle({centre.x - px * 0.35, centre.y - px * 0.35}, px * 0.18, glint);
}
