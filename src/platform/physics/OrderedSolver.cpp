#include "platform/physics/OrderedSolver.h"

#include <algorithm>
#include <array>
#include <utility>

namespace plat {

namespace {

using Point = std::array<double, 3>;

Point At(const btCollisionObject* o) {
  const btVector3& p = o->getWorldTransform().getOrigin();
  return {double(p.x()), double(p.z()), double(p.y())};
}

// The two bodies' positions, lower first: the same pair gives the same key whichever way round
// Bullet holds it.
std::pair<Point, Point> Key(const btPersistentManifold* m) {
  Point a = At(m->getBody0()), b = At(m->getBody1());
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

}  // namespace

btScalar OrderedSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifold, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
  if (numManifolds > 1) {
    // Keys worked out once per manifold; equal keys keep their island order (a stable sort).
    keyed_.clear();
    for (int i = 0; i < numManifolds; ++i) keyed_.push_back({Key(manifold[i]), i});
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& x, const Keyed& y) {
      return x.key < y.key || (!(y.key < x.key) && x.index < y.index);
    });
    order_.assign(manifold, manifold + numManifolds);
    for (int i = 0; i < numManifolds; ++i) manifold[i] = order_[keyed_[i].index];
  }
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifold, numManifolds,
                                                         constraints, numConstraints, info,
                                                         debugDrawer, dispatcher);
}

}  // namespace plat
