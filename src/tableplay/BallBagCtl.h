#pragma once
// One pocket: its mouth trigger turns a ball entering it into a drop event.
#include <memory>

#include "leveldata/BallBagType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
}

/// Sits on the pocket object whose trigger sphere covers the mouth (layer Tigger).
class BallBagCtl : public plat::Component {
 public:
  BallBagType ballBagType = BallBagType::LeftTop;
  /// The point auto-aim and the landing-area placement aim at.
  std::weak_ptr<plat::GameObject> autoAimPoint;
  /// The point a dropping ball is drawn to before it falls down the tube.
  std::weak_ptr<plat::GameObject> intoPoint;

  /// World position of `autoAimPoint` (the pocket's own position when it is gone).
  plat::Vec3 GetAutoAimPoint() const;
  /// World position of `intoPoint` (the pocket's own position when it is gone).
  plat::Vec3 GetIntoPoint() const;

  /// During a shot: the cue ball raises MainBallDrop (not in the tutorial level), an object
  /// ball raises BallDrop. Outside a shot nothing happens. A preview copy starts its own drop.
  void OnTriggerEnter(const plat::Collision& collision) override;
};
