#pragma once
// The ball templates "Prefabs/Ball/Ball_<type>_<colour>", "Prefabs/Ball/BallIncidentalCtl" and
// the trajectory preview's two ball templates.
#include <string>

#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"

namespace plat {
class GameObject;
class Scene;
}  // namespace plat

/// Builds ball objects: a pool-ball body, its look and its controller.
class BallTemplates {
 public:
  static constexpr const char* kIncidentalPath = "Prefabs/Ball/BallIncidentalCtl";
  /// The trajectory preview's balls: bodies and controllers like the real ones, marked as
  /// simulation copies, drawing nothing.
  static constexpr const char* kSimulateMainBallPath = "Prefabs/PhysicsSimulate/MainBall";
  static constexpr const char* kSimulateBallPath = "Prefabs/PhysicsSimulate/Ball";
  /// "Prefabs/Ball/Ball_" + type number + "_" + colour number.
  static std::string PathOf(BallType type, BallColor color);
  /// Registers a template for every known ball and the companion template (idempotent).
  static void Register();
  /// A cue ball (tag "MainBall", layer Hide) or an object ball (tag "Ball", default layer).
  static plat::GameObject* BuildBall(plat::Scene& scene, plat::GameObject* parent, BallType type,
                                     BallColor color);
  /// A preview copy of the cue ball (`cue`) or of an object ball.
  static plat::GameObject* BuildSimulationBall(plat::Scene& scene, plat::GameObject* parent,
                                               bool cue);
  /// Puts a kept preview copy made by BuildSimulationBall back to how it was built (layer and
  /// body settings, controller state); the object must be inactive.
  static void ResetSimulationBall(plat::GameObject& obj, bool cue);
  /// A companion: tag "BallIncidentalCtl", layer Tigger, a trigger sphere that takes taps.
  static plat::GameObject* BuildIncidental(plat::Scene& scene, plat::GameObject* parent);
};
