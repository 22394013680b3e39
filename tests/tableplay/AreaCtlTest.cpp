// The landing area: ring sizes by level, which ring a shot scores, where the area goes.
#include <algorithm>
#include <optional>

#include "GameMgrFixture.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/AreaRingCtl.h"
#include "tableplay/BlockCtl.h"
#include "tableplay/BlockMgr.h"

using namespace tableplay_test;
using plat::Vec3;

namespace {

/// A normal level whose area starts fixed at (ax, az) (unless `fixed` is false).
std::string AreaLevel(int id, const std::vector<std::string>& balls, bool fixed = true,
                      double ax = 0, double az = 0) {
  std::string level = LevelJson(id, 0, balls);
  // Without a fixed start, ax and az are ignored and the level text is passed on unchanged.
  if (!fixed) return level;
  // The new fields go in front of the level's own: substr(1) drops the opening brace so that
  // everything ends up in one object. The level text must therefore start with its brace and hold
  // at least one field after the comma.
  return "{\"InitFixedAreaPos\":true,\"InitFixedAreaX\":" + std::to_string(ax) +
         ",\"InitFixedAreaZ\":" + std::to_string(az) + "," + level.substr(1);
}

// A table run that also notes, in order, the ring number carried by each AreaWait event, so a test
// can compare the whole sequence and notice an extra one.
struct AreaRun : TableRun {
  std::vector<int> areaWaits;
  AreaRun() {
    EventMgr::Add(GameEvent::AreaWait, this, [this](const EventPayload& p) {
      // A payload that is not an int32_t yields null and is skipped.
      if (auto* ring = EventMgr::PayloadAs<int32_t>(p)) areaWaits.push_back(*ring);
    });
  }
  /// Writes level `id` and loads it with the area placed.
  bool LoadArea(int id, const std::string& text) {
    WriteLevel(CheckpointType::Normal, id, text);
    return Load(id, CheckpointType::Normal, true);
  }
  // Use this and ring() only after LoadArea has succeeded, because the locked pointer is
  // dereferenced unchecked. The reference does not keep the area alive.
  AreaCtl& area() const { return *mgr().GetTable()->areaCtl.lock(); }
  AreaRingCtl& ring(int k) const { return *area().allAreaRingCtlList[k].lock(); }
  // Sounds pile up from loading onward, so tests that care about one shot compare the count before
  // and after it.
  size_t PopUps() const { return std::count(sounds.begin(), sounds.end(), "circle_pop_up"); }
};

TEST(AreaCtl, RingSizesFollowTheLevelNumber) {
  struct Case {
    int level;
    double d0, d1, d2;
  };
  // The levels sit on both sides of a step. They fit a ring 0 that loses 0.1 every 25 levels: (26
  // - 1) / 25 = 1 gives 5.9, (250 - 1) / 25 = 9 gives 5.1, (251 - 1) / 25 = 10 gives 5, and level
  // 900 shows that it shrinks no further. Rings 1 and 2 are two and three times ring 0.
  const Case cases[] = {
      {11, 6, 12, 18}, {25, 6, 12, 18}, {26, 5.9, 11.8, 17.7}, {250, 5.1, 10.2, 15.3},
      {251, 5, 10, 15}, {900, 5, 10, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    AreaRun run;
    ASSERT_TRUE(run.LoadArea(c.level, AreaLevel(c.level, {BallJson(0, 0, 0, -10),
                                                          BallJson(1, 1, 4, 12)})));
    ASSERT_TRUE(run.area().gameObject().activeInHierarchy());
    const double want[] = {c.d0, c.d1, c.d2};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(run.ring(k).rect, want[k], 1e-5) << "ring " << k;
      // rect is a diameter, hence the half: 5.9 at level 26 gives a radius of 2.95.
      EXPECT_NEAR(run.ring(k).sphereCollider.radius, want[k] / 2, 1e-5) << "ring " << k;
    }
    EXPECT_NEAR(run.area().rect.size, c.d2, 1e-5) << "ring 2 sizes the area";
  }
}

TEST(AreaCtl, FirstTenLevelsNeverShowIt) {
  AreaRun run;
  // The level data does ask for a fixed area, so only the level number can keep it hidden.
  ASSERT_TRUE(run.LoadArea(10, AreaLevel(10, {BallJson(0, 0, 0, 0), BallJson(1, 1, 4, 12)})));
  run.area().UpdateArea(true, 0, 0);  // a caller asking anyway changes nothing
  EXPECT_FALSE(run.area().gameObject().activeSelf());
  EXPECT_EQ(run.PopUps(), 0u);
  run.StartShot();
  ASSERT_TRUE(run.FinishShot());
  EXPECT_EQ(run.Count(GameEvent::AreaPlayEnd), 1u) << "the table closes the shot, once";
  EXPECT_TRUE(run.areaWaits.empty());
}

TEST(AreaCtl, TheRingTheCueBallRestsInIsScoredOnlyAfterALegalTargetDrop) {
  // Level 26: zones reach 2.95, 5.9 and 8.85 from the centre, plus the ball's radius.
  struct Case {
    const char* name;
    std::vector<Vec3> cuePath;  // where the cue ball is moved, one frame each
    bool targetDrop, obstacleDrop;
    std::optional<int> scored;
  };
  // With a ball radius of 0.5, a cue ball at z = -9 just touches ring 2 (8.85 + 0.5 = 9.35), and
  // at -5 it is inside ring 1 but clear of ring 0 (2.95 + 0.5 = 3.45). At -12 it touches nothing.
  const Case cases[] = {
      {"nothing pocketed, cue ball on the centre", {{0, 0, 0}}, false, false, std::nullopt},
      {"target pocketed, cue ball on the centre", {{0, 0, 0}}, true, false, 0},
      {"target pocketed, cue ball rolls in over rings 2 and 1", {{0, 0, -9}, {0, 0, -5}}, true,
       false, 1},
      {"target pocketed, cue ball in the outer band", {{0, 0, -8}}, true, false, 2},
      {"target pocketed, cue ball outside every ring", {{0, 0, -12}}, true, false, std::nullopt},
      {"target and an obstacle pocketed (a foul)", {{0, 0, 0}}, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaRun run;
    // The second solid stays on the table when the yellow one is dropped, so the shot never
    // pockets the last target. The object balls stand far outside the rings.
    ASSERT_TRUE(run.LoadArea(
        26, AreaLevel(26, {BallJson(0, 0, 0, 0), BallJson(1, 1, 9.5, 20), BallJson(2, 2, -9.5, -20),
                           BallJson(1, 3, 9.5, -20)})));
    auto main = run.mgr().GetMainBallCtl();
    run.StartShot();
    if (c.targetDrop) run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
    if (c.obstacleDrop) run.Drop(run.Find(BallType::Flower));
    for (Vec3 p : c.cuePath) {
      // The body is put at each point instead of rolling there, which fixes the path exactly. The
      // ticks give physics a step at each stop before the next jump.
      main->rgd->SetPosition(p);
      run.Tick(2);
    }
    // Counted just before the shot finishes, so earlier ends do not blur the check for exactly one
    // more.
    const size_t ends = run.Count(GameEvent::AreaPlayEnd);
    ASSERT_TRUE(run.FinishShot());
    EXPECT_EQ(run.Count(GameEvent::AreaPlayEnd), ends + 1) << "one end of the shot";
    auto round = run.rounds().GetLatelyRound();
    if (!c.scored) {
      EXPECT_TRUE(run.areaWaits.empty());
      EXPECT_FALSE(round->AreaInto_0 || round->AreaInto_1 || round->AreaInto_2);
      continue;
    }
    // The whole list is compared: a cue ball that crossed ring 2 on its way to ring 1 must report
    // ring 1 alone.
    ASSERT_EQ(run.areaWaits, std::vector<int>{*c.scored});
    EXPECT_TRUE(round->GetAreaInto(*c.scored));
    EXPECT_NE(std::find(run.particles.begin(), run.particles.end(),
                        "Area" + std::to_string(*c.scored)),
              run.particles.end());
    EXPECT_EQ(run.view->rewards,
              std::vector<std::string>{"+" + std::to_string(
                                                 LocalDataMgr::GetAreaBaseReward(26, *c.scored))});
  }
}

// The footprint of a zone: centre ± half its scale.
bool InZone(const BlockCtl& zone, Vec3 p) {
  Vec3 c = zone.transform().position(), s = zone.transform().localScale();
  return std::abs(p.x - c.x) <= s.x / 2 && std::abs(p.z - c.z) <= s.z / 2;
}

bool InTable(const plat::Rect& r, Vec3 p) {
  // The rectangle's y is its largest z and height runs downward: y = 20 with height 40 covers z
  // from -20 to 20.
  return p.x >= r.x && p.x <= r.x + r.width && p.z <= r.y && p.z >= r.y - r.height;
}

TEST(AreaCtl, PlacedWherePocketLinesCrossOnTheClothElseBesideTheBusiestZone) {
  struct Case {
    const char* name;
    std::vector<Vec3> balls;
    bool crossesOnCloth;
  };
  // The last two cases reach the fallback by different ways: a crossing that is unusable, and too
  // few balls to form a pair of lines.
  const Case cases[] = {
      {"two lines crossing on the cloth", {{-5, 0, 10}, {5, 0, 10}}, true},
      {"two lines crossing off the cloth", {{-5, 0, 10}, {-5, 0, -10}}, false},
      {"one object ball: no pair of lines", {{4, 0, 12}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaRun run;
    std::vector<std::string> balls = {BallJson(0, 0, 0, -15)};
    for (size_t i = 0; i < c.balls.size(); ++i)
      balls.push_back(BallJson(1, int(i) + 1, c.balls[i].x, c.balls[i].z));
    ASSERT_TRUE(run.LoadArea(40, AreaLevel(40, balls, false)));
    run.Tick(2);
    run.area().UpdateArea(false, 0, 0);
    const Vec3 at = run.area().GetPos();
    const plat::Rect inner = run.mgr().GetTable()->tableInSize;
    EXPECT_TRUE(InTable(inner, at)) << at.x << ", " << at.z;

    // The pocket lines the way the placement draws them.
    std::optional<Vec3> cross;
    if (c.balls.size() == 2) {
      std::vector<std::pair<Vec3, Vec3>> lines;
      for (auto& b : run.mgr().GetBallCtlList()) {
        Vec3 p = b->transform().position(), aim;
        double best = 1e300;
        for (auto& w : run.mgr().GetTable()->ballBagCtlList) {
          Vec3 q = w.lock()->GetAutoAimPoint();
          // The strict comparison keeps the earlier pocket in the list when two are equally near.
          if (Vec3::Distance(q, p) < best) best = Vec3::Distance(q, p), aim = q;
        }
        // The direction runs from the pocket toward the ball, so the line continues past the ball,
        // away from the pocket.
        lines.push_back({p, (p - aim).Normalized()});
      }
      Vec3 x;
      // The second ball's line goes in first. The result is compared exactly below, and swapping
      // the lines could change its rounding.
      if (Tools::LineLineIntersection(x, lines[1].first, lines[1].second, lines[0].first,
                                      lines[0].second))
        cross = x;
    }
    if (c.crossesOnCloth) {
      ASSERT_TRUE(cross && InTable(inner, *cross));
      EXPECT_EQ(at.x, cross->x);
      EXPECT_EQ(at.z, cross->z);
      continue;
    }
    if (cross) {
      EXPECT_FALSE(InTable(inner, *cross)) << "the lines cross off the cloth";
    }
    BlockCtl* busiest = BlockMgr::Instance()->GetMaxCountBlock();
    ASSERT_TRUE(busiest);
    bool near = false;
    // Any neighbour of the busiest zone is accepted, edges included; expired entries are skipped.
    for (auto& w : busiest->nearBlockList)
      if (auto z = w.lock()) near = near || InZone(*z, at);
    EXPECT_TRUE(near) << "in a zone next to the busiest one";
  }
}

TEST(AreaCtl, MovesAfterEveryShotButNotDuringAReplay) {
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "play");
    AreaRun run;
    ASSERT_TRUE(run.LoadArea(
        30, AreaLevel(30, {BallJson(0, 0, 0, -15), BallJson(1, 1, -5, 10), BallJson(1, 2, 5, 10)},
                      true, 2, 3)));
    EXPECT_EQ(run.area().GetPos(), (Vec3{2, 0, 3}));
    run.mgr().isPlayVideo = replay;
    // Taken after loading, since placing the area at the start may already have sounded.
    const size_t popUps = run.PopUps();
    run.StartShot();
    ASSERT_TRUE(run.FinishShot());
    if (replay) {
      EXPECT_EQ(run.area().GetPos(), (Vec3{2, 0, 3})) << "the replay player places it";
      EXPECT_EQ(run.PopUps(), popUps);
    } else {
      // The level's fixed position is only a starting place; the end of the first shot replaces
      // it.
      EXPECT_NE(run.area().GetPos(), (Vec3{2, 0, 3}));
      EXPECT_EQ(run.PopUps(), popUps + 1);
    }
  }
}

}  // namespace
