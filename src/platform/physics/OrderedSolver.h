#pragma once
// Bullet's constraint solver, fed each island's contacts in an order fixed by where the bodies
// are (internal to the physics module).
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
};

}  // namespace plat
