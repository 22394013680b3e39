#include "aiming/GhostBall.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tableplay/ClubsCtl.h"

void GhostBall::Draw(plat::Renderer& r, const plat::Camera& camera) {
  auto clubs = clubsCtl.lock();
  plat::Color c = clubs ? clubs->auxiliarySphereColor : plat::Color::White();
  plat::Vec2 centre = camera.WorldToScreen(transform().position());
  double px = radius * camera.PixelsPerUnit();
  plat::Color fill = c;
  fill.a *= 0.18f;
  r.FillCircle(centre, px, fill);
  plat::Color rim = c;
  rim.a *= 0.9f;
  r.DrawCircle(centre, px, std::max(1.5, px * 0.12), rim);
}
