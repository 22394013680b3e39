#include "platform/physics/TableWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/physics/BulletMath.h"

namespace plat {

namespace {

// Width of the box grid's cells (a ball's diameter is 1; a step moves it 0.35 at most).
constexpr double kGridCell = 1.5;
// Places the box grid covers (beyond them it is one cell).
constexpr double kGridLimit = 1e6;
// Cells along the box grid's longer side at most (wider cells beyond).
constexpr double kGridCells = 256;

bool IsSphereBody(const btCollisionObject* o) { return HasFlag(*o, kSphereBody); }

// A sphere body that gravity cannot move (held in a plane, or weightless): between contacts it
// goes in a straight line, so when it meets something can be solved for exactly.
bool IsGlidingSphere(const btCollisionObject* o) {
  if (!IsSphereBody(o)) return false;
  const btRigidBody* b = btRigidBody::upcast(o);
  return b && (b->getGravity() * b->getLinearFactor()).isZero();
}

// The velocity a body moves by in this sub-step (0 for a resting or static object).
btVector3 MotionOf(const btCollisionObject* o) {
  const btRigidBody* b = btRigidBody::upcast(o);
  if (!b || !b->isActive() || b->isStaticOrKinematicObject()) return btVector3(0, 0, 0);
  return b->getLinearVelocity();
}

// First time in [0, limit) at which two spheres, `p` apart and moving at `w` relative to each
// other, close to a centre distance of `reach`; `limit` when they do not, or when they close
// slower than `slowest`.
double SphereSphereTime(const btVector3& p, const btVector3& w, double reach, double limit,
                        double slowest) {
  double c = p.length2() - reach * reach;
  double b = p.dot(w);
  double a = w.length2();
  if (c <= 0 || b >= 0 || a <= 0) return limit;  // already within reach, or not closing
  if (-b < slowest * std::sqrt(p.length2())) return limit;  // closing too slowly to matter
  double disc = b * b - a * c;
  if (disc < 0) return limit;
  double t = c / (-b + std::sqrt(disc));  // the smaller root, without cancellation
  return t < limit ? t : limit;
}

// Distance from a point to a box shape in its own frame, edges rounded by the margin as in
// Bullet's sphere-box test.
double BoxDistance(const btBoxShape& box, const btVector3& local) {
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  btVector3 q(btMax(-half.x(), btMin(half.x(), local.x())),
              btMax(-half.y(), btMin(half.y(), local.y())),
              btMax(-half.z(), btMin(half.z(), local.z())));
  return (local - q).length() - box.getMargin();
}

// First time in [0, limit) at which a sphere moving by `v` from `centre` comes within `reach`
// of a resting box; `limit` when it does not within the step or closes slower than `slowest`. The distance to a convex shape
// along a straight path is convex, so once the end is within reach the first crossing is
// found by halving.
double SphereBoxTime(const btCollisionObject& boxObj, const btVector3& centre,
                     const btVector3& v, double reach, double limit, double slowest) {
  const auto& box = static_cast<const btBoxShape&>(*boxObj.getCollisionShape());
  const btTransform& t = boxObj.getWorldTransform();
  btVector3 from = t.invXform(centre);
  btVector3 step = t.getBasis().transpose() * v;
  double now = BoxDistance(box, from);
  if (now <= reach || now - step.length() * limit > reach) return limit;  // within, or far
  double then = BoxDistance(box, from + step * limit);
  if (then > reach || now - then < slowest * limit) return limit;  // apart, or closing slowly
  double lo = 0, hi = limit;
  for (int i = 0; i < 64 && lo < hi; ++i) {
    double mid = 0.5 * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    (BoxDistance(box, from + step * mid) > reach ? lo : hi) = mid;
  }
  return hi;
}

}  // namespace


void TableWorld::predictUnconstraintMotion(btScalar h) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (b->isStaticOrKinematicObject() || !b->isActive()) continue;
    if (IsSphereBody(b)) {
      btTransform& t = b->getInterpolationWorldTransform();
      t.setBasis(b->getWorldTransform().getBasis());
      t.setOrigin(b->getWorldTransform().getOrigin() + b->getLinearVelocity() * h);
    } else {
      b->predictIntegratedTransform(h, b->getInterpolationWorldTransform());
    }
  }
}

