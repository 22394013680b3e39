#include "tableplay/PoolPhysics.h"

#include <algorithm>
#include <cmath>

#include "foundation/LayerMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using plat::PhysicMaterial;
using plat::PhysicMaterialCombine;
using plat::Vec3;

namespace {

std::shared_ptr<PhysicMaterial> MakeMaterial(const char* name, double friction, double bounce,
                                             PhysicMaterialCombine frictionCombine,
                                             PhysicMaterialCombine bounceCombine) {
  auto m = std::make_shared<PhysicMaterial>();
  m->name = name;
  m->dynamicFriction = friction;
  m->staticFriction = friction;
  m->bounciness = bounce;
  m->frictionCombine = frictionCombine;
  m->bounceCombine = bounceCombine;
  return m;
}

// Layers the game gives a meaning to; every other layer behaves like the default layer, which
// carries the object balls, cushions and rails.
bool IsGameLayer(int l) {
  return l == LayerMgr::Hide || l == LayerMgr::Tigger || l == LayerMgr::TableBottom ||
         l == LayerMgr::Tube || l == LayerMgr::MainBall || l == LayerMgr::MainBallProtect;
}

}  // namespace

PoolPhysics::Cloth PoolPhysics::cloth;

// Ball-ball: restitution 0.95, a little friction (cut-shot throw). Cushion: its Minimum bounce
// wins over the ball's Average, so a square hit keeps 0.8 of the speed; its Maximum friction
// wins too (0.2 grips the spin at the nose). The bed never touches a ball (the cloth model
// stands for it); its material is kept for tools. Tubes swallow bounces and have no friction,
// so a spinning ball cannot climb a tube wall.
const std::shared_ptr<PhysicMaterial>& PoolPhysics::BallMaterial() {
  static const auto m = MakeMaterial("Ball", 0.05, 0.95, PhysicMaterialCombine::Average,
                                     PhysicMaterialCombine::Average);
  return m;
}

const std::shared_ptr<PhysicMaterial>& PoolPhysics::CushionMaterial() {
  static const auto m = MakeMaterial("Cushion", 0.2, 0.8, PhysicMaterialCombine::Maximum,
                                     PhysicMaterialCombine::Minimum);
  return m;
}

const std::shared_ptr<PhysicMaterial>& PoolPhysics::BedMaterial() {
  static const auto m = MakeMaterial("Bed", 0.2, 0.0, PhysicMaterialCombine::Average,
                                     PhysicMaterialCombine::Minimum);
  return m;
}

const std::shared_ptr<PhysicMaterial>& PoolPhysics::TubeMaterial() {
  static const auto m = MakeMaterial("Tube", 0.0, 0.1, PhysicMaterialCombine::Minimum,
                                     PhysicMaterialCombine::Minimum);
  return m;
}

// The layer table:
//   default layers (object balls, cushions, rails)  meet each other, Tigger and MainBall;
//   Hide (cue ball before its ghost-ball point)      meets only Tigger (pocket mouths);
//   MainBall (solid cue ball)                         meets default, MainBall, Tigger and
//                                                     MainBallProtect (the tutorial's guard);
//   Tigger (triggers, companions, blocker zones)      meets default, Hide and MainBall only;
//   Tube (pocketed balls and the tube walls)          meets only Tube;
//   TableBottom (the bed)                             meets nothing: only rays find it;
//   MainBallProtect                                   meets only MainBall.
bool PoolPhysics::LayersCollide(int a, int b) {
  if (a > b) std::swap(a, b);
  bool da = !IsGameLayer(a), db = !IsGameLayer(b);
  if (da && db) return true;
  auto is = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
  if (a == LayerMgr::Tube || b == LayerMgr::Tube) return a == b;
  if (a == LayerMgr::TableBottom || b == LayerMgr::TableBottom) return false;
  if (a == LayerMgr::MainBallProtect || b == LayerMgr::MainBallProtect)
    return is(LayerMgr::MainBallProtect, LayerMgr::MainBall);
  if (a == LayerMgr::Hide || b == LayerMgr::Hide) return is(LayerMgr::Hide, LayerMgr::Tigger);
  if (a == LayerMgr::Tigger || b == LayerMgr::Tigger) {
    int other = a == LayerMgr::Tigger ? b : a;
    return other == LayerMgr::MainBall || !IsGameLayer(other);
  }
  // Only MainBall is left among the game layers: it meets default layers and itself.
  return true;
}

void PoolPhysics::ApplyLayerCollision(plat::PhysicsWorld& world) {
  for (int a = 0; a < plat::PhysicsWorld::kLayerCount; ++a)
    for (int b = a; b < plat::PhysicsWorld::kLayerCount; ++b)
      world.SetLayerCollision(a, b, LayersCollide(a, b));
}

