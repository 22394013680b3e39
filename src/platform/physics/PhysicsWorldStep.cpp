#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"

// Stepping: sub-steps, drag and spin caps around Bullet's step, and the contact and trigger
// notices gathered after each sub-step.

namespace plat {

namespace {
// New contacts met inside one sub-step before the rest of it is stepped whole (a rack struck
// hard meets one contact after another).
constexpr int kMaxContactStops = 32;
}  // namespace

// ---- Stepping ----------------------------------------------------------------------------

void PhysicsWorld::Teleport(Rigidbody& rb, Vec3 p, Quat q) {
  btRigidBody& b = *rb.body_;
  btTransform t = b.getWorldTransform();
  t.setOrigin(ToBt(p));
  if (rb.fixedOrientation_) {
    rb.visual_ = q.Normalized();
  } else {
    t.setRotation(ToBt(q.Normalized()));
  }
  b.setCenterOfMassTransform(t);
  b.setInterpolationWorldTransform(t);
  if (!rb.isKinematic_) b.activate(true);
  RefreshAabb(b);
}

void PhysicsWorld::SyncFromTransforms(bool statics) {
  for (Rigidbody* rb : bodies_) {
    if (!rb->body_) continue;
    const Transform& t = rb->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == rb->lastPos_ && q == rb->lastRot_) continue;
    Teleport(*rb, p, q);
    rb->lastPos_ = p;
    rb->lastRot_ = q;
  }
  if (!statics) return;
  for (Collider* c : colliders_) {
    if (!c->object_ || c->body_) continue;
    const Transform& t = c->transform();
    if (t.changes() == c->lastChanges_) continue;  // not moved since it was last looked at
    c->lastChanges_ = t.changes();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == c->lastPos_ && q == c->lastRot_) continue;
    c->object_->setWorldTransform(btTransform(ToBt(q), ToBt(p)) *
                                  btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
    RefreshAabb(*c->object_);
    c->lastPos_ = p;
    c->lastRot_ = q;
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (Rigidbody* rb : bodies_)
    if (rb->body_) rb->WriteTransform();
}

void PhysicsWorld::FixedStep(double dt) {
  if (ending_) return;
  if (!(dt > 0) || !std::isfinite(dt)) {
    Log::Warning("PhysicsWorld: ignoring step of " + std::to_string(dt) + " s");
    return;
  }
  const int n = std::max(1, subSteps);
  const double h = dt / n;
  Build();
  SyncFromTransforms(true);
  for (Collider* c : colliders_) ApplyMaterial(*c);
  // Dynamic bodies moved by MovePosition jump there; kinematic ones glide over the sub-steps.
  for (Rigidbody* rb : bodies_) {
    if (!rb->moveTarget_ || !rb->body_) continue;
    if (!rb->isKinematic_) {
      Teleport(*rb, *rb->moveTarget_, rb->rotation());
      rb->moveTarget_.reset();
      rb->WriteTransform();
    } else {
      rb->moveFrom_ = rb->position();
    }
  }
  // Between sub-steps only contact handlers run: Transforms are written before they run (and
  // read back after), and once at the end, not after every sub-step.
  bool handlersRan = false;
  for (int k = 0; k < n && !ending_; ++k) {
    if (handlersRan) {  // handlers of the previous sub-step may have changed things
      Build();
      SyncFromTransforms(false);
    }
    for (Rigidbody* rb : bodies_) {
      if (!rb->body_) continue;
      btRigidBody& b = *rb->body_;
      if (rb->isKinematic_) {
        if (!rb->moveTarget_) continue;
        btTransform t = b.getWorldTransform();
        double f = double(k + 1) / n;
        t.setOrigin(ToBt(Vec3::Lerp(rb->moveFrom_, *rb->moveTarget_, f)));
        b.setWorldTransform(t);  // the solver derives the body's velocity from this move
        if (k + 1 == n) rb->moveTarget_.reset();
        continue;
      }
      if (rb->pendingForce_.SqrLength() > 0) b.applyCentralForce(ToBt(rb->pendingForce_));
      if (rb->pendingTorque_.SqrLength() > 0) b.applyTorque(ToBt(rb->pendingTorque_));
    }
    // A sub-step stops at each new contact; the rest of it is stepped as a continuation.
    TableWorld& world = impl_->world;
    double left = h;
    for (int stops = 0; left > 0 && !ending_; ++stops) {
      if (stops > 0 && handlersRan) {
        Build();
        SyncFromTransforms(false);
      }
      world.continuation = stops > 0;
      world.stopAtContacts = stops < kMaxContactStops;
      world.stepSimulation(left, 1, left);
      left = world.advanced() < left ? left - world.advanced() : 0;
      handlersRan = !events_.empty();
      if (handlersRan) {
        SyncToTransforms();
        Deliver();
      }
    }
    world.continuation = false;
  }
  SyncToTransforms();
  for (Rigidbody* rb : bodies_) {
    rb->pendingForce_ = {};
    rb->pendingTorque_ = {};
  }
}

void PhysicsWorld::PreTick(btDynamicsWorld* w, double h) {
  static_cast<PhysicsWorld*>(w->getWorldUserInfo())->OnPreTick(h);
}

void PhysicsWorld::PostTick(btDynamicsWorld* w, double h) {
  static_cast<PhysicsWorld*>(w->getWorldUserInfo())->OnPostTick(h);
}

namespace {
void CapAngular(btRigidBody& b, double cap) {
  btVector3 w = b.getAngularVelocity();
  double len2 = w.length2();
  if (len2 > cap * cap) b.setAngularVelocity(w * (cap / std::sqrt(len2)));
}
}  // namespace

void PhysicsWorld::OnPreTick(double h) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!b) continue;
    if (!rb->isKinematic_ && b->isActive() && !impl_->world.continuation) {
      b->setLinearVelocity(b->getLinearVelocity() * (1.0 / (1.0 + rb->drag_ * h)));
      b->setAngularVelocity(b->getAngularVelocity() * (1.0 / (1.0 + rb->angularDrag_ * h)));
      CapAngular(*b, rb->maxAngularVelocity_);
    }
    rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
    for (Collider* c : rb->followers_)
      c->object_->setWorldTransform(b->getWorldTransform() *
                                    btTransform(btQuaternion::getIdentity(), ToBt(c->offset_)));
  }
}