void TableWorld::createPredictiveContacts(btScalar h) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (!IsSphereBody(b) || NeedsSweep(*b, h)) {
      createPredictiveContactsInternal(&b, 1, h);
    } else {
      b->setHitFraction(1);
    }
  }
}

void TableWorld::integrateTransforms(btScalar h) {
  advanced_ = stopAtContacts ? FirstContactTime(h) : h;
  h = advanced_;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (!IsSphereBody(b) || NeedsSweep(*b, h)) {
      integrateTransformsInternal(&b, 1, h);
      continue;
    }
    b->setHitFraction(1);
    if (!b->isActive() || b->isStaticOrKinematicObject()) continue;
    const btTransform& now = b->getWorldTransform();
    btTransform to(now.getBasis(), now.getOrigin() + b->getLinearVelocity() * h);
    if (!fastPaths) {
      b->proceedToTransform(to);
      continue;
    }
    // What proceedToTransform sets, less its inertia update: the orientation is unchanged, so
    // the world inertia it would work out again is the one the body holds.
    b->setInterpolationWorldTransform(to);
    b->setInterpolationLinearVelocity(b->getLinearVelocity());
    b->setInterpolationAngularVelocity(b->getAngularVelocity());
    b->setWorldTransform(to);
  }
}

void TableWorld::internalSingleStepSimulation(btScalar h) {
  if (!fastPaths) {
    contactsLookedAt_ = true;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(h);
    return;
  }
  // Bullet's sequence, call for call; only the islands and the solving may be replaced.
  if (m_internalPreTickCallback) (*m_internalPreTickCallback)(this, h);
  predictUnconstraintMotion(h);
  btDispatcherInfo& info = getDispatchInfo();
  info.m_timeStep = h;
  info.m_stepCount = 0;
  info.m_debugDraw = getDebugDrawer();
  createPredictiveContacts(h);
  // Bullet's performDiscreteCollisionDetection, less the pass over the pairs when none of
  // them would be looked at (no awake object in any pair).
  updateAabbs();
  computeOverlappingPairs();
  contactsLookedAt_ = !PairsIdle();
  if (contactsLookedAt_)
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(),
                                             info, m_dispatcher1);
  if (!SolveAlone(h) && !SolveIslands(h)) {
    calculateSimulationIslands();
    getSolverInfo().m_timeStep = h;
    solveConstraints(getSolverInfo());
  }
  integrateTransforms(h);
  updateActions(h);
  updateActivationState(h);
  if (m_internalTickCallback) (*m_internalTickCallback)(this, h);
}

bool TableWorld::PairsIdle() const {
  // The dispatcher passes a pair whose objects are both asleep, unless one was just put to
  // sleep by code (see TableDispatcher).
  const btOverlappingPairCache* pairs = m_broadphasePairCache->getOverlappingPairCache();
  const btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  for (int i = 0, n = pairs->getNumOverlappingPairs(); i < n; ++i) {
    auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive() || HasFlag(*a, kJustAsleep) || HasFlag(*b, kJustAsleep))
      return false;
  }
  return true;
}

