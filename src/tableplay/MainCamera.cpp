#include "tableplay/MainCamera.h"

#include <algorithm>

#include "platform/core/SceneCached.h"

MainCamera* MainCamera::Instance() {
  static plat::SceneCached<MainCamera> cache(kPath);
  return cache.Get();
}

void MainCamera::FitPlayView(plat::Camera& camera) {
  constexpr double kMinHalfWidth = 13.5, kUiWidth = 1080;
  const double w = camera.viewport.x, h = camera.viewport.y;
  if (w <= 0 || h <= 0) return camera.FitWidth(kMinHalfWidth);
  // The screen's height in interface units; what the bands leave is the table's.
  const double uiHeight = kUiWidth * h / w;
  const double forTable = std::max(uiHeight - 2 * kHudBand, 1.0);
  // Interface units per world unit that fit the table's length, and the half-width that gives.
  const double halfWidth = std::max(kMinHalfWidth, kUiWidth * kTableHalfLength / forTable);
  camera.FitWidth(halfWidth);
}