void PhysicsWorld::OnPostTick(double h) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!b || rb->isKinematic_) continue;
    SetFlag(*b, kJustAsleep, false);  // this sub-step found its contacts
    if (b->isActive()) CapAngular(*b, rb->maxAngularVelocity_);
    if (!rb->fixedOrientation_) continue;
    // Turn the visual orientation by this sub-step's spin; the solver's stays identity.
    const btVector3& w = b->getAngularVelocity();
    double speed2 = w.length2();
    // turn by |w|·h about w: sin(half angle)·w/|w|, cos(half angle); not for unseen bodies
    if (speed2 > 0 && rb->showsTurn_) {
      double speed = std::sqrt(speed2);
      double half = 0.5 * speed * impl_->world.advanced();
      double s = std::sin(half) / speed;
      Quat turn{w.x() * s, w.y() * s, w.z() * s, std::cos(half)};
      rb->visual_ = (turn * rb->visual_).Normalized();
    }
    // A body asleep now was not moved in this sub-step: its orientation is still the identity
    // it was given after it last moved (with the shortcuts off it is looked at anyway).
    if (!b->isActive() && impl_->world.fastPaths) continue;
    if (!(b->getWorldTransform().getBasis() == btMatrix3x3::getIdentity())) {
      btTransform t = b->getWorldTransform();
      t.setBasis(btMatrix3x3::getIdentity());
      b->setCenterOfMassTransform(t);
    }
  }
  CollectContacts();
}

// ---- Contacts ----------------------------------------------------------------------------