bool TableWorld::SolveAlone(double h) {
  if (m_constraints.size() > 0 || m_predictiveManifolds.size() > 0) return false;
  // At most one awake body, and it fully awake: every other island sleeps and stays asleep,
  // and that body's island is itself (a body wanting to sleep is put to sleep by the islands).
  btRigidBody* alone = nullptr;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    int state = b->getActivationState();
    if (state == ISLAND_SLEEPING) continue;
    if (alone || state != ACTIVE_TAG || b->isStaticOrKinematicObject()) return false;
    alone = b;
  }
  // A pair with another body (awake or not) would join the two islands.
  if (alone && alone->mergesSimulationIslands()) {
    btOverlappingPairCache* pairs = m_broadphasePairCache->getOverlappingPairCache();
    const btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
    for (int i = 0, n = pairs->getNumOverlappingPairs(); i < n; ++i) {
      auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
      if ((a == alone && b->mergesSimulationIslands()) ||
          (b == alone && a->mergesSimulationIslands()))
        return false;
    }
  }
  // The contacts the islands would hand the solver: those of the awake body that need a
  // response. Any other awake contact, or a kinematic object that could wake what it touches,
  // takes the general path.
  alone_.clear();
  for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING)
      continue;
    if ((a->isKinematicObject() && a->hasContactResponse()) ||
        (b->isKinematicObject() && b->hasContactResponse()))
      return false;
    if (!m_dispatcher1->needsResponse(a, b)) continue;
    if (a != alone && b != alone) return false;
    alone_.push_back(m);
  }
  // The solver orders contacts by where their bodies are; two at the same place would keep
  // the islands' order, which is not worked out here.
  for (size_t i = 0; i < alone_.size(); ++i) {
    const btCollisionObject* oi = alone_[i]->getBody0() == alone ? alone_[i]->getBody1()
                                                                  : alone_[i]->getBody0();
    for (size_t j = 0; j < i; ++j) {
      const btCollisionObject* oj = alone_[j]->getBody0() == alone ? alone_[j]->getBody1()
                                                                    : alone_[j]->getBody0();
      if (oi->getWorldTransform().getOrigin() == oj->getWorldTransform().getOrigin())
        return false;
    }
  }
  // What the islands hand the solver: the awake body with its contacts, or nothing at all.
  getSolverInfo().m_timeStep = h;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
  if (alone) {
    btCollisionObject* body = alone;
    m_constraintSolver->solveGroup(&body, 1, alone_.empty() ? nullptr : alone_.data(),
                                   int(alone_.size()), nullptr, 0, getSolverInfo(),
                                   m_debugDrawer, m_dispatcher1);
  }
  m_constraintSolver->allSolved(getSolverInfo(), m_debugDrawer);
  ++aloneSteps_;
  return true;
}

void TableWorld::GatherMovers() {
  if (!moversChanged_) return;
  movers_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING) {
      o->setIslandTag(-1);  // what the islands leave on a static each sub-step
      o->setCompanionId(-2);
      o->setHitFraction(1);
    } else {
      movers_.push_back(o);
    }
  }
  moversChanged_ = false;
}

