// Stepping, determinism, body controls and state copying of the physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/LogCapture.h"

namespace physics_test {
namespace {

std::vector<BodyState> States(const std::vector<Rigidbody*>& balls) {
  std::vector<BodyState> out;
  for (auto* b : balls) out.push_back(b->GetState());
  return out;
}

TEST(PhysicsWorld, TwoWorldsBuiltAlikeStepBitForBit) {
  Table a, b;
  auto ba = BreakShot(a);
  auto bb = BreakShot(b);
  std::vector<BodyState> start = States(ba);
  for (int i = 0; i < 180; ++i) {
    a.Step();
    b.Step();
  }
  int moved = 0;
  for (size_t i = 0; i < ba.size(); ++i) {
    BodyState sa = ba[i]->GetState(), sb = bb[i]->GetState();
    EXPECT_EQ(sa.position, sb.position) << ba[i]->gameObject().name();
    EXPECT_EQ(sa.velocity, sb.velocity) << ba[i]->gameObject().name();
    EXPECT_EQ(sa.angularVelocity, sb.angularVelocity) << ba[i]->gameObject().name();
    EXPECT_EQ(ba[i]->transform().position(), bb[i]->transform().position());
    moved += Vec3::Distance(sa.position, start[i].position) > 0.5;
  }
  EXPECT_GT(moved, 8) << "the break should scatter the rack";
}

TEST(PhysicsWorld, StartingRotationDoesNotChangeMotion) {
  Table a, b;
  auto ba = BreakShot(a);
  auto bb = BreakShot(b);
  // Same shot, different (arbitrary) starting orientations of every ball.
  for (size_t i = 0; i < bb.size(); ++i) {
    Quat q = Quat::AxisAngle(Vec3{1.0 + i, 2.0, -0.5 * i}, 0.7 + 0.37 * i);
    bb[i]->transform().SetRotation(q);
  }
  a.Step(150);
  b.Step(150);
  for (size_t i = 0; i < ba.size(); ++i) {
    EXPECT_EQ(ba[i]->position(), bb[i]->position()) << ba[i]->gameObject().name();
    EXPECT_EQ(ba[i]->velocity(), bb[i]->velocity()) << ba[i]->gameObject().name();
  }
  // The visual orientation is what differs, and it is what the Transform shows.
  EXPECT_FALSE(ba[0]->transform().rotation() == bb[0]->transform().rotation());
  EXPECT_EQ(bb[0]->transform().rotation(), bb[0]->rotation());
}

// Bodies whose turning nobody sees (the preview's copies) keep the rotation they were given and
// go exactly where bodies that turn go, through a whole break.
TEST(PhysicsWorld, BodiesThatDoNotShowTheirTurnMoveTheSame) {
  Table a, b;
  auto ba = BreakShot(a);
  auto bb = BreakShot(b);
  const Quat given = Quat::AxisAngle(Vec3{0.3, 1, -0.2}, 0.9);
  for (Rigidbody* rb : bb) {
    rb->SetShowsTurn(false);
    rb->SetRotation(given);
  }
  for (Rigidbody* rb : ba) rb->SetRotation(given);
  a.Step(150);
  b.Step(150);
  int turned = 0;
  for (size_t i = 0; i < ba.size(); ++i) {
    const std::string name = ba[i]->gameObject().name();
    EXPECT_EQ(ba[i]->position(), bb[i]->position()) << name;
    EXPECT_EQ(ba[i]->velocity(), bb[i]->velocity()) << name;
    EXPECT_EQ(ba[i]->angularVelocity(), bb[i]->angularVelocity()) << name;
    EXPECT_EQ(ba[i]->IsSleeping(), bb[i]->IsSleeping()) << name;
    EXPECT_EQ(bb[i]->transform().rotation(), given) << name << " shows the rotation it was given";
    EXPECT_EQ(bb[i]->rotation(), given) << name;
    turned += !(ba[i]->transform().rotation() == given);
  }
  EXPECT_GT(turned, 8) << "the balls that show their turn did turn";
}

TEST(PhysicsWorld, VisualOrientationFollowsAngularVelocity) {
  Table t;
  t.world.SetGravity({});
  Rigidbody* rb = t.Ball("Spinner", {0, 5, 0});
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity({0, 0, 2});
  t.Step(60);  // one second at 2 rad/s
  Quat expect = Quat::AxisAngle({0, 0, 1}, 2.0);
  Quat got = rb->transform().rotation();
  // q and -q are the same rotation.
  double dot = got.x * expect.x + got.y * expect.y + got.z * expect.z + got.w * expect.w;
  EXPECT_NEAR(std::abs(dot), 1.0, 1e-9);
  EXPECT_EQ(rb->position(), (Vec3{0, 5, 0}));
}

TEST(PhysicsWorld, FixedStepIsExactlySubStepsOfEqualLength) {
  // Four sub-steps of one 1/60 s step equal four single-sub-step steps of 1/240 s.
  Table a, b;
  auto ba = BreakShot(a);
  auto bb = BreakShot(b);
  b.world.subSteps = 1;
  for (int i = 0; i < 30; ++i) {
    a.world.FixedStep(kDt);
    for (int k = 0; k < 4; ++k) b.world.FixedStep(1.0 / 240.0);
  }
  EXPECT_EQ(States(ba), States(bb));
}

TEST(PhysicsWorld, GravityIsDefaultAndSettable) {
  Table t;
  EXPECT_EQ(t.world.gravity(), (Vec3{0, -9.81, 0}));
  Rigidbody* rb = t.Ball("Falling", {0, 100, 0});
  t.Step(60);
  EXPECT_NEAR(rb->velocity().y, -9.81, 1e-9);
  EXPECT_NEAR(rb->position().y, 100 - 0.5 * 9.81 * (1 + 1.0 / 240), 1e-9);  // semi-implicit Euler

  t.world.SetGravity({2, 0, 0});
  rb->SetVelocity({});
  t.Step(60);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-9);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-12);

