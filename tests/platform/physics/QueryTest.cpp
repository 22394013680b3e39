// Ray casts, sphere casts and overlap tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/LogCapture.h"

namespace physics_test {
namespace {

// A row along +x: ball A at 0, ball B at 4, a wall at 8 (face at 7.5), a trigger at 2.
struct Row : Table {
  Rigidbody* a = Ball("A", {0, 0, 0});
  Rigidbody* b = Ball("B", {4, 0, 0});
  GameObject* wall = Box("Wall", {8, 0, 0}, {1, 4, 4}, false, "Edge");
  GameObject* zone = Box("Zone", {2, 0, 0}, {0.5, 4, 4}, true, "Zone");
  Row() {
    world.SetGravity({});
    b->gameObject().SetLayer(9);
    wall->SetLayer(11);
    zone->SetLayer(10);
  }
};

TEST(Queries, RayFindsTheNearestAcceptedCollider) {
  struct Case {
    const char* what;
    Vec3 origin, dir;
    double maxDist;
    uint32_t mask;
    bool triggers;
    const char* expect;  // nullptr: no hit
    double distance;
  };
  const uint32_t all = PhysicsWorld::kAllLayers;
  const uint32_t noTrigger = all & ~(1u << 10);
  const Case cases[] = {
      {"trigger first", {-3, 0, 0}, {1, 0, 0}, 100, all, true, "A", 2.5},
      {"starts inside A", {0, 0, 0}, {1, 0, 0}, 100, all, true, "Zone", 1.75},
      {"triggers skipped", {0, 0, 0}, {1, 0, 0}, 100, all, false, "B", 3.5},
      {"layer masked", {0, 0, 0}, {1, 0, 0}, 100, noTrigger & ~(1u << 9), true, "Wall", 7.5},
      {"too short", {0, 0, 0}, {1, 0, 0}, 1.7, all, true, nullptr, 0},
      {"unnormalised direction", {0, 0, 0}, {5, 0, 0}, 100, noTrigger, true, "B", 3.5},
      {"starts inside the wall", {8, 0, 0}, {-1, 0, 0}, 100, noTrigger, true, "B", 3.5},
      {"zero direction", {-3, 0, 0}, {0, 0, 0}, 100, all, true, nullptr, 0},
      {"misses", {-3, 0, 3}, {1, 0, 0}, 100, noTrigger, true, nullptr, 0},
  };
  Row r;
  for (const Case& c : cases) {
    auto hit = r.world.Raycast(c.origin, c.dir, c.maxDist, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->gameObject->name(), c.expect) << c.what;
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, c.distance, 1e-6) << c.what;
    Vec3 d = c.dir.Normalized();
    EXPECT_LT(Vec3::Distance(hit->point, c.origin + d * c.distance), 1e-6) << c.what;
    EXPECT_NEAR(hit->normal.Dot(d), -1, 1e-6) << c.what << ": normal faces the ray";
  }
}

TEST(Queries, RaycastAllIsSortedAndSkipsWhereItStarts) {
  Row r;
  auto hits = r.world.RaycastAll({0, 0, 0}, {1, 0, 0});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "B", "Wall"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST(Queries, SphereCastReportsContactPointAndCentre) {
  Row r;
  const uint32_t mask = PhysicsWorld::kAllLayers & ~(1u << 10);
  // From A's centre with A's radius: A itself is not reported, B is met after 3 units.
  auto hit = r.world.SphereCast({0, 0, 0}, 0.5, {1, 0, 0}, 100, mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "B");
  EXPECT_NEAR(hit->distance, 3, 1e-6);
  EXPECT_LT(Vec3::Distance(hit->center, {3, 0, 0}), 1e-6) << "centre = origin + dir * distance";
  EXPECT_LT(Vec3::Distance(hit->point, {3.5, 0, 0}), 1e-4) << "contact on B's surface";
  EXPECT_NEAR(hit->normal.x, -1, 1e-4);

  // A glancing cast: the sphere touches B although its centre line passes beside it.
  auto side = r.world.SphereCast({0, 0.9, 0}, 0.5, {1, 0, 0}, 100, mask);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->gameObject->name(), "B");
  EXPECT_GT(side->distance, 3);
  EXPECT_LT(side->distance, 4);

  auto all = r.world.SphereCastAll({0, 0, 0}, 0.5, {1, 0, 0}, 100);
  std::vector<std::string> names;
  for (auto& h : all) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "B", "Wall"}));
}

