#pragma once
// Payload of the Pow event: how the cue ball was struck.
#include "platform/core/Math.h"

/// Built by ClubsCtl::Pow, raised as std::shared_ptr<PowParameter>, copied into the new Round.
struct PowParameter {
  /// Unit shot direction on the table plane (y is 0).
  plat::Vec3 PowDire;
  /// Power 0..1, already truncated to hundredths.
  double PowValue = 0;
  /// Spin point at the moment of the shot (x across the ball, y up).
  plat::Vec2 AimingPoint;
};