  rb->SetUseGravity(false);
  rb->SetVelocity({});
  t.Step(10);
  EXPECT_EQ(rb->velocity(), Vec3{});
}

TEST(PhysicsWorld, DragDampsEverySubStep) {
  Table t;
  t.world.SetGravity({});
  Rigidbody* rb = t.Ball("Drifter", {0, 5, 0});
  rb->SetDrag(1.5);
  rb->SetAngularDrag(3);
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 4, 0});
  t.Step(60);
  double h = 1.0 / 240;
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + 1.5 * h), 240), 1e-9);
  EXPECT_NEAR(rb->angularVelocity().y, 4 * std::pow(1 / (1 + 3 * h), 240), 1e-9);
}

TEST(PhysicsWorld, AngularSpeedIsCapped) {
  struct Case {
    double cap, set, expect;
  };
  for (Case c : {Case{7, 100, 7}, Case{150, 100, 100}, Case{0, 5, 0}}) {
    Table t;
    t.world.SetGravity({});
    Rigidbody* rb = t.Ball("Spinner", {0, 5, 0});
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(c.cap);
    rb->SetAngularVelocity({0, c.set, 0});
    t.Step();
    EXPECT_NEAR(rb->angularVelocity().Length(), c.expect, 1e-9) << "cap " << c.cap;
  }
}

