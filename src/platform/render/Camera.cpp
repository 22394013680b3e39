/*
 * Maps between world x and z and viewport pixels with one shared scale, PixelsPerUnit, so that
 * WorldToScreen and ScreenToWorld undo each other on the table plane.
 */
#include "platform/render/Camera.h"

namespace plat {

double Camera::FitHalfHeight(double screenWidth, double screenHeight, double halfWidth) {
  if (screenWidth <= 0) return halfWidth;  // no viewport yet: a square screen
  return halfWidth * screenHeight / screenWidth;
}

void Camera::FitWidth(double halfWidth) {
  orthographicHalfHeight = FitHalfHeight(viewport.x, viewport.y, halfWidth);
}

double Camera::PixelsPerUnit() const {
  // A viewport 1280 high with half-height 10 gives 1280 / 20 = 64; a half-height of zero gives 1
  // instead of a division by zero.
  return orthographicHalfHeight > 0 ? viewport.y / (2 * orthographicHalfHeight) : 1;
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  double k = PixelsPerUnit();
  return {viewport.x * 0.5 + (world.x - position.x) * k,
          viewport.y * 0.5 - (world.z - position.z) * k};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  double k = PixelsPerUnit();
  return {position.x + (screen.x - viewport.x * 0.5) / k, 0,
          position.z - (screen.y - viewport.y * 0.5) / k};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 p = ScreenToWorld(screen);
  return {{p.x, kRayHeight, p.z}, {0, -1, 0}};
}

}  // namespace plat
