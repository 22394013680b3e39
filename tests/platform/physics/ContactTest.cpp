// Contact and trigger notices, layers, and handlers that change the world.
#include <gtest/gtest.h>

#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Drives small physics scenes in fixed steps of 1/60 s and checks which contact and trigger
// notices reach the objects in them. A Recorder on an object stores each notice and then runs an
// optional handler, which lets a test destroy objects or change layers in the middle of a notice.
// Recorders are added before the steps they should witness, and counts are read afterwards, often
// filtered by the tag of the other object. The last tests turn to materials: how two of them
// combine, and how changes to a shared one take effect.
TEST(Contacts, LandingOnTheBedReportsTagPointsAndImpulse) {
  Table t;
  GameObject* bed = t.Bed();
  bed->SetLayer(12);
  auto* bedRec = bed->AddComponent<Recorder>();
  Rigidbody* ball = t.Ball("Ball", {1, 2, 3});
  auto* rec = ball->gameObject().AddComponent<Recorder>();
  t.Step(60);

  ASSERT_EQ(rec->Count("CollisionEnter"), 1);
  // A reference into the recorder's vector: it holds only while no further notice is added, so no
  // step may run while n is in use.
  const Notice& n = rec->notices[0];
  EXPECT_EQ(n.otherTag, "Bed");
  EXPECT_EQ(n.otherLayer, 12);
  EXPECT_EQ(n.other, bed);
  ASSERT_FALSE(n.contacts.empty());
  EXPECT_NEAR(n.contacts[0].point.x, 1, 1e-6);
  EXPECT_NEAR(n.contacts[0].point.y, -0.5, 0.05);
  EXPECT_NEAR(n.contacts[0].point.z, 3, 1e-6);
  EXPECT_NEAR(n.contacts[0].normal.y, 1, 1e-9) << "normal points from the bed to the ball";
  EXPECT_GT(n.impulse, 0) << "the first tick already carries the impact";
  // Falling 2 units under 9.81 gives about 6.3 units per second at impact.
  EXPECT_LT(n.relativeVelocity.y, -5) << "ball velocity relative to the bed, before impact";

  ASSERT_EQ(bedRec->Count("CollisionEnter", "Ball"), 1);
  // Each side gets the contact from its own point of view, so both the normal and the relative
  // velocity change sign for the bed.
  EXPECT_NEAR(bedRec->notices[0].contacts[0].normal.y, -1, 1e-9);
  EXPECT_GT(bedRec->notices[0].relativeVelocity.y, 5);
  EXPECT_EQ(rec->Count("CollisionExit"), 0);
}

TEST(Contacts, RollingThroughATriggerEntersAndExitsOnce) {
  Table t;
  t.Bed();
  GameObject* zone = t.Box("Pocket", {5, 0, 0}, {2, 2, 2}, true, "Bag");
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  auto* rec = ball->gameObject().AddComponent<Recorder>();
  ball->SetVelocity({4, 0, 0});
  // Matches the speed of 4 at radius 0.5 (8 * 0.5 = 4), so the ball starts without slipping and
  // friction has nothing to correct.
  ball->SetAngularVelocity({0, 0, -8});  // rolling
  // Stays -1 until the first entry. At 4 units per second the 3.5 units take 0.875 s, about step
  // 52.
  int enteredAt = -1;
  for (int i = 0; i < 180; ++i) {
    t.Step();
    if (enteredAt < 0 && rec->Count("TriggerEnter")) enteredAt = i;
  }
  EXPECT_GT(ball->position().x, 7) << "the ball rolled through";
  EXPECT_EQ(rec->Count("TriggerEnter", "Bag"), 1);
  EXPECT_EQ(rec->Count("TriggerExit", "Bag"), 1);
  EXPECT_EQ(zoneRec->Count("TriggerEnter", "Ball"), 1);
  EXPECT_EQ(zoneRec->Count("TriggerExit", "Ball"), 1);
  // Entering when the ball's surface reaches the zone's face at x = 4: centre at 3.5.
  EXPECT_NEAR(enteredAt, 3.5 / 4 * 60, 6);
  // A ball rolling on the bed touches it once, without flicker, and never pushes the zone.
  EXPECT_EQ(rec->Count("CollisionEnter", "Bed"), 1);
  EXPECT_EQ(rec->Count("CollisionExit", "Bed"), 0);
  EXPECT_EQ(rec->Count("CollisionEnter", "Bag"), 0);
}