void TableWorld::updateAabbs() {
  if (!fastPaths || m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  GatherMovers();
  for (btCollisionObject* o : movers_)
    if (o->isActive()) updateSingleAabb(o);
}

namespace {
// The island a contact belongs to: that of its first body unless that one is in none.
int IslandOf(const btPersistentManifold* m) {
  const btCollisionObject* a = m->getBody0();
  return a->getIslandTag() >= 0 ? a->getIslandTag() : m->getBody1()->getIslandTag();
}
struct ByIsland {
  bool operator()(const btPersistentManifold* x, const btPersistentManifold* y) const {
    return IslandOf(x) < IslandOf(y);
  }
};
}  // namespace

bool TableWorld::SolveIslands(double h) {
  btContactSolverInfo& info = getSolverInfo();
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  // Bullet gathers every island's contacts into one solve unless they pass the batch size.
  if (m_constraints.size() > 0 || m_predictiveManifolds.size() > 0 ||
      info.m_minimumSolverBatchSize <= 1 ||
      m_dispatcher1->getNumManifolds() > info.m_minimumSolverBatchSize ||
      !islands.getSplitIslands())
    return false;
  GatherMovers();
  btUnionFind& find = islands.getUnionFind();

  // calculateSimulationIslands: one element per body that can move, joined along the pairs.
  int count = 0;
  for (btCollisionObject* o : movers_) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(count++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  find.reset(count);
  btOverlappingPairCache* pairs = m_broadphasePairCache->getOverlappingPairCache();
  const btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  for (int i = 0, n = pairs->getNumOverlappingPairs(); i < n; ++i) {
    auto* a = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
    if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands())
      find.unite(a->getIslandTag(), b->getIslandTag());
  }
  int index = 0;
  for (btCollisionObject* o : movers_) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(find.find(index));
      find.getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }

  getSolverInfo().m_timeStep = h;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());

  // buildIslands: an island sleeps when none of its bodies wants to stay awake; otherwise its
  // sleeping bodies are woken to want sleep.
  // Bullet's sortIslands: each element takes its island's id, then they are sorted by it. The
  // sort is the same for the same elements as last time (the islands seldom change between
  // sub-steps), so its result is kept and used again then.
  const int elements = find.getNumElements();
  for (int i = 0; i < elements; ++i) find.getElement(i).m_id = find.find(i);
  auto element = [&](int i) {
    return std::pair<int, int>{find.getElement(i).m_id, find.getElement(i).m_sz};
  };
  elementSort_.Order(elements, element, [&] { find.sortIslands(); }, element,
                     [&](int i, std::pair<int, int> e) {
                       find.getElement(i).m_id = e.first;
                       find.getElement(i).m_sz = e.second;
                     });
  for (int start = 0, end = 0; start < elements; start = end) {
    const int id = find.getElement(start).m_id;
    for (end = start + 1; end < elements && find.getElement(end).m_id == id; ++end) {
    }
    bool allSleeping = true;
    for (int k = start; k < end; ++k) {
      const btCollisionObject* o = m_collisionObjects[find.getElement(k).m_sz];
      if (o->getIslandTag() == id && (o->getActivationState() == ACTIVE_TAG ||
                                      o->getActivationState() == DISABLE_DEACTIVATION))
        allSleeping = false;
    }
    for (int k = start; k < end; ++k) {
      btCollisionObject* o = m_collisionObjects[find.getElement(k).m_sz];
      if (o->getIslandTag() != id) continue;
      if (allSleeping) {
        o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
        o->setActivationState(WANTS_DEACTIVATION);
        o->setDeactivationTime(0);
      }
    }
  }
  // The contacts of awake objects that need a response; an awake kinematic object wakes what
  // it touches.
  islandManifolds_.resize(0);
  for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    auto* a = const_cast<btCollisionObject*>(m->getBody0());
    auto* b = const_cast<btCollisionObject*>(m->getBody1());
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING)
      continue;
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
        a->hasContactResponse())
      b->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
        b->hasContactResponse())
      a->activate();
    if (m_dispatcher1->needsResponse(a, b)) islandManifolds_.push_back(m);
  }

  // processIslands: the awake islands' bodies and contacts in island order, solved together.
  // Sorted by island as Bullet sorts them; the same list as last time sorts the same way.
  const int manifolds = islandManifolds_.size();
  manifoldSort_.Order(
      manifolds,
      [&](int i) {
        return std::pair<btPersistentManifold*, int>{islandManifolds_[i],
                                                     IslandOf(islandManifolds_[i])};
      },
      [&] { islandManifolds_.quickSort(ByIsland()); }, [&](int i) { return islandManifolds_[i]; },
      [&](int i, btPersistentManifold* m) { islandManifolds_[i] = m; });
  islandBodies_.resize(0);
  solveManifolds_.resize(0);
  for (int start = 0, end = 0, from = 0; start < elements; start = end) {
    const int id = find.getElement(start).m_id;
    const int firstBody = islandBodies_.size();
    bool sleeping = true;
    for (end = start; end < elements && find.getElement(end).m_id == id; ++end) {
      btCollisionObject* o = m_collisionObjects[find.getElement(end).m_sz];
      islandBodies_.push_back(o);
      sleeping = sleeping && !o->isActive();
    }
    int to = from;
    if (from < manifolds && IslandOf(islandManifolds_[from]) == id)
      for (to = from + 1; to < manifolds && IslandOf(islandManifolds_[to]) == id; ++to) {
      }
    if (sleeping) {
      islandBodies_.resize(firstBody);
    } else {
      for (int k = from; k < to; ++k) solveManifolds_.push_back(islandManifolds_[k]);
    }
    from = to;
  }
  m_constraintSolver->solveGroup(islandBodies_.size() ? &islandBodies_[0] : nullptr,
                                 islandBodies_.size(),
                                 solveManifolds_.size() ? &solveManifolds_[0] : nullptr,
                                 solveManifolds_.size(), nullptr, 0, info, m_debugDrawer,
                                 m_dispatcher1);
  m_constraintSolver->allSolved(info, m_debugDrawer);
  ++islandSteps_;
  return true;
}

void TableWorld::saveKinematicState(btScalar h) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
      b->saveKinematicState(h);
  }
}

void TableWorld::synchronizeMotionStates() {
  bool any = !fastPaths || m_synchronizeAllMotionStates;
  for (int i = 0; i < m_nonStaticRigidBodies.size() && !any; ++i)
    any = m_nonStaticRigidBodies[i]->getMotionState() != nullptr;
  if (any) btDiscreteDynamicsWorld::synchronizeMotionStates();
}

void TableWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  staticsChanged_ = moversChanged_ = true;
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void TableWorld::removeCollisionObject(btCollisionObject* o) {
  staticsChanged_ = moversChanged_ = true;
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void TableWorld::addRigidBody(btRigidBody* b, int group, int mask) {
  staticsChanged_ = moversChanged_ = true;
  btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
}

void TableWorld::removeRigidBody(btRigidBody* b) {
  staticsChanged_ = moversChanged_ = true;
  btDiscreteDynamicsWorld::removeRigidBody(b);
}

void TableWorld::applyGravity() {
  if (!continuation) btDiscreteDynamicsWorld::applyGravity();
}

void TableWorld::updateActivationState(btScalar h) {
  btDiscreteDynamicsWorld::updateActivationState(advanced_);
}

double TableWorld::FirstContactTime(double h) {
  double first = h;
  // Below the speed at which the solver drops restitution, when a contact starts makes no
  // difference worth a stop (a body resting on another under gravity closes this slowly).
  const double slowest = getSolverInfo().m_restitutionVelocityThreshold;
  // Every pair the layers allow, not only the broadphase's current pairs: those depend on the
  // world's history, and a copied world must stop exactly where the original stops. A pair is
  // only asked of the layer filter when it would meet before the earliest contact so far.
  const btOverlapFilterCallback* filter =
      m_broadphasePairCache->getOverlappingPairCache()->getOverlapFilterCallback();
  auto allowed = [&](const btCollisionObject* a, const btCollisionObject* b) {
    auto* pa = const_cast<btBroadphaseProxy*>(a->getBroadphaseHandle());
    auto* pb = const_cast<btBroadphaseProxy*>(b->getBroadphaseHandle());
    if (!(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
        !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask))
      return false;
    return !filter || filter->needBroadphaseCollision(pa, pb);
  };
  if (staticsChanged_) {  // the resting boxes, gathered again only when objects come or go
    boxes_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      const btCollisionObject* o = m_collisionObjects[i];
      if (o->hasContactResponse() && o->isStaticObject() &&
          o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        boxes_.push_back(o);
    }
    staticsChanged_ = false;
    boxesGathered_ = true;
  }
  // No body moves: nothing meets anything in this step (the gliders below would all be still).
  if (fastPaths) {
    bool anyMoving = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !anyMoving; ++i)
      anyMoving = !MotionOf(m_nonStaticRigidBodies[i]).isZero();
    if (!anyMoving) return first;
  }
  spheres_.clear();
  bool anyMoving = false;
  int groups = 0, masks = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    const btCollisionObject* o = m_nonStaticRigidBodies[i];
    if (!IsGlidingSphere(o) || !o->hasContactResponse() || !o->getBroadphaseHandle()) continue;
    const btBroadphaseProxy* h = o->getBroadphaseHandle();
    Glider g{o, o->getWorldTransform().getOrigin(), MotionOf(o),
             static_cast<const btSphereShape*>(o->getCollisionShape())->getRadius(),
             h->m_collisionFilterGroup, h->m_collisionFilterMask, 0, false};
    g.moving = !g.v.isZero();
    g.speed = g.moving ? g.v.length() : 0;
    anyMoving = anyMoving || g.moving;
    groups |= g.group;
    masks |= g.mask;
    spheres_.push_back(g);
  }
  if (!anyMoving) return first;
  // The boxes some sphere's layers meet (a pocket's tube under the table meets none), in their
  // order; gathered again when objects come or go, a layer changes or the spheres' layers do.
  if (!fastPaths || boxesGathered_ || filtersChanged_ || groups != meetGroups_ ||
      masks != meetMasks_) {
    meetBoxes_.clear();
    boxGroups_ = boxMasks_ = 0;
    for (const btCollisionObject* box : boxes_) {
      const btBroadphaseProxy* bp = box->getBroadphaseHandle();
      if (!bp || !(bp->m_collisionFilterGroup & masks) || !(bp->m_collisionFilterMask & groups))
        continue;
      boxGroups_ |= bp->m_collisionFilterGroup;
      boxMasks_ |= bp->m_collisionFilterMask;
      meetBoxes_.push_back(box);
    }
    meetGroups_ = groups;
    meetMasks_ = masks;
    boxesGathered_ = filtersChanged_ = false;
    grid_.fresh = false;
  }
  const int boxGroups = boxGroups_, boxMasks = boxMasks_;
  // A pair whose layers never meet is passed before its time is worked out: it could never
  // lower `first`, so the pairs that can are met in the same order with the same limits.
  auto layersMeet = [](int groupA, int maskA, int groupB, int maskB) {
    return (groupA & maskB) && (groupB & maskA);
  };
  const size_t n = spheres_.size();
  for (size_t i = 0; i < n; ++i) {
    const Glider& a = spheres_[i];
    if (!a.moving) continue;
    const double speed = a.speed;
    for (size_t j = 0; j < n; ++j) {
      const Glider& b = spheres_[j];
      if (j == i || (j < i && b.moving)) continue;  // a moving pair is met once
      if (!layersMeet(a.group, a.mask, b.group, b.mask)) continue;
      // Farther apart along an axis than both can close in the whole step (with a margin far
      // above rounding): they cannot meet, and the time below would come out as the limit.
      if (fastPaths) {
        const double apart = (a.r + b.r + (speed + b.speed) * h) * (1 + 1e-9) + 1e-6;
        if (std::fabs(a.p.x() - b.p.x()) > apart || std::fabs(a.p.z() - b.p.z()) > apart ||
            std::fabs(a.p.y() - b.p.y()) > apart)
          continue;
      }
      btVector3 w = a.v - b.v;
      if (w.isZero()) continue;
      double t = SphereSphereTime(a.p - b.p, w, a.r + b.r - kContactDepth, first, slowest);
      if (t < first && allowed(a.o, b.o)) first = t;
    }
    if (!layersMeet(a.group, a.mask, boxGroups, boxMasks)) continue;
    auto meet = [&](const btCollisionObject* box) {
      const btBroadphaseProxy* bp = box->getBroadphaseHandle();
      if (!layersMeet(a.group, a.mask, bp->m_collisionFilterGroup, bp->m_collisionFilterMask))
        return;
      // The box's bounds hold it: a sphere that cannot reach them this step cannot meet it
      // (first along each axis alone, which is cheaper and never passes one that could).
      double reach = a.r + speed * first;
      if (fastPaths && (bp->m_aabbMin.x() - a.p.x() > reach || a.p.x() - bp->m_aabbMax.x() > reach ||
          bp->m_aabbMin.z() - a.p.z() > reach || a.p.z() - bp->m_aabbMax.z() > reach ||
          bp->m_aabbMin.y() - a.p.y() > reach || a.p.y() - bp->m_aabbMax.y() > reach))
        return;
      double gx = btMax(btMax(bp->m_aabbMin.x() - a.p.x(), a.p.x() - bp->m_aabbMax.x()), 0.0);
      double gy = btMax(btMax(bp->m_aabbMin.y() - a.p.y(), a.p.y() - bp->m_aabbMax.y()), 0.0);
      double gz = btMax(btMax(bp->m_aabbMin.z() - a.p.z(), a.p.z() - bp->m_aabbMax.z()), 0.0);
      if (gx * gx + gy * gy + gz * gz > reach * reach) return;
      double t = SphereBoxTime(*box, a.p, a.v, a.r - kContactDepth, first, slowest);
      if (t < first && allowed(a.o, box)) first = t;
    };
    // Only the boxes in the grid cells this step can reach, in the same order: every box the
    // test above keeps lies in one of them (`first` never exceeds h; the margin covers
    // rounding), so the same boxes are met with the same limits.
    if (fastPaths && !grid_.fresh) grid_.Fill(meetBoxes_, kGridCell);
    if (fastPaths && grid_.Near(a.p.x(), a.p.z(), (a.r + speed * h) * (1 + 1e-9) + 1e-6)) {
      for (int w = 0; w < grid_.words; ++w)
        for (uint64_t bits = grid_.near[w]; bits; bits &= bits - 1)
          meet(meetBoxes_[size_t(w) * 64 + size_t(std::countr_zero(bits))]);
    } else {
      for (const btCollisionObject* box : meetBoxes_) meet(box);
    }
  }
  return first;
}