void PhysicsWorld::CollectContacts() {
  btCollisionDispatcher& d = impl_->dispatcher;
  // The same manifolds with the same points as last time (no contact was looked at, no pair
  // came or went): the walk below would find every pair as it left it and tell nothing.
  std::vector<Impl::Seen>& seen = impl_->seen;
  if (impl_->world.fastPaths && !impl_->world.contactsLookedAt()) {
    const int n = d.getNumManifolds();
    bool same = int(seen.size()) == n;
    for (int i = 0; i < n && same; ++i) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      same = seen[i] == Impl::Seen{m, m->getBody0(), m->getBody1(), m->getNumContacts()};
    }
    if (same) return;
  }
  seen.clear();
  std::vector<Impl::Touch>& touches = impl_->touches;
  touches.clear();
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    seen.push_back({m, m->getBody0(), m->getBody1(), m->getNumContacts()});
    // A manifold without points tells nothing: a pair whose manifolds are all empty ends
    // touching whether it is listed or not, and an empty one adds nothing to its pair's points.
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    Collider* c0 = ColliderOf(o0);
    Collider* c1 = ColliderOf(o1);
    if (!c0 || !c1 || c0 == c1) continue;
    Impl::Touch t;
    t.swap = c0->id_ > c1->id_;
    t.key = t.swap ? PairKey{c1->id_, c0->id_} : PairKey{c0->id_, c1->id_};
    t.a = t.swap ? c1 : c0;
    t.b = t.swap ? c0 : c1;
    t.manifold = i;
    t.trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    t.penetrating = false;
    for (int j = 0; j < m->getNumContacts() && !t.penetrating; ++j)
      t.penetrating = m->getContactPoint(j).getDistance() <= 0;
    touches.push_back(t);
  }
  // Manifolds of one pair stay in dispatcher order, so its points keep their order (ordering
  // by the manifold's index too needs no scratch buffer, unlike a stable sort).
  // Between sub-steps the dispatcher mostly keeps its manifolds in the same order, so the list
  // is often in order already.
  auto before = [](const Impl::Touch& x, const Impl::Touch& y) {
    return x.key < y.key || (x.key == y.key && x.manifold < y.manifold);
  };
  if (!std::is_sorted(touches.begin(), touches.end(), before))
    std::sort(touches.begin(), touches.end(), before);

  auto velocityOf = [](Collider* c) { return c->body_ ? c->body_->preStepVelocity_ : Vec3{}; };
  auto exitEvent = [&](const PairKey& key, const Pair& p) {
    if (!p.toldA && !p.toldB) return;
    Event e;
    e.key = key;
    e.enter = false;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.toA = p.toldA;
    e.toB = p.toldB;
    events_.push_back(std::move(e));
  };
  // An enter carries the points and impulse of every manifold of the pair [from, to).
  auto enterEvent = [&](const PairKey& key, const Pair& p, size_t from, size_t to) {
    Event e;
    e.key = key;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    for (size_t k = from; k < to; ++k) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(touches[k].manifold);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5);
        Vec3 n = FromBt(pt.m_normalWorldOnB);  // points from body 1 toward body 0
        cp.normal = touches[k].swap ? -n : n;
        cp.separation = pt.getDistance();
        e.contacts.push_back(cp);
        e.impulse += pt.getAppliedImpulse();
      }
    }
    e.relVel = velocityOf(touches[from].a) - velocityOf(touches[from].b);
    events_.push_back(std::move(e));
  };

  // Walk the pairs seen now and the pairs touching before together, both sorted by key: the
  // notices come out sorted by pair, an exit before an enter of the same pair.
  auto it = touching_.begin();
  size_t i = 0;
  while (i < touches.size() || it != touching_.end()) {
    if (it != touching_.end() && (i == touches.size() || it->first < touches[i].key)) {
      exitEvent(it->first, it->second);  // no manifold left
      it = touching_.erase(it);
      continue;
    }
    const PairKey key = touches[i].key;
    size_t end = i;
    bool penetrating = false, trigger = false;
    for (; end < touches.size() && touches[end].key == key; ++end) {
      penetrating = penetrating || touches[end].penetrating;
      trigger = trigger || touches[end].trigger;
    }
    bool was = it != touching_.end() && it->first == key;
    bool touching = was || penetrating;  // a listed pair has points
    if (was) {
      if (touching && it->second.trigger == trigger) {
        ++it;
        i = end;
        continue;
      }
      exitEvent(it->first, it->second);  // stopped, or changed between trigger and solid
      it = touching_.erase(it);
    }
    if (touching) {
      Pair p{touches[i].a->weak_from_this(), touches[i].b->weak_from_this(), trigger, false,
             false};
      enterEvent(key, p, i, end);
      it = std::next(touching_.emplace_hint(it, key, std::move(p)));
    }
    i = end;
  }
}

