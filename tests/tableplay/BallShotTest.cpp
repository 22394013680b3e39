// The shot through the cue: ghost-ball cast, power truncation, strike point and its sound.
#include <cmath>

#include "GameMgrFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/PowParameter.h"
#include "tableplay/TableTemplate.h"

using namespace tableplay_test;

namespace {

TEST(BallShot, GhostPointComesFromTheSphereCast) {
  TableRun run;
  // Target solids: a solid in front of the cue ball is legal, a stripe is not.
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0,
                           {BallJson(0, 0, 0, 0), BallJson(1, 1, -6, 0), BallJson(2, 2, 6, 0)},
                           {}, 1));
  ASSERT_TRUE(run.Load(9));
  ClubsCtl& clubs = run.clubs();
  struct Case {
    const char* name;
    plat::Vec3 dir;
    plat::Vec3 ghost;  // expected ghost-ball centre
    bool onBall, result;
  };
  const Case cases[] = {
      {"legal solid", {-1, 0, 0}, {-5, 0, 0}, true, true},
      {"stripe of the wrong kind", {1, 0, 0}, {5, 0, 0}, true, false},
      // Up the table to the far cushion's nose (z = 21.5, above the ball's equator): the
      // ghost stops where the ball would touch the nose.
      {"cushion", {0, 0, 1}, {0, 0, 21.5 - TableTemplate::NoseReach()}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clubs.SetPowDire(c.dir * 3.0, false);
    EXPECT_EQ(clubs.GetPowDire(), c.dir) << "the direction is normalised";
    EXPECT_EQ(clubs.UpdateAimLine(), c.result);
    EXPECT_EQ(clubs.isAimBall, c.onBall);
    EXPECT_NEAR(clubs.auxiliarySpherePos.x, c.ghost.x, 1e-9) << "the ghost touches what it hits";
    EXPECT_NEAR(clubs.auxiliarySpherePos.z, c.ghost.z, 1e-9);
  }
  // Aiming at a world point: from the cue ball's centre toward it.
  clubs.SetPowDire({0, 0, -10}, true);
  EXPECT_EQ(clubs.GetPowDire(), (plat::Vec3{0, 0, -1}));
}

TEST(BallShot, PowerIsTruncatedToHundredthsAndPicksTheStrikeSound) {
  struct Case {
    double asked, recorded;
    const char* sound;
  };
  const Case cases[] = {{0.999, 0.99, "hit_08"}, {0.12, 0.12, "hit_01"}, {0.125, 0.12, "hit_01"},
                        {0.13, 0.13, "hit_02"},  {0.29, 0.29, "hit_03"}, {1.0, 1.0, "hit_08"},
                        {0.5, 0.5, "hit_05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_DOUBLE_EQ(ClubsCtl::TruncatePower(c.asked), c.recorded);
    EXPECT_EQ(SEName(ClubsCtl::HitSound(ClubsCtl::TruncatePower(c.asked))), c.sound);
  }
  EXPECT_EQ(SEName(ClubsCtl::HitSound(0.125)), "hit_02");
  EXPECT_EQ(SEName(ClubsCtl::HitSound(0.875)), "hit_08");
}

TEST(BallShot, PowRecordsTheShotAndStrikesBelowTheSpinPoint) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  std::shared_ptr<PowParameter> seen;
  int key = 0;
  EventMgr::Add(GameEvent::Pow, &key, [&](const EventPayload& p) {
    seen = *std::any_cast<std::shared_ptr<PowParameter>>(&p);
  });
  auto cue = run.mgr().GetMainBallCtl();
  run.clubs().SetPowDire({0, 0, 1}, false);
  run.clubs().aimingPoint = {0, 0};
  run.clubs().Pow(0.999);
  ASSERT_TRUE(seen);
  EXPECT_DOUBLE_EQ(seen->PowValue, 0.99);
  EXPECT_EQ(seen->PowDire, (plat::Vec3{0, 0, 1}));
  // Impulse (cue power x 1.5 + 85) x 0.99 on a ball of mass 1, straight along the shot.
  double scale = LocalDataMgr::GetClubsConfig(UserDataMgr::UserData().NowClubs).Pow * 1.5 + 85;
  plat::Vec3 v = cue->rgd->velocity();
  EXPECT_NEAR(v.z, scale * 0.99, 1e-9);
  EXPECT_EQ(v.x, 0);
  // Struck 0.032 below the centre: a little back spin about the x axis, nothing else.
  plat::Vec3 w = cue->rgd->angularVelocity();
  EXPECT_LT(w.x, 0);
  EXPECT_NEAR(w.y, 0, 1e-12);
  EXPECT_NEAR(w.z, 0, 1e-12);
  auto r = run.rounds().GetLatelyRound();
  EXPECT_DOUBLE_EQ(r->PowValue, 0.99);
  EXPECT_EQ(r->PowDire_Z, 1);
  EXPECT_EQ(run.mgr().GameState, GameState::Pow);
  EXPECT_EQ(run.sounds.back(), "hit_08");
  EventMgr::Remove(GameEvent::Pow, &key);
}

TEST(BallShot, CueBallSpinCapFollowsTheSelectedCue) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto cue = run.mgr().GetMainBallCtl();
  auto cap = [](int clubs) {
    return LocalDataMgr::MaxAngularVelocity + LocalDataMgr::GetClubsConfig(clubs).Rotate * 3.0;
  };
  EXPECT_DOUBLE_EQ(cue->rgd->maxAngularVelocity(), cap(UserDataMgr::UserData().NowClubs));
  EXPECT_DOUBLE_EQ(run.Find(BallType::Pure)->rgd->maxAngularVelocity(),
                   LocalDataMgr::MaxAngularVelocity);
  auto cues = LocalDataMgr::GetClubsConfig();
  ASSERT_FALSE(cues.empty());
  int strongest = cues.back().ClubsID;
  UserDataMgr::UserData().NowClubs = strongest;
  EventMgr::Tigger<GameEvent::UO_SelectClubs>(int32_t(strongest));
  EXPECT_DOUBLE_EQ(cue->rgd->maxAngularVelocity(), cap(strongest));
}

TEST(BallShot, SideSpinStrikesOffTheShotLine) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  run.clubs().SetPowDire({0, 0, 1}, false);
  run.clubs().aimingPoint = {0.2, 0.1};
  plat::Vec3 c = run.mgr().GetMainBallCtl()->transform().position();
  plat::Vec3 p = run.clubs().GetHitBallPoint();
  // The shot turned 90 degrees about up, from +z, is +x.
  EXPECT_NEAR(p.x - c.x, 0.2, 1e-12);
  EXPECT_NEAR(p.y - c.y, 0.1, 1e-12);
  EXPECT_NEAR(p.z - c.z, 0, 1e-12);
  plat::Vec3 r = ClubsCtl::RotateVer({0, 0, 1}, 90);
  EXPECT_NEAR(r.x, 1, 1e-12);
  EXPECT_NEAR(r.z, 0, 1e-12);
}

}  // namespace