TEST(PhysicsWorld, ConstraintsFreezeAxes) {
  Table t;
  Rigidbody* rb = t.Ball("Frozen", {0, 3, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->AddForceAtPosition({1, 0, 0}, {0, 3.5, 0}, ForceMode::Impulse);  // off-centre push
  rb->SetVelocity({rb->velocity().x, 5, 0});                          // y is frozen
  t.Step(30);
  EXPECT_EQ(rb->position().y, 3.0) << "frozen height ignores gravity";
  EXPECT_GT(rb->position().x, 1.0);
  EXPECT_EQ(rb->angularVelocity(), Vec3{});

  // Releasing the constraints lets it fall and turn again.
  rb->SetConstraints(RigidbodyConstraints::None);
  rb->AddForceAtPosition({1, 0, 0}, {rb->position().x, 3.5, 0}, ForceMode::Impulse);
  t.Step(10);
  EXPECT_LT(rb->position().y, 3.0);
  EXPECT_GT(rb->angularVelocity().Length(), 0);
}

TEST(PhysicsWorld, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    double expectVx;  // after one step, mass 2, push 4 along x
  };
  for (Case c : {Case{ForceMode::Force, 4 * kDt / 2}, Case{ForceMode::Acceleration, 4 * kDt},
                 Case{ForceMode::Impulse, 2.0}, Case{ForceMode::VelocityChange, 4.0}}) {
    Table t;
    t.world.SetGravity({});
    Rigidbody* rb = t.Ball("Pushed", {0, 5, 0});
    rb->SetMass(2);
    rb->AddForce({4, 0, 0}, c.mode);
    t.Step();
    EXPECT_NEAR(rb->velocity().x, c.expectVx, 1e-12) << int(c.mode);
    t.Step();
    EXPECT_NEAR(rb->velocity().x, c.expectVx, 1e-12) << "a force lasts one step";
  }
}

TEST(PhysicsWorld, SleepingBodyStaysUntilAnImpulseWakesIt) {
  Table t;
  t.Bed();
  Rigidbody* rb = t.Ball("Sleeper", {0, 0, 0});
  rb->SetVelocity({3, 0, 0});
  t.Step();
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vec3{});
  Vec3 at = rb->position();
  t.Step(30);
  EXPECT_EQ(rb->position(), at);
  EXPECT_TRUE(rb->IsSleeping());

  rb->AddForceAtPosition({0, 0, 0.5}, at + Vec3{0.2, 0, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
  t.Step(5);
  EXPECT_GT(rb->position().z, at.z);
  EXPECT_GT(rb->angularVelocity().Length(), 0) << "an off-centre impulse also spins";
}

// A body put to sleep by code meets what it already touches at the next step, unless it is put
// to sleep without that search; a later Sleep() makes the search then.
TEST(PhysicsWorld, SleepingWithoutTheContactSearchDefersItToTheNextSleep) {
  struct Case {
    const char* name;
    bool trigger;  // the other object is a trigger zone, not a second sleeping ball
  };
  for (const Case& c : {Case{"a ball against a ball", false}, Case{"a ball in a zone", true}}) {
    SCOPED_TRACE(c.name);
    Table t;
    Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
    auto* rec = ball->gameObject().AddComponent<Recorder>();
    Rigidbody* other = nullptr;
    if (c.trigger) {
      t.Box("Zone", {0.9, 0, 0}, {1, 1, 1}, true, "Bag");
    } else {
      other = t.Ball("Other", {0.999, 0, 0});  // a hair inside the first one
      other->Sleep(false);
    }
    ball->Sleep(false);
    const char* kind = c.trigger ? "TriggerEnter" : "CollisionEnter";
    t.Step(3);
    EXPECT_EQ(rec->Count(kind), 0) << "no search while asleep";
    ball->Sleep();
    t.Step();
    EXPECT_EQ(rec->Count(kind), 1) << "found at the step after Sleep()";
    EXPECT_TRUE(ball->IsSleeping());
    if (other) {
      EXPECT_TRUE(other->IsSleeping());
    }
    EXPECT_EQ(ball->position(), (Vec3{0, 0, 0})) << "the search moves nothing";
  }
}

TEST(PhysicsWorld, SleepingBodyWakesWhenHit) {
  Table t;
  t.Bed();
  Rigidbody* target = t.Ball("Target", {0, 0, 0});
  Rigidbody* striker = t.Ball("Striker", {-3, 0, 0});
  t.Step();
  target->Sleep();
  striker->SetVelocity({10, 0, 0});
  t.Step(30);
  EXPECT_FALSE(target->IsSleeping());
  EXPECT_GT(target->position().x, 0.5);
}

TEST(PhysicsWorld, SettingTheTransformTeleportsAndKeepsVelocity) {
  Table t;
  t.world.SetGravity({});
  Rigidbody* rb = t.Ball("Jumper", {0, 5, 0});
  rb->SetVelocity({1, 0, 0});
  t.Step();
  rb->transform().SetPosition({10, 5, 10});
  t.Step(60);
  EXPECT_NEAR(rb->position().x, 11, 1e-9);
  EXPECT_NEAR(rb->position().z, 10, 1e-12);
  EXPECT_EQ(rb->velocity(), (Vec3{1, 0, 0}));
}

TEST(PhysicsWorld, KinematicMovePositionPushesBalls) {
  Table t;
  t.Bed();
  GameObject* pusher = t.Box("Pusher", {-2, 0, 0}, {1, 1, 1});
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->SetIsKinematic(true);
  Rigidbody* ball = t.Ball("Ball", {0, 0, 0});
  for (int i = 1; i <= 30; ++i) {
    kin->MovePosition({-2 + 0.1 * i, 0, 0});
    t.Step();
  }
  EXPECT_NEAR(kin->position().x, 1.0, 1e-9);
  EXPECT_NEAR(pusher->transform().position().x, 1.0, 1e-9);
  EXPECT_GT(ball->position().x, 1.4) << "the ball was pushed ahead of the box";
}

TEST(PhysicsWorld, StateCopiesIntoAnotherWorld) {
  Table live, preview;
  auto lb = BreakShot(live);
  live.Step(40);
  preview.Bed();
  preview.Cushions();
  std::vector<Rigidbody*> pb;
  for (auto* b : lb) {
    Rigidbody* c = preview.Ball(b->gameObject().name(), {});
    c->SetState(b->GetState());
    EXPECT_EQ(c->GetState(), b->GetState());
    EXPECT_EQ(c->transform().position(), b->position());
    pb.push_back(c);
  }
  live.Step(60);
  preview.Step(60);
  for (size_t i = 0; i < lb.size(); ++i)
    EXPECT_LT(Vec3::Distance(lb[i]->position(), pb[i]->position()), 1e-6)
        << lb[i]->gameObject().name();
}

// A rack of 15 balls and a cue ball resting on a cushioned bed (balls asleep after 2 s).
std::vector<Rigidbody*> RestingRack(Table& t) {
  t.Bed();
  t.Cushions();
  std::vector<Rigidbody*> balls{t.Ball("Cue", {0, 0, -8}, "MainBall")};
  int k = 0;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i)
      balls.push_back(t.Ball("Ball" + std::to_string(++k),
                             {(i - row * 0.5) * 1.001, 0, 4 + row * 0.867}));
  return balls;
}

// The trajectory preview copies the live table into a fresh world and plays the shot there: the
// copy must take exactly the live table's path, whether its balls have fallen asleep yet or not.
TEST(PhysicsWorld, CopiedRestingTableTakesTheShotExactly) {
  struct Case {
    const char* name;
    int restSteps;
    bool asleep;
  };
  for (const Case& c : {Case{"asleep", 200, true}, Case{"resting awake", 30, false}}) {
    Table live, copy;
    auto lb = RestingRack(live);
    auto cb = RestingRack(copy);
    live.Step(c.restSteps);
    ASSERT_EQ(lb[0]->IsSleeping(), c.asleep) << c.name;
    ASSERT_EQ(lb[9]->IsSleeping(), c.asleep) << c.name;
    for (size_t i = 0; i < lb.size(); ++i) cb[i]->SetState(lb[i]->GetState());
    // The shot is given before the copy has stepped: a copied sleeping cue ball must wake.
    lb[0]->SetVelocity({0.3, 0, 40});
    cb[0]->SetVelocity({0.3, 0, 40});
    live.Step(100);
    copy.Step(100);
    EXPECT_GT(Vec3::Distance(cb[0]->position(), {0, 0, -8}), 5) << c.name << ": the cue moved";
    int scattered = 0;
    for (size_t i = 0; i < lb.size(); ++i) {
      EXPECT_EQ(lb[i]->GetState(), cb[i]->GetState())
          << c.name << " " << lb[i]->gameObject().name();
      scattered += !lb[i]->IsSleeping();
    }
    EXPECT_GT(scattered, 8) << c.name << ": the shot broke the rack";
  }
}

// Fast balls are swept over each sub-step, whatever shortcut slow ones take: at these speeds a
// sub-step carries the ball from in front of the thin wall to behind it.
// Balls held in a plane meet what they run into at the moment of contact, wherever in a
// sub-step it falls: the contact is solved from the touching geometry, so its restitution is
// exact and the balls never sink into each other or into a wall.
TEST(PhysicsWorld, BallsInAPlaneMeetAtTheMomentOfContact) {
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->bounciness = 0.9;
  bouncy->dynamicFriction = 0;
  bouncy->staticFriction = 0;
  enum class Target { Ball, Wall };
  for (Target target : {Target::Ball, Target::Wall}) {
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(std::string(target == Target::Ball ? "ball" : "wall") + " " +
                   std::to_string(i));
      Table t;
      t.world.SetGravity({0, -9.81, 0});
      double gap = 0.05 + 0.0731 * i, speed = 3 + 2.9 * i;
      Rigidbody* mover = t.Ball("Mover", {-gap, 0, 0});
      mover->SetConstraints(RigidbodyConstraints::FreezePositionY);
      mover->gameObject().GetComponent<SphereCollider>()->SetMaterial(bouncy);
      Rigidbody* struck = nullptr;
      if (target == Target::Ball) {
        struck = t.Ball("Struck", {1, 0, 0});
        struck->SetConstraints(RigidbodyConstraints::FreezePositionY);
        struck->gameObject().GetComponent<SphereCollider>()->SetMaterial(bouncy);
      } else {
        t.Box("Wall", {1, 0, 0}, {1, 2, 4})->GetComponent<BoxCollider>()->SetMaterial(bouncy);
      }
      auto* rec = mover->gameObject().AddComponent<Recorder>();
      double after = 0, deepest = 0;
      rec->onNotice = [&](const Notice& n) {
        if (n.kind != "CollisionEnter" || after != 0) return;
        after = mover->velocity().x - (struck ? struck->velocity().x : 0);
        for (auto& cp : n.contacts) deepest = std::min(deepest, cp.separation);
      };
      mover->SetVelocity({speed, 0, 0});
      for (int s = 0; s < 60 && after == 0; ++s) t.Step();
      ASSERT_NE(after, 0) << "no contact";
      EXPECT_NEAR(-after / speed, 0.9, 1e-6);
      EXPECT_GT(deepest, -1e-6);
    }
  }
}