int TableWorld::BoxGrid::Cell(double v, double origin, double inv, int n) {
  const double c = (v - origin) * inv;
  return !(c > 0) ? 0 : c >= n - 1 ? n - 1 : int(c);  // rounded down, as c > 0 here
}

void TableWorld::BoxGrid::Fill(const std::vector<const btCollisionObject*>& boxes, double cell) {
  words = int((boxes.size() + 63) / 64);
  // Bounds within a few kilometres keep the rounding of a cell's edge far below the margin a
  // sphere's reach is looked up with; out of them one cell holds every box.
  auto sane = [](double v) { return std::isfinite(v) && std::fabs(v) < kGridLimit; };
  double x1 = 0, z1 = 0;
  x0 = z0 = 0;
  bool inside = true;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const btBroadphaseProxy* bp = boxes[k]->getBroadphaseHandle();
    const btVector3 &lo = bp->m_aabbMin, &hi = bp->m_aabbMax;
    inside = inside && sane(lo.x()) && sane(lo.z()) && sane(hi.x()) && sane(hi.z());
    if (!inside) break;
    x0 = k ? btMin(x0, btMin(lo.x(), hi.x())) : btMin(lo.x(), hi.x());
    z0 = k ? btMin(z0, btMin(lo.z(), hi.z())) : btMin(lo.z(), hi.z());
    x1 = k ? btMax(x1, btMax(lo.x(), hi.x())) : btMax(lo.x(), hi.x());
    z1 = k ? btMax(z1, btMax(lo.z(), hi.z())) : btMax(lo.z(), hi.z());
  }
  if (!inside) x0 = z0 = x1 = z1 = 0;
  inv = inside ? 1 / btMax(cell, btMax(x1 - x0, z1 - z0) / kGridCells) : 0;
  fresh = true;
  nx = int(std::ceil((x1 - x0) * inv)) + 1;
  nz = int(std::ceil((z1 - z0) * inv)) + 1;
  bits.assign(size_t(nx) * size_t(nz) * size_t(words), 0);
  near.assign(size_t(words), 0);
  for (size_t k = 0; k < boxes.size(); ++k) {
    const btBroadphaseProxy* bp = boxes[k]->getBroadphaseHandle();
    int i0 = Cell(bp->m_aabbMin.x(), x0, inv, nx), i1 = Cell(bp->m_aabbMax.x(), x0, inv, nx);
    int k0 = Cell(bp->m_aabbMin.z(), z0, inv, nz), k1 = Cell(bp->m_aabbMax.z(), z0, inv, nz);
    if (i0 > i1) std::swap(i0, i1);
    if (k0 > k1) std::swap(k0, k1);
    for (int cz = k0; cz <= k1; ++cz)
      for (int cx = i0; cx <= i1; ++cx)
        bits[(size_t(cz) * nx + cx) * words + k / 64] |= uint64_t(1) << (k % 64);
  }
}

