#pragma once
// A ball's companion object: follows the ball and takes the taps meant for it.
#include <memory>

#include "platform/core/Component.h"

namespace plat {
class GameObject;
}
class BallCtlBase;

/// On the companion created from "Prefabs/Ball/BallIncidentalCtl" (tag "BallIncidentalCtl").
class BallIncidentalCtl : public plat::Component {
 public:
  /// The ball's scene node and controller.
  std::weak_ptr<plat::GameObject> trans;
  std::weak_ptr<BallCtlBase> ballCtl;

  /// Binds the companion to its ball and moves it there.
  void Init(const std::shared_ptr<BallCtlBase>& ball);
  /// A tap on the ball: aim at an object ball, or open the cue-ball move window when allowed.
  void Select();
  /// Follows the ball, once per fixed step: the companion is a trigger in the physics world,
  /// and moving it at frame times would change the order in which the solver meets contacts.
  void FixedUpdate() override;
};