TEST(PhysicsWorld, FastBallDoesNotPassThroughAThinWall) {
  for (double speed : {20.0, 600.0, 1500.0}) {
    Table t;
    t.world.SetGravity({});
    t.Box("Wall", {5, 0, 0}, {0.1, 4, 4});
    Rigidbody* rb = t.Ball("Bullet", {4.4 - speed / 240 * 2, 0, 0});
    rb->SetVelocity({speed, 0, 0});
    t.Step(20);
    EXPECT_LT(rb->position().x, 5) << speed;
  }
}

// Resting statics are left out of the per-step bounds update; one moved by code must still be
// met where it now is, as a wall or as a trigger.
TEST(PhysicsWorld, StaticsMovedByCodeAreMetWhereTheyAre) {
  for (bool trigger : {false, true}) {
    Table t;
    t.world.SetGravity({});
    GameObject* wall = t.Box("Wall", {-6, 0, 0}, {0.5, 4, 4}, trigger);
    auto* rec = wall->AddComponent<Recorder>();
    Rigidbody* rb = t.Ball("Ball", {0, 0, 0});
    t.Step(5);
    wall->transform().SetPosition({3, 0, 0});
    rb->SetVelocity({4, 0, 0});
    t.Step(60);
    if (trigger) {
      EXPECT_EQ(rec->Count("TriggerEnter"), 1);
      EXPECT_GT(rb->position().x, 3);
    } else {
      EXPECT_EQ(rec->Count("CollisionEnter"), 1);
      EXPECT_LT(rb->position().x, 2.8) << "stopped at the wall's new place";
    }
  }
}