TEST(Contacts, LayerTableDecidesWhoCollides) {
  struct Case {
    int layerA, layerB;
    bool pairOn;
    bool expectBounce;
  };
  // The cases cover two different layers on and off, a layer switched off against itself, and a
  // pair that must stay on while another pair is off.
  for (Case c : {Case{8, 9, true, true}, Case{8, 9, false, false}, Case{14, 14, false, false},
                 Case{3, 4, true, true}}) {
    Table t;
    t.world.SetGravity({});
    if (!c.pairOn) t.world.SetLayerCollision(c.layerA, c.layerB, false);
    Rigidbody* a = t.Ball("A", {0, 0, 0});
    Rigidbody* b = t.Ball("B", {3, 0, 0});
    if (c.layerA == 3) t.world.SetLayerCollision(8, 9, false);  // an unrelated pair
    // The layers are set after the bodies exist, so the world must follow the change.
    a->gameObject().SetLayer(c.layerA);
    b->gameObject().SetLayer(c.layerB);
    auto* rec = a->gameObject().AddComponent<Recorder>();
    a->SetVelocity({6, 0, 0});
    // One second: with the pair off, A travels 6 units. With it on, they touch when A is at x = 2,
    // and equal masses leave A at most half its speed, so it stays short of 5.
    t.Step(60);
    EXPECT_EQ(b->velocity().x > 1, c.expectBounce) << c.layerA << "/" << c.layerB;
    EXPECT_EQ(rec->Count("CollisionEnter"), c.expectBounce ? 1 : 0);
    EXPECT_EQ(a->position().x > 5, !c.expectBounce) << "passes through when off";
  }
}

TEST(Contacts, ChangingALayerRefiltersAtOnce) {
  Table t;
  t.world.SetGravity({});
  t.world.SetLayerCollision(8, 14, false);
  GameObject* wall = t.Box("Wall", {5, 0, 0}, {1, 4, 4});
  wall->SetLayer(14);
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  ball->gameObject().SetLayer(8);
  ball->SetVelocity({6, 0, 0});
  t.Step(60);  // passes into the wall's space and beyond
  // The far face of the wall is at x = 5.5, so the ball's centre has crossed the whole wall.
  EXPECT_GT(ball->position().x, 5.5);
  // Moving the Transform keeps the velocity, so the ball sets off again at 6 units per second.
  ball->transform().SetPosition({0, 0, 0});
  ball->gameObject().SetLayer(9);
  t.Step(60);
  // The near face is at 4.5, so a ball of radius 0.5 is held with its centre near x = 4.
  EXPECT_LT(ball->position().x, 4.6) << "on layer 9 the wall stops it";
}

TEST(Contacts, NewWorldsCopyTheDefaultTable) {
  // This must come before the Table is built, because its world takes its copy of the default
  // table on creation.
  PhysicsWorld::SetDefaultLayerCollision(8, 13, false);
  Table later;
  EXPECT_FALSE(later.world.LayerCollision(8, 13));
  EXPECT_FALSE(later.world.LayerCollision(13, 8));
  EXPECT_TRUE(later.world.LayerCollision(8, 12));
  later.world.SetLayerCollision(8, 13, true);  // per world: the default stays
  EXPECT_FALSE(PhysicsWorld::DefaultLayerCollision(8, 13));
  // The default table is static and outlives this test; left changed, it would reach worlds built
  // by later tests.
  PhysicsWorld::ResetDefaultLayerCollision();
  EXPECT_TRUE(PhysicsWorld::DefaultLayerCollision(8, 13));
}

