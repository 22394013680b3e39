#include "platform/physics/TableWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/BulletMath.h"

namespace plat {

namespace {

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
    b->proceedToTransform(
        btTransform(now.getBasis(), now.getOrigin() + b->getLinearVelocity() * h));
  }
}

void TableWorld::applyGravity() {
  if (!continuation) btDiscreteDynamicsWorld::applyGravity();
}

void TableWorld::updateActivationState(btScalar h) {
  btDiscreteDynamicsWorld::updateActivationState(advanced_);
}

double TableWorld::FirstContactTime(double h) const {
  double first = h;
  // Below the speed at which the solver drops restitution, when a contact starts makes no
  // difference worth a stop (a body resting on another under gravity closes this slowly).
  const double slowest = getSolverInfo().m_restitutionVelocityThreshold;
  // Every pair the layers allow, not only the broadphase's current pairs: those depend on the
  // world's history, and a copied world must stop exactly where the original stops.
  const btOverlapFilterCallback* filter =
      m_broadphasePairCache->getOverlappingPairCache()->getOverlapFilterCallback();
  const int n = m_collisionObjects.size();
  for (int i = 0; i < n; ++i) {
    const btCollisionObject* a = m_collisionObjects[i];
    if (!IsGlidingSphere(a) || !a->hasContactResponse() || !a->getBroadphaseHandle()) continue;
    const btVector3 va = MotionOf(a);
    const double ra = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
    const btVector3& pa = a->getWorldTransform().getOrigin();
    for (int j = 0; j < n; ++j) {
      const btCollisionObject* b = m_collisionObjects[j];
      if (j == i || !b->hasContactResponse() || !b->getBroadphaseHandle()) continue;
      bool sphere = IsGlidingSphere(b);
      if (sphere ? j < i : va.isZero()) continue;  // sphere pairs once; boxes only met moving
      if (!sphere && !(b->isStaticObject() &&
                       b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE))
        continue;
      if (filter && !filter->needBroadphaseCollision(
                        const_cast<btBroadphaseProxy*>(a->getBroadphaseHandle()),
                        const_cast<btBroadphaseProxy*>(b->getBroadphaseHandle())))
        continue;
      if (sphere) {
        btVector3 w = va - MotionOf(b);
        if (w.isZero()) continue;
        double rb = static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
        first = SphereSphereTime(pa - b->getWorldTransform().getOrigin(), w,
                                 ra + rb - kContactDepth, first, slowest);
      } else {
        first = SphereBoxTime(*b, pa, va, ra - kContactDepth, first, slowest);
      }
    }
  }
  return first;
}

bool TableWorld::NeedsSweep(const btRigidBody& b, double h) const {
  if (!b.isActive() || b.isStaticOrKinematicObject()) return false;
  double threshold = b.getCcdSquareMotionThreshold();
  const btVector3& at = b.getWorldTransform().getOrigin();
  double motion = ((at + b.getLinearVelocity() * h) - at).length2();  // as Bullet rounds it
  return getDispatchInfo().m_useContinuous && threshold && threshold < motion;
}

}  // namespace plat