// Bullet's contact pools are sized for a table; a crowded world grows past them.
TEST(PhysicsWorld, MoreContactsThanThePoolHoldStillCollide) {
  Table t;
  t.Bed(20);
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 20; ++i)
    for (int k = 0; k < 20; ++k)
      balls.push_back(t.Ball("Ball", {-19 + 2.0 * i, 0.2, -19 + 2.0 * k}));
  t.Step(30);
  for (auto* b : balls) EXPECT_NEAR(b->position().y, 0, 0.05) << "rests on the bed";
}

TEST(PhysicsWorld, BodiesAreMadeOfTheCollidersOnTheirObject) {
  Table t;
  t.Bed();
  GameObject* crate = t.Box("Crate", {0, 3, 0}, {1, 1, 1});
  auto* box = crate->GetComponent<BoxCollider>();
  t.Step(10);
  EXPECT_EQ(crate->transform().position().y, 3.0) << "no Rigidbody: static";
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  auto* rb = crate->AddComponent<Rigidbody>();
  t.Step(60);
  EXPECT_NEAR(crate->transform().position().y, 0, 0.02) << "now it falls onto the bed";
  EXPECT_EQ(box->attachedRigidbody(), rb);

  rb->SetEnabled(false);
  crate->transform().SetPosition({0, 3, 0});
  t.Step(30);
  EXPECT_EQ(crate->transform().position().y, 3.0) << "static again";

  // Two offset spheres make one body (a dumbbell) that rests on both.
  GameObject* bell = t.scene->CreateObject("Dumbbell");
  bell->transform().SetPosition({5, 2, 5});
  for (double x : {-1.0, 1.0}) {
    auto* s = bell->AddComponent<SphereCollider>();
    s->SetRadius(0.5);
    s->SetCenter({x, 0, 0});
  }
  auto* brb = bell->AddComponent<Rigidbody>();
  t.Step(120);
  EXPECT_NEAR(brb->position().y, 0, 0.02);
  EXPECT_NEAR(brb->rotation().Rotate({1, 0, 0}).y, 0, 0.02) << "lies level on both ends";
}