TEST(Contacts, DestroyingObjectsInsideAHandlerIsSafe) {
  struct Case {
    const char* what;
    bool destroyOther;
    bool immediate;
  };
  for (Case c : {Case{"self now", false, true}, Case{"other now", true, true},
                 Case{"self at end of frame", false, false}}) {
    Table t;
    GameObject* bed = t.Bed();
    auto* bedRec = bed->AddComponent<Recorder>();
    Rigidbody* ball = t.Ball("Ball", {0, 1, 0});
    // Tagged differently so that its own landing on the bed is not counted among the notices about
    // "Ball".
    Rigidbody* second = t.Ball("Second", {3, 1, 0}, "Other");
    auto* rec = ball->gameObject().AddComponent<Recorder>();
    GameObject* self = &ball->gameObject();
    // Counted outside the recorder, which goes away with the ball in the cases where the ball
    // destroys itself.
    int enters = 0;
    rec->onNotice = [&](const Notice& n) {
      if (n.kind != "CollisionEnter") return;
      ++enters;
      GameObject* victim = c.destroyOther ? n.other : self;
      if (c.immediate) {
        t.scene->DestroyImmediate(victim);
      } else {
        t.scene->Destroy(victim);
      }
    };
    t.Step(60);
    // Table runs only physics steps, not whole frames, so the deferred Destroy is carried out
    // here.
    t.scene->FlushDestroyed();
    t.Step(30);
    EXPECT_EQ(enters, 1) << c.what;
    // The bed's recorder can be read only in these cases; in the other one it went with the bed.
    if (!c.destroyOther) {
      // The bed heard of the ball and then of its going, once each.
      EXPECT_EQ(bedRec->Count("CollisionEnter", "Ball"), 1) << c.what;
      EXPECT_EQ(bedRec->Count("CollisionExit", "Ball"), 1) << c.what;
      // Only the second ball is counted: the bed has a collider but no Rigidbody.
      EXPECT_EQ(t.world.bodyCount(), 1u);
      EXPECT_NEAR(second->position().y, 0, 0.01) << "the rest of the world still runs";
    } else {
      EXPECT_LT(second->position().y, -1) << "the bed is gone, so the other ball falls";
    }
  }
}

TEST(Contacts, HandlersMayAddImpulsesAndChangeLayers) {
  Table t;
  t.Bed();
  Rigidbody* ball = t.Ball("Ball", {0, 1, 0});
  auto* rec = ball->gameObject().AddComponent<Recorder>();
  rec->onNotice = [&](const Notice& n) {
    // Without this check, an exit notice as the ball leaves the bed would push it a second time.
    if (n.kind != "CollisionEnter") return;
    // On a mass of 0.17 this adds about 11.8 units per second, well above the 4.4 of the landing,
    // so the ball rises past 5 even if the two are simply summed.
    ball->AddForce({0, 2, 0}, ForceMode::Impulse);
    ball->gameObject().SetLayer(5);
  };
  // Stops at the first notice, so that gravity has no time to use up the impulse before the
  // velocity is read.
  for (int i = 0; i < 60 && rec->notices.empty(); ++i) t.Step();
  t.Step();
  EXPECT_GT(ball->velocity().y, 5) << "the impulse from the handler took effect";
  EXPECT_EQ(ball->gameObject().layer(), 5);
  // Changing the layer in the middle of a contact must not report the same contact as a new one.
  EXPECT_EQ(rec->Count("CollisionEnter"), 1);
}

TEST(Contacts, DisablingOrDestroyingSendsExitOnce) {
  Table t;
  t.Bed();
  GameObject* zone = t.Box("Zone", {0, 0, 0}, {4, 4, 4}, true, "Zone");
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  auto* rec = ball->gameObject().AddComponent<Recorder>();
  t.Step(3);
  ASSERT_EQ(rec->Count("TriggerEnter", "Zone"), 1);

  zone->SetActive(false);
  // Checked before any step: deactivating the zone must send the exit itself, and the steps after
  // it must not repeat it.
  EXPECT_EQ(rec->Count("TriggerExit", "Zone"), 1);
  t.Step(3);
  EXPECT_EQ(rec->Count("TriggerExit", "Zone"), 1);
  zone->SetActive(true);
  t.Step(3);
  EXPECT_EQ(rec->Count("TriggerEnter", "Zone"), 2);

  // The zone was inactive when it left, so only its second stay ends with a notice to it.
  ASSERT_EQ(zoneRec->Count("TriggerEnter", "Ball"), 2);
  ASSERT_EQ(zoneRec->Count("TriggerExit", "Ball"), 0);
  t.scene->DestroyImmediate(&ball->gameObject());
  // Again without a step: destroying the ball tells the zone at once.
  EXPECT_EQ(zoneRec->Count("TriggerExit", "Ball"), 1);
  t.Step(3);
  EXPECT_EQ(zoneRec->Count("TriggerExit", "Ball"), 1);
}

