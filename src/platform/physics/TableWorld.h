#pragma once
// Bullet's discrete world with shortcuts for what a pool table is made of (internal to the
// physics module).
#include <btBulletDynamicsCommon.h>

namespace plat {

/// Every shortcut gives exactly the numbers of Bullet's own path; bodies that need the general
/// path still take it, in the same order, one at a time.
///  - Damping is always 0 (drag is applied by PhysicsWorld), so Bullet's damping is skipped.
///  - Sleeping bodies are not predicted: nothing reads the prediction of a resting body.
///  - A sphere body moves by its velocity only; turning it would be undone after the sub-step,
///    so its orientation is left as it is (identity) instead of integrated.
///  - Speculative-contact restitution is never enabled, so it is not looked at.
class TableWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  /// Predicts where each awake body ends the sub-step (spheres: by their velocity only).
  void predictUnconstraintMotion(btScalar h) override;
  /// Sweeps only the bodies Bullet's continuous test would sweep.
  void createPredictiveContacts(btScalar h) override;
  /// Moves each awake body to the end of the sub-step (spheres keep their orientation).
  void integrateTransforms(btScalar h) override;

 private:
  /// Whether Bullet's continuous test would sweep this moving sphere over the sub-step.
  bool NeedsSweep(const btRigidBody& b, double h) const;
};

}  // namespace plat