// An object is built from its own parts whatever was registered between them: a body whose
// colliders came interleaved with another object's, one of them taken away and given back, a
// layer change that refilters only that object, and a second Rigidbody that moves the object
// once the first is gone.
TEST(PhysicsWorld, AnObjectIsBuiltFromItsOwnPartsWhateverCameBetween) {
  testing_support::LogCapture log;
  Table t;
  t.Bed();
  GameObject* bell = t.scene->CreateObject("Dumbbell");
  bell->transform().SetPosition({0, 2, 0});
  GameObject* post = t.scene->CreateObject("Post");
  post->transform().SetPosition({6, 1, 0});
  SphereCollider* ends[2];
  for (int i = 0; i < 2; ++i) {
    ends[i] = bell->AddComponent<SphereCollider>();
    ends[i]->SetRadius(0.5);
    ends[i]->SetCenter({i ? 1.0 : -1.0, 0, 0});
    if (i == 0) post->AddComponent<BoxCollider>()->SetSize({1, 2, 1});  // between the two
  }
  auto* rb = bell->AddComponent<Rigidbody>();
  t.Step(120);
  EXPECT_NEAR(rb->position().y, 0, 0.02);
  EXPECT_NEAR(rb->rotation().Rotate({1, 0, 0}).y, 0, 0.02) << "rests on both ends";
  EXPECT_EQ(post->transform().position().y, 1.0) << "the post stays where it stands";
  auto found = [&](Vec3 at) {
    std::vector<Collider*> hits = t.world.OverlapSphere(at, 0.1);
    return hits.size() == 1 ? hits[0] : nullptr;
  };
  const Vec3 rightEnd = rb->position() + rb->rotation().Rotate({1, 0, 0});
  EXPECT_EQ(found(rightEnd), ends[1]);
  EXPECT_EQ(found({6, 1, 0}), post->GetComponent<BoxCollider>());

  ends[1]->SetEnabled(false);
  t.Step();
  EXPECT_EQ(found(rightEnd), nullptr) << "the body no longer has its right end";
  ends[1]->SetEnabled(true);
  t.Step();
  EXPECT_EQ(found(rb->position() + rb->rotation().Rotate({1, 0, 0})), ends[1]);

  // Off the bed's layer, the bell alone falls through it.
  t.world.SetLayerCollision(5, 0, false);
  bell->SetLayer(5);
  t.Step(30);
  EXPECT_LT(rb->position().y, -1);
  EXPECT_EQ(post->transform().position().y, 1.0);
  bell->SetLayer(0);

  auto* second = bell->AddComponent<Rigidbody>();
  EXPECT_TRUE(log.Has({"second Rigidbody"}));
  t.scene->DestroyImmediate(rb);
  bell->transform().SetPosition({0, 3, 0});
  t.Step(60);
  EXPECT_NEAR(second->position().y, 0, 0.05) << "the second body moves the object now";
  EXPECT_NEAR(bell->transform().position().y, 0, 0.05);
}

TEST(PhysicsWorld, BadValuesAreLoggedAndIgnored) {
  testing_support::LogCapture log;
  Table t;
  Rigidbody* rb = t.Ball("Ball", {0, 0, 0});
  rb->SetMass(-1);
  rb->SetVelocity({NAN, 0, 0});
  rb->AddForce({INFINITY, 0, 0}, ForceMode::Impulse);
  t.world.FixedStep(-1);
  t.world.FixedStep(NAN);
  t.world.subSteps = 0;  // treated as one
  t.Step();
  EXPECT_EQ(rb->mass(), 0.17);
  EXPECT_TRUE(std::isfinite(rb->position().y));
  EXPECT_FALSE(t.world.LayerCollision(40, 1));
  EXPECT_TRUE(log.Has({"mass"}));
  EXPECT_TRUE(log.Has({"velocity"}));
  EXPECT_TRUE(log.Has({"force"}));
  EXPECT_TRUE(log.Has({"step"}));
}

}  // namespace
}  // namespace physics_test
