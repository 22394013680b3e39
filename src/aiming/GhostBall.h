#pragma once
// The ghost ball: a ring with a faint fill where the cue ball will first touch something.
#include <memory>

#include "platform/render/Renderable.h"

class ClubsCtl;

/// Drawn at its object's position in the colour the cue controller chose (white: legal aim,
/// red: a ball that may not be pocketed now).
class GhostBall : public plat::Renderable {
 public:
  std::weak_ptr<ClubsCtl> clubsCtl;
  double radius = 0.5;  ///< world units
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
};
