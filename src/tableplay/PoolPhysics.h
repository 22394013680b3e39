#pragma once
// The pool feel: simulation step, materials, ball bodies, layer table and the cloth model.
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace plat {
class GameObject;
class PhysicsWorld;
class Scene;
}  // namespace plat

/// A scene system that gives a scene's physics world the game's settings and runs the cloth
/// model (sliding and rolling friction, rolling resistance, spin decay) on every ball it tracks.
///
/// Balls on the table move in the plane y = 0 (FreezePositionY): they never hop, and the cloth
/// is modelled here instead of through bed contacts, which makes resting balls exactly still.
/// Bullet handles ball-ball, ball-cushion and tube contacts; the cloth runs once per fixed step
/// after the world's sub-steps, on bodies whose constraints still freeze y (a ball falling
/// down a pocket tube has its constraints released and is left to gravity).
class PoolPhysics : public plat::SceneSystem {
 public:
  /// Simulation step: 1/60 s, split into 4 sub-steps of 1/240 s. A full-power cue ball
  /// (impulse 85 on mass 1: 85 units/s) moves 0.35 units per sub-step, under a radius, so
  /// discrete contacts catch every ball and cushion (CCD on balls is the backstop). Every rule
  /// counts time in these fixed steps; shot and preview must never use another step. A stored
  /// replay is played at the sub-step count it was recorded with (8 before this count).
  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr int kSubSteps = 4;
  /// Gravity in world units: 9.81 m/s² with one unit = one ball diameter (57.15 mm).
  static constexpr double kGravity = 9.81 / 0.05715;
  static constexpr double kBallRadius = 0.5;
  static constexpr double kBallMass = 1.0;
  /// Constraints of a ball on the table (restore these after a fall through a tube).
  static constexpr int kBallConstraints = plat::RigidbodyConstraints::FreezePositionY;

  /// Cloth model, tunable at run time (debug windows).
  struct Cloth {
    double slidingFriction = 0.2;   ///< cloth friction while the contact point slips
    double rollingResistance = 0.012;  ///< rolling deceleration = this × gravity
    double spinDeceleration = 10;   ///< rad/s² lost by spin about the vertical axis
  };
  static Cloth cloth;

  /// Shared surface materials (their values may be tuned while running).
  static const std::shared_ptr<plat::PhysicMaterial>& BallMaterial();
  static const std::shared_ptr<plat::PhysicMaterial>& CushionMaterial();
  static const std::shared_ptr<plat::PhysicMaterial>& BedMaterial();
  static const std::shared_ptr<plat::PhysicMaterial>& TubeMaterial();

  /// Which layers meet (see the .cpp for the table); used for every world of the game.
  static bool LayersCollide(int a, int b);
  /// Writes the game's layer table into a world.
  static void ApplyLayerCollision(plat::PhysicsWorld& world);

  /// Gives the scene's world the game's settings (sub-steps, gravity, layers), sets the
  /// engine's fixed step and returns the scene's PoolPhysics. Safe to call again.
  static PoolPhysics& Install(plat::Scene& scene);
  /// Makes `ball` a pool ball: sphere collider of radius 0.5 with the ball material and a
  /// body of mass 1 frozen in y, tracked by the cloth model. Reuses existing components.
  static plat::Rigidbody* SetupBallBody(plat::GameObject& ball);
  /// One step of the cloth model on one body's velocities (also used by tests and tools).
  static void ApplyCloth(plat::Rigidbody& body, double dt);

  explicit PoolPhysics(plat::Scene& scene);
  /// Tracks a ball body for the cloth model (a body tracked twice is stepped once).
  void Track(plat::Rigidbody& body);
  /// The cloth model on every tracked ball that rests on the cloth.
  void FixedStep(double dt) override;
  void OnSceneEnd() override { balls_.clear(); }

 private:
  std::vector<std::weak_ptr<plat::Rigidbody>> balls_;
};
