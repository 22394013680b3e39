#include "platform/physics/TableWorld.h"

#include "platform/physics/BulletMath.h"

namespace plat {

namespace {
bool IsSphereBody(const btRigidBody* b) { return HasFlag(*b, kSphereBody); }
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

bool TableWorld::NeedsSweep(const btRigidBody& b, double h) const {
  if (!b.isActive() || b.isStaticOrKinematicObject()) return false;
  double threshold = b.getCcdSquareMotionThreshold();
  const btVector3& at = b.getWorldTransform().getOrigin();
  double motion = ((at + b.getLinearVelocity() * h) - at).length2();  // as Bullet rounds it
  return getDispatchInfo().m_useContinuous && threshold && threshold < motion;
}

}  // namespace plat