TEST(Contacts, TriggerOnAMovingBodyFollowsIt) {
  Table t;
  t.world.SetGravity({});
  t.Box("Post", {4, 0, 0}, {1, 1, 1}, false, "Post");
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  // A second collider on the same object: the body then has a solid sphere of radius 0.5 and a
  // trigger sphere of 1.5 around it.
  auto* sensor = ball->gameObject().AddComponent<SphereCollider>();
  sensor->SetRadius(1.5);
  sensor->SetIsTrigger(true);
  auto* rec = ball->gameObject().AddComponent<Recorder>();
  ball->SetVelocity({4, 0, 0});
  // At 4 units per second those distances take 30 and 45 steps, so step 38 falls between the two
  // events.
  t.Step(38);  // the sensor reaches the post after 2 units, the ball itself after 3
  EXPECT_EQ(rec->Count("TriggerEnter", "Post"), 1);
  EXPECT_EQ(rec->Count("CollisionEnter", "Post"), 0);
  t.Step(30);
  EXPECT_EQ(rec->Count("CollisionEnter", "Post"), 1);
}

TEST(Materials, CombineModesFollowPriority) {
  using M = PhysicMaterialCombine;
  struct Case {
    double a;
    M ma;
    double b;
    M mb;
    double expect;
  };
  // With 0.2 and 0.6 the four modes give different results (average 0.4, minimum 0.2, product
  // 0.12, maximum 0.6), so each expected value shows which mode won.
  for (Case c : {Case{0.2, M::Average, 0.6, M::Average, 0.4},
                 Case{0.2, M::Minimum, 0.6, M::Average, 0.2},
                 Case{0.2, M::Multiply, 0.6, M::Minimum, 0.12},
                 Case{0.2, M::Average, 0.6, M::Maximum, 0.6},
                 Case{0.2, M::Maximum, 0.6, M::Multiply, 0.6}}) {
    EXPECT_NEAR(PhysicMaterial::Combine(c.a, c.ma, c.b, c.mb), c.expect, 1e-12);
    // Swapping the two materials must not change the result.
    EXPECT_NEAR(PhysicMaterial::Combine(c.b, c.mb, c.a, c.ma), c.expect, 1e-12);
  }
}

TEST(Materials, ChangesWhileRunningApplyAtTheNextStep) {
  Table t;
  auto ice = std::make_shared<PhysicMaterial>();
  ice->dynamicFriction = 0;
  ice->frictionCombine = PhysicMaterialCombine::Minimum;
  ice->bounceCombine = PhysicMaterialCombine::Maximum;
  // Bed and ball share one material object, so one edit changes both sides of the contact.
  t.Bed()->GetComponent<BoxCollider>()->SetMaterial(ice);
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  ball->gameObject().GetComponent<SphereCollider>()->SetMaterial(ice);
  ball->SetVelocity({5, 0, 0});
  t.Step(30);
  EXPECT_NEAR(ball->velocity().x, 5, 1e-6) << "no friction: it slides on";
  EXPECT_NEAR(ball->angularVelocity().Length(), 0, 1e-6);

  // A plain field write that notifies nobody, so the world has to pick up the new value by itself.
  ice->dynamicFriction = 0.5;  // the shared material changes
  t.Step(2);
  EXPECT_LT(ball->velocity().x, 4.9) << "sliding friction slows it at once";
  EXPECT_GT(ball->angularVelocity().Length(), 0.5) << "and makes it roll";

  // Bounciness: a ball dropped on the bed bounces back up once the material says so.
  ice->bounciness = 0.9;
  ball->SetVelocity({});
  ball->SetAngularVelocity({});
  ball->transform().SetPosition({0, 3, 0});
  double top = 0;
  bool landed = false;
  // Two seconds are enough: the fall of 3 units takes about 0.8 s and the rise after it about 0.7
  // s.
  for (int i = 0; i < 120; ++i) {
    t.Step();
    // The peak is tracked only after the first upward movement; otherwise the drop height of 3
    // would pass the check without a bounce.
    if (ball->velocity().y > 0) landed = true;
    if (landed) top = std::max(top, ball->position().y);
  }
  EXPECT_GT(top, 1.0) << "it bounced back up";
}

}  // namespace
}  // namespace physics_test
