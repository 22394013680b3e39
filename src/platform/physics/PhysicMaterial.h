#pragma once
// Surface properties of a collider: friction, bounciness and how two surfaces combine them.
#include <string>

namespace plat {

/// How the values of two touching surfaces are combined. Numbered like the mainstream engine
/// (tuning windows set the mode by this index). When the two surfaces ask for different modes,
/// the one of higher priority wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

/// A surface material, shared by pointer between colliders. Its values may be changed while the
/// world runs; every collider using it picks up the change at the next physics step.
struct PhysicMaterial {
  std::string name;
  /// Friction while sliding. The solver has a single friction coefficient, which is this one.
  double dynamicFriction = 0.6;
  /// Friction at rest; kept for tuning tools, the solver uses dynamicFriction.
  double staticFriction = 0.6;
  /// Restitution in 0..1: 0 keeps no bounce, 1 bounces without loss.
  double bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  /// Combines two values with the winning mode of the two surfaces.
  static double Combine(double a, PhysicMaterialCombine ma, double b, PhysicMaterialCombine mb);
};

}  // namespace plat
