/*
 * Picks one combine mode for two touching surfaces by priority and applies it to their values.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace plat {

namespace {
// Priority of combine modes when two surfaces disagree.
int Priority(PhysicMaterialCombine m) {
  // The ranks differ from the enum's numbers: Multiply is 1 there, yet outranks Minimum, which is
  // 2.
  switch (m) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
  }
  return 0;
}
}  // namespace

double PhysicMaterial::Combine(double a, PhysicMaterialCombine ma, double b,
                               PhysicMaterialCombine mb) {
  // For example 0.5 with Minimum against 0.4 with Multiply gives 0.5 × 0.4 = 0.2.
  PhysicMaterialCombine m = Priority(ma) >= Priority(mb) ? ma : mb;
  switch (m) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5;
}

}  // namespace plat