// A body put at a sphere cast's centre touches what the cast hit: not a hair short of it.
TEST(Queries, SphereCastCentreTouchesWhatItHits) {
  Table t;
  t.world.SetGravity({});
  t.Ball("Ball", {4, 0, 0.3});
  t.Box("Face", {0, 0, 8}, {4, 4, 1});
  // A box whose sharp lower edge runs 0.135 above the cast's line, as a cushion's nose.
  GameObject* nose = t.Box("Nose", {-8.5, 0.135 + 0.5, 0}, {1, 1, 4});
  nose->GetComponent<BoxCollider>()->SetSharpEdges(true);
  struct Case {
    const char* what;
    Vec3 dir;
    double distance;  // where the swept sphere first touches
  };
  const Case cases[] = {
      {"a ball", {1, 0, 0}, 4 - std::sqrt(1 - 0.3 * 0.3)},
      {"a box face", {0, 0, 1}, 7},
      {"a sharp edge above the centre", {-1, 0, 0}, 8 - std::sqrt(0.25 - 0.135 * 0.135)},
  };
  for (const Case& c : cases) {
    auto hit = t.world.SphereCast({0, 0, 0}, 0.5, c.dir);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-9) << c.what;
  }
}

TEST(Queries, SphereCastIgnoresCollidersItStartsOverlapping) {
  Row r;
  // Resting against the wall (penetrating a hair), casting back into it finds nothing there.
  auto into = r.world.SphereCast({7.001, 0, 0}, 0.5, {1, 0, 0}, 10, PhysicsWorld::kAllLayers);
  EXPECT_FALSE(into);
  // Starting a little inside B: B is skipped and the cast goes on to the wall.
  auto past = r.world.SphereCast({4.8, 0, 0}, 0.5, {1, 0, 0}, 10, PhysicsWorld::kAllLayers);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->gameObject->name(), "Wall");
  EXPECT_NEAR(past->distance, 7.5 - 0.5 - 4.8, 1e-6);
}

TEST(Queries, QueriesSeeObjectsMovedByCodeAtOnce) {
  Row r;
  r.wall->transform().SetPosition({8, 0, 5});   // a static collider moved by code
  r.b->transform().SetPosition({4, 0, -5});     // a body moved by code
  auto hit = r.world.Raycast({0, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, false);
  EXPECT_FALSE(hit);
  auto wall = r.world.Raycast({0, 0, 5}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, false);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->gameObject, r.wall);
}

TEST(Queries, OverlapSphereListsTouchingColliders) {
  Row r;
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject().name());
    return out;
  };
  EXPECT_EQ(names(r.world.OverlapSphere({2, 0, 0}, 1.6)),
            (std::vector<std::string>{"A", "B", "Zone"}));
  EXPECT_EQ(names(r.world.OverlapSphere({2, 0, 0}, 1.6, PhysicsWorld::kAllLayers, false)),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(r.world.OverlapSphere({2, 0, 0}, 1.6, 1u << 9)), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(r.world.OverlapSphere({0, 5, 0}, 1).empty());
}

TEST(Queries, MeshColliderIsHitAndSkippedWhenStartedOn) {
  Table t;
  GameObject* g = t.scene->CreateObject("Ramp");
  auto* mesh = g->AddComponent<MeshCollider>();
  // A 10 x 10 square in the plane y = 0, two triangles.
  mesh->SetTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
  auto down = t.world.Raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->gameObject, g);
  EXPECT_NEAR(down->distance, 3, 1e-9);
  auto ball = t.world.SphereCast({1, 2, 1}, 0.5, {0, -1, 0});
  ASSERT_TRUE(ball);
  EXPECT_NEAR(ball->distance, 1.5, 1e-6);
  EXPECT_FALSE(t.world.SphereCast({1, 0.3, 1}, 0.5, {0, -1, 0})) << "starts overlapping";

  // A ball dropped on it lands and rests.
  Rigidbody* rb = t.Ball("Ball", {0, 2, 0});
  t.Step(90);
  EXPECT_NEAR(rb->position().y, 0.5, 0.02);
}

TEST(Queries, BadArgumentsAreLoggedNotFatal) {
  testing_support::LogCapture log;
  Row r;
  EXPECT_FALSE(r.world.Raycast({NAN, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(r.world.SphereCast({0, 0, 0}, -1, {1, 0, 0}));
  EXPECT_TRUE(r.world.SphereCastAll({0, 0, 0}, 0.5, {1, 0, 0}, -3).empty());
  EXPECT_TRUE(r.world.OverlapSphere({0, 0, 0}, NAN).empty());
  auto* mesh = r.scene->CreateObject("Bad")->AddComponent<MeshCollider>();
  mesh->SetTriangles({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(mesh->triangles().empty());
  EXPECT_GE(log.lines.size(), 5u);
  EXPECT_TRUE(log.Has({"radius"}));
  EXPECT_TRUE(log.Has({"triangles"}));
}

}  // namespace
}  // namespace physics_test
