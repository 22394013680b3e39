#pragma once
// Small scenes for the physics tests: a bed, cushions, balls and a notice recorder.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace plat {
// Readable values in test failures.
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace plat

namespace physics_test {

using namespace plat;

constexpr double kDt = 1.0 / 60.0;

/// One notice as a component saw it.
struct Notice {
  std::string kind;  // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
  std::string otherTag;
  int otherLayer = 0;
  GameObject* other = nullptr;
  std::vector<ContactPoint> contacts;
  double impulse = 0;
  Vec3 relativeVelocity;
};

/// Keeps every notice its object receives; `onNotice` runs after recording.
class Recorder : public Component {
 public:
  std::vector<Notice> notices;
  std::function<void(const Notice&)> onNotice;

  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter(const Collision& c) override { Add("TriggerEnter", c); }
  void OnTriggerExit(const Collision& c) override { Add("TriggerExit", c); }

  int Count(const std::string& kind, const std::string& tag = "") const {
    int n = 0;
    for (auto& x : notices) n += x.kind == kind && (tag.empty() || x.otherTag == tag);
    return n;
  }

 private:
  void Add(const char* kind, const Collision& c) {
    notices.push_back({kind, c.otherTag, c.otherLayer, c.other, c.contacts, c.impulse,
                       c.relativeVelocity});
    if (onNotice) onNotice(notices.back());
  }
};

/// A scene with its physics world and helpers to populate it.
struct Table {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("physics-test");
  PhysicsWorld& world = scene->System<PhysicsWorld>();

  GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false,
                  const std::string& tag = "Untagged") {
    GameObject* g = scene->CreateObject(name);
    g->SetTag(tag);
    g->transform().SetPosition(pos);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
  }
  /// The playing surface: its top face is at y = -0.5, so balls of radius 0.5 rest at y = 0.
  GameObject* Bed(double half = 20) {
    return Box("Bed", {0, -1, 0}, {half * 2, 1, half * 2}, false, "Bed");
  }
  /// Four cushions around a bed of the given half size.
  void Cushions(double half = 20) {
    Box("CushionN", {0, 0, half + 0.5}, {half * 2 + 2, 2, 1}, false, "Edge");
    Box("CushionS", {0, 0, -half - 0.5}, {half * 2 + 2, 2, 1}, false, "Edge");
    Box("CushionE", {half + 0.5, 0, 0}, {1, 2, half * 2}, false, "Edge");
    Box("CushionW", {-half - 0.5, 0, 0}, {1, 2, half * 2}, false, "Edge");
  }
  Rigidbody* Ball(const std::string& name, Vec3 pos, const std::string& tag = "Ball") {
    GameObject* g = scene->CreateObject(name);
    g->SetTag(tag);
    g->transform().SetPosition(pos);
    g->AddComponent<SphereCollider>()->SetRadius(0.5);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(0.17);
    rb->SetMaxAngularVelocity(150);
    return rb;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene->FixedStep(kDt);
  }
};

/// A triangle rack of 15 balls and a cue ball struck toward it, on a cushioned bed.
inline std::vector<Rigidbody*> BreakShot(Table& t) {
  t.Bed();
  t.Cushions();
  std::vector<Rigidbody*> balls;
  balls.push_back(t.Ball("Cue", {0, 0, -8}, "MainBall"));
  int k = 0;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i)
      balls.push_back(t.Ball("Ball" + std::to_string(++k),
                             {(i - row * 0.5) * 1.001, 0, 4 + row * 0.867}));
  balls[0]->AddForceAtPosition({0.3, 0, 10}, {0.02, 0.1, -8.5}, ForceMode::Impulse);
  return balls;
}

}  // namespace physics_test