void PhysicsWorld::Deliver() {
  if (events_.empty()) return;
  std::vector<Event> batch;
  batch.swap(events_);
  for (const Event& e : batch) {
    if (ending_) return;
    if (!e.enter) {
      if (e.toA) DeliverOne(e, true);
      if (e.toB) DeliverOne(e, false);
      continue;
    }
    // Each side is marked before its handlers run, so that an exit caused meanwhile (one
    // side destroyed) reaches exactly the sides that heard the enter.
    for (bool toA : {true, false}) {
      auto it = touching_.find(e.key);
      if (it == touching_.end()) break;  // the pair ended before this side heard of it
      (toA ? it->second.toldA : it->second.toldB) = true;
      if (!DeliverOne(e, toA)) {
        it = touching_.find(e.key);
        if (it != touching_.end()) (toA ? it->second.toldA : it->second.toldB) = false;
      }
    }
  }
  // Nothing was raised meanwhile: the emptied list keeps its memory for the next sub-step.
  batch.clear();
  if (events_.empty()) events_.swap(batch);
}

bool PhysicsWorld::DeliverOne(const Event& e, bool toA) {
  auto selfC = (toA ? e.a : e.b).lock();
  auto otherC = (toA ? e.b : e.a).lock();
  if (!selfC || selfC->destroyed()) return false;
  if (e.enter && (!otherC || otherC->destroyed())) return false;
  GameObject& self = selfC->gameObject();
  if (self.destroyed()) return false;
  auto holdSelf = self.weak_from_this().lock();  // keeps the object while its handlers run
  std::shared_ptr<GameObject> holdOther;
  Collision col;
  if (otherC) {
    GameObject& other = otherC->gameObject();
    holdOther = other.weak_from_this().lock();
    col.other = &other;
    col.otherTag = other.tag();
    col.otherLayer = other.layer();
  }
  col.contacts = e.contacts;
  if (!toA)
    for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
  col.impulse = e.impulse;
  col.relativeVelocity = toA ? e.relVel : -e.relVel;
  std::vector<std::shared_ptr<Component>> comps = self.components();
  for (auto& comp : comps) {
    if (self.destroyed() || ending_) break;
    if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
    if (e.trigger) {
      e.enter ? comp->OnTriggerEnter(col) : comp->OnTriggerExit(col);
    } else {
      e.enter ? comp->OnCollisionEnter(col) : comp->OnCollisionExit(col);
    }
  }
  return true;
}

void PhysicsWorld::SendExitsFor(Collider& c, bool notify) {
  std::vector<std::pair<PairKey, Pair>> gone;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first.first == c.id_ || it->first.second == c.id_) {
      gone.emplace_back(it->first, std::move(it->second));
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  if (!notify || ending_ || scene_.ended()) return;
  // The leaving collider is still alive here (it is being disabled or destroyed), so the
  // other side hears of it with a valid `other`.
  for (auto& [key, p] : gone) {
    Event e;
    e.key = key;
    e.enter = false;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    // The leaving side hears it too while it still has active components (a disabled
    // collider on an active object); a deactivated or dying object's components do not.
    if (p.toldA) DeliverOne(e, true);
    if (p.toldB) DeliverOne(e, false);
  }
}

}  // namespace plat
