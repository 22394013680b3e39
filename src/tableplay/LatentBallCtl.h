#pragma once
// A marker that shows one waiting ball and its place in the queue.
#include <memory>
#include <string>

#include "leveldata/Ball.h"
#include "platform/render/Renderable.h"

/// Drawn as a flat disc in the ball's colour with its queue number, at the ball's level spot.
class LatentBallCtl : public plat::Renderable {
 public:
  /// Material path of the marker: "Material/LatentBall/Material_LatentBall_<type>_<colour>".
  std::string material;
  /// The queue number shown on the marker.
  std::string text;
  ::Ball ball;

  void Init(const ::Ball& ball, int index);
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
};
