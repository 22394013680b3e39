#pragma once
// A scene holding the real table and plain pool balls set up through PoolPhysics.
#include <string>
#include <vector>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

/// The table template in a scene stepped by hand, without an engine or a game manager.
class TableWorld {
 public:
  explicit TableWorld(bool withTable = true) : scene("TableWorld") {
    PoolPhysics::Install(scene);
    if (withTable) table = TableTemplate::Build(scene, nullptr);
  }

  /// A ball at rest at `pos` (object ball by default).
  plat::GameObject* AddBall(plat::Vec3 pos, const std::string& tag = TagMgr::Ball,
                            int layer = 0) {
    plat::GameObject* go = scene.CreateObject("Ball_" + std::to_string(balls.size()));
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    PoolPhysics::SetupBallBody(*go);
    balls.push_back(go);
    return go;
  }
  static plat::Rigidbody* Body(plat::GameObject* ball) {
    return ball->GetComponent<plat::Rigidbody>();
  }
  /// A cue strike: impulse `power` along `dir`, `height` above the centre (negative: below).
  static void Strike(plat::GameObject* ball, plat::Vec3 dir, double power, double height = 0) {
    plat::Rigidbody* rb = Body(ball);
    rb->AddForceAtPosition(dir.Normalized() * power, rb->position() + plat::Vec3{0, height, 0},
                           plat::ForceMode::Impulse);
  }
  /// Fixed steps of the game; end-of-frame destructions run after each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      scene.FixedStep(PoolPhysics::kFixedStep);
      scene.FlushDestroyed();
    }
  }
  plat::PhysicsWorld& world() { return scene.System<plat::PhysicsWorld>(); }

  plat::Scene scene;
  plat::GameObject* table = nullptr;
  std::vector<plat::GameObject*> balls;
};

/// What the game does to a ball entering a pocket's trigger, without the rest of the rules: it
/// is moved to the pocket's entry point on the tube layer and left to gravity, speed kept.
inline void DropIntoTube(plat::GameObject& ball, const BallBagCtl& bag) {
  auto* rb = ball.GetComponent<plat::Rigidbody>();
  plat::Vec3 v = rb->velocity();
  rb->SetPosition(bag.GetIntoPoint());
  ball.SetLayer(LayerMgr::Tube);
  rb->SetConstraints(plat::RigidbodyConstraints::None);
  rb->SetVelocity(v);
}