bool TableWorld::BoxGrid::Near(double x, double z, double reach) {
  if (!(std::fabs(x) < kGridLimit) || !(std::fabs(z) < kGridLimit) || !std::isfinite(reach))
    return false;
  std::fill(near.begin(), near.end(), 0);
  if (words == 0) return true;
  const int i0 = Cell(x - reach, x0, inv, nx), i1 = Cell(x + reach, x0, inv, nx);
  const int k0 = Cell(z - reach, z0, inv, nz), k1 = Cell(z + reach, z0, inv, nz);
  for (int cz = k0; cz <= k1; ++cz)
    for (const uint64_t *cell = &bits[(size_t(cz) * nx + i0) * words],
                        *end = cell + size_t(i1 - i0 + 1) * words;
         cell < end; cell += words)
      for (int w = 0; w < words; ++w) near[w] |= cell[w];
  return true;
}

bool TableWorld::NeedsSweep(const btRigidBody& b, double h) const {
  if (!b.isActive() || b.isStaticOrKinematicObject()) return false;
  double threshold = b.getCcdSquareMotionThreshold();
  const btVector3& at = b.getWorldTransform().getOrigin();
  double motion = ((at + b.getLinearVelocity() * h) - at).length2();  // as Bullet rounds it
  return getDispatchInfo().m_useContinuous && threshold && threshold < motion;
}

}  // namespace plat
