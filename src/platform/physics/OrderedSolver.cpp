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
    // Indices are sorted, not the keys themselves (the same comparisons give the same order,
    // and less is moved). The six coordinates are compared in turn, as the pair of arrays
    // would be, without going through the pair and the arrays.
    indices_.resize(numManifolds);
    for (int i = 0; i < numManifolds; ++i) indices_[i] = i;
    const Keyed* keys = keyed_.data();
    std::sort(indices_.begin(), indices_.end(), [keys](int i, int j) {
      const auto& x = keys[i].key;
      const auto& y = keys[j].key;
      for (int k = 0; k < 3; ++k) {
        if (x.first[k] < y.first[k]) return true;
        if (y.first[k] < x.first[k]) return false;
      }
      for (int k = 0; k < 3; ++k) {
        if (x.second[k] < y.second[k]) return true;
        if (y.second[k] < x.second[k]) return false;
      }
      return i < j;
    });
    order_.assign(manifold, manifold + numManifolds);
    for (int i = 0; i < numManifolds; ++i) manifold[i] = order_[indices_[i]];
  }
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifold, numManifolds,
                                                         constraints, numConstraints, info,
                                                         debugDrawer, dispatcher);
}

}  // namespace plat