PoolPhysics::PoolPhysics(plat::Scene& scene) {
  // The world is created first, so it steps before the cloth model in every fixed step.
  auto& world = scene.System<plat::PhysicsWorld>();
  world.subSteps = kSubSteps;
  world.SetGravity({0, -kGravity, 0});
  ApplyLayerCollision(world);
}

PoolPhysics& PoolPhysics::Install(plat::Scene& scene) {
  plat::Time::SetFixedDeltaTime(kFixedStep);
  return scene.System<PoolPhysics>();
}

plat::Rigidbody* PoolPhysics::SetupBallBody(plat::GameObject& ball) {
  auto* col = ball.GetComponent<plat::SphereCollider>();
  if (!col) col = ball.AddComponent<plat::SphereCollider>();
  col->SetRadius(kBallRadius);
  col->SetCenter({});
  col->SetMaterial(BallMaterial());
  auto* rb = ball.GetComponent<plat::Rigidbody>();
  if (!rb) rb = ball.AddComponent<plat::Rigidbody>();
  rb->SetMass(kBallMass);
  rb->SetDrag(0);         // the cloth model does the slowing
  rb->SetAngularDrag(0);
  rb->SetMaxAngularVelocity(LocalDataMgr::MaxAngularVelocity);
  rb->SetConstraints(kBallConstraints);
  Install(ball.scene()).Track(*rb);
  return rb;
}

void PoolPhysics::Track(plat::Rigidbody& body) {
  for (auto& w : balls_)
    if (w.lock().get() == &body) return;
  balls_.push_back(std::static_pointer_cast<plat::Rigidbody>(body.shared_from_this()));
}

void PoolPhysics::FixedStep(double dt) {
  // One walk: each ball still there gets the cloth, the others leave the list (the cloth only
  // changes velocities, so nothing joins or leaves the list meanwhile).
  size_t kept = 0;
  for (size_t i = 0; i < balls_.size(); ++i) {
    auto b = balls_[i].lock();
    if (!b || b->destroyed()) continue;
    ApplyCloth(*b, dt);
    if (kept != i) balls_[kept] = std::move(balls_[i]);
    ++kept;
  }
  balls_.resize(kept);
}

// The ball touches the cloth at r = (0, -R, 0). Its contact point slips with
// u = v + w × r = (vx + R wz, vz - R wx). While it slips, friction mu·g opposes u; it slows
// the ball and turns it so that u shrinks at 7/2 mu g (solid sphere, I = 2/5 m R²) until the
// ball rolls. A rolling ball loses speed at the rolling resistance and keeps rolling. Spin
// about the vertical axis decays on its own. Each phase ends exactly inside the step.
void PoolPhysics::ApplyCloth(plat::Rigidbody& body, double dt) {
  if (!body.isActiveAndEnabled() || body.isKinematic() || body.IsSleeping()) return;
  if (!(body.constraints() & plat::RigidbodyConstraints::FreezePositionY)) return;
  const double R = kBallRadius;
  Vec3 v = body.velocity();
  Vec3 w = body.angularVelocity();
  if (v.SqrLength() == 0 && w.SqrLength() == 0) return;
  v.y = 0;
  double slideDecel = cloth.slidingFriction * kGravity;
  double ux = v.x + R * w.z, uz = v.z - R * w.x;
  double slip = std::hypot(ux, uz);
  double left = dt;
  if (slip > 1e-12 && slideDecel > 0) {
    double toRoll = slip / (3.5 * slideDecel);
    double t = std::min(left, toRoll);
    double fx = -slideDecel * ux / slip, fz = -slideDecel * uz / slip;  // per unit mass
    v.x += fx * t;
    v.z += fz * t;
    w.x -= fz * t / (0.4 * R);
    w.z += fx * t / (0.4 * R);
    left -= t;
    if (t < toRoll) left = 0;  // still slipping at the end of the step
  }
  if (left > 0) {
    double speed = std::hypot(v.x, v.z);
    double slower = std::max(0.0, speed - cloth.rollingResistance * kGravity * left);
    double k = speed > 0 ? slower / speed : 0;
    v.x *= k;
    v.z *= k;
    w.x = v.z / R;
    w.z = -v.x / R;
  }
  double spinLoss = cloth.spinDeceleration * dt;
  w.y = std::abs(w.y) <= spinLoss ? 0 : w.y - std::copysign(spinLoss, w.y);
  body.SetVelocity(v);
  body.SetAngularVelocity(w);
}
