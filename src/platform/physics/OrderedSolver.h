#pragma once
// Bullet's constraint solver, fed each island's contacts in an order fixed by where the bodies
// are (internal to the physics module).
#include <array>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace plat {

/// Bullet hands a solver the contacts of an island in the order its caches happen to hold them,
/// which depends on everything the world ever held. A second world built from the same state
/// (the trajectory preview) would then solve a touching cluster in another order and drift by
/// rounding. This solver first sorts the contacts by the positions of the two bodies.
class OrderedSolver : public btSequentialImpulseConstraintSolver {
 public:
  /// Sorts `manifold` in place, then solves as Bullet does.
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifold,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                      btDispatcher* dispatcher) override;

 private:
  /// A manifold's sort key (the two bodies' positions, lower first) beside its place in the
  /// island; kept between calls to reuse its memory.
  using Point = std::array<double, 3>;
  struct Keyed {
    std::pair<Point, Point> key;
    int index;
  };
  std::vector<Keyed> keyed_;
  std::vector<int> indices_;  // the island's places in sorted order
  std::vector<btPersistentManifold*> order_;
};

}  // namespace plat
