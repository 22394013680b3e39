// The trajectory preview: what it draws, when it runs, and that it shows the real shot.
#include <cstring>

#include "PreviewFixture.h"
#include <set>

#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "progress/PhysicsMark.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TableTemplate.h"

using namespace aiming_test;
using plat::Vec3;

namespace {

bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
         std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

struct Shot {
  const char* name;
  int level;
  Vec3 dir;
  double power;
  plat::Vec2 spin;
  bool lengthening;
  bool afterBreak = false;  ///< a full-power break first: the balls rest where a shot left them
  bool cuePocketed = false;  ///< the cue ball goes down a pocket within the preview
  bool afterFoul = false;  ///< the cue ball went down a pocket in a shot first and was put back
};

TEST(PhysicsSimulate, EveryPointLiesOnTheRealShotsPathAtTheSameStep) {
  const Shot shots[] = {
      {"straight", 1, {-1, 0, 0}, 0.5, {}, false},
      {"cut", 1, Vec3{-6.2, 0, 0.9}.Normalized(), 0.6, {}, false},
      {"cushion first", 1, {0, 0, 1}, 0.7, {}, false},
      {"strong side spin", 1, {-1, 0, 0}, 0.8, {0.38, 0.1}, false},
      {"the cue ball follows its ball into the pocket", 1, {-1, 0, 0}, 0.9, {0, 0.38}, true, false,
       true},
      {"draw", 1, {-1, 0, 0}, 0.4, {0, -0.35}, false},
      {"off the side of a rack", 3, Vec3{-1.6, 0, 22}.Normalized(), 0.3, {}, false},
      {"full power into a rack", 3, Vec3{-1.6, 0, 22}.Normalized(), 1.0, {0.1, 0.3}, false},
      {"into a cluster with spin", 11, Vec3{-5, 0, 14}.Normalized(), 0.75, {-0.3, 0.2}, false},
      {"with the lengthening aid", 1, Vec3{-6.2, 0, 0.9}.Normalized(), 0.6, {0.2, 0}, true},
      {"after a break, from where the cue ball stopped", 3, Vec3{0.3, 0, 1}.Normalized(), 0.8,
       {-0.2, 0.2}, false, true},
      {"after a foul, from where the cue ball was put back", 1, Vec3{-6.2, 0, 0.9}.Normalized(),
       0.6, {0.2, 0}, false, false, false, true},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    PreviewRun run;
    ASSERT_TRUE(run.Load(s.level));
    run.Tick(3);
    if (s.afterBreak) {
      ASSERT_TRUE(run.Shoot({0, 0, 1}, 1.0));
      run.Tick(5);  // the auto-aim after the shot has turned the cue
    }
    if (s.afterFoul) {
      run.mgr().LengtheningLine = true;
      ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.9, {0, 0.38}));
      run.Tick(5);
      ASSERT_EQ(run.Count(GameEvent::MainBallDrop), 1u) << "the cue ball went down";
      ASSERT_TRUE(run.mgr().GetMainBallCtl());
      ASSERT_TRUE(run.mgr().GetMainBallCtl()->gameObject().activeInHierarchy());
    }
    run.mgr().LengtheningLine = s.lengthening;
    run.clubs().SetPowDire(s.dir, false);
    run.clubs().aimingPoint = s.spin;
    run.Tick(2);  // the half-power request of the aim has run by now
    std::vector<Vec3> points = run.sim().Simulate(s.power);
    std::vector<int> steps = run.sim().pointSteps;
    bool cueCopyDropped = false;
    for (auto& copy : run.sim().ballList)
      if (auto b = copy.lock(); b && b->Ball.Type == BallType::Main) cueCopyDropped = b->InBag();
    EXPECT_EQ(cueCopyDropped, s.cuePocketed) << "the copy drops as the real ball will";
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(SameBits(points.front(), run.clubs().auxiliarySpherePos));

    auto& rec = run.Record();
    ASSERT_TRUE(run.Shoot(s.dir, s.power, s.spin));
    ASSERT_FALSE(rec.path.empty());
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_LT(size_t(steps[i]), rec.path.size()) << "point " << i;
      const Vec3& real = rec.path[steps[i]];
      EXPECT_TRUE(SameBits(points[i], real))
          << std::hexfloat << "point " << i << " at step " << steps[i] << ": preview ("
          << points[i].x << ", " << points[i].z << "), shot (" << real.x << ", " << real.z << ")";
    }
  }
}

// A preview leaves nothing behind that the next one would meet: after previews of other shots
// (a break that sets the whole rack moving, a cue ball sent down a pocket), the shot's preview
// is the same bit for bit, and still lies on the real shot's path.
TEST(PhysicsSimulate, PreviewsInARowShowTheSameShotAsTheFirst) {
  struct Case {
    const char* name;
    Shot before;  ///< the preview run just before (level ignored)
    Shot shot;
  };
  const Case cases[] = {
      {"a break first",
       {"break", 3, Vec3{-1.6, 0, 22}.Normalized(), 1.0, {0.1, 0.3}, false},
       {"off the side of a rack", 3, Vec3{-1.6, 0, 22}.Normalized(), 0.3, {}, false}},
      {"a pocketed cue ball first",
       {"down a pocket", 1, {-1, 0, 0}, 0.9, {0, 0.38}, true},
       {"cut with spin", 1, Vec3{-6.2, 0, 0.9}.Normalized(), 0.6, {0.2, 0}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRun run;
    ASSERT_TRUE(run.Load(c.shot.level));
    run.Tick(3);
    auto preview = [&](const Shot& s) {
      run.mgr().LengtheningLine = s.lengthening;
      run.clubs().SetPowDire(s.dir, false);
      run.clubs().aimingPoint = s.spin;
      run.sim().Simulate(s.power);
      return std::make_pair(run.sim().points, run.sim().pointSteps);
    };
    auto first = preview(c.shot);
    preview(c.before);
    auto again = preview(c.shot);
    auto third = preview(c.shot);
    ASSERT_FALSE(first.first.empty());
    ASSERT_EQ(again.first.size(), first.first.size());
    ASSERT_EQ(third.first.size(), first.first.size());
    for (size_t i = 0; i < first.first.size(); ++i) {
      EXPECT_TRUE(SameBits(again.first[i], first.first[i])) << "after another shot, point " << i;
      EXPECT_TRUE(SameBits(third.first[i], first.first[i])) << "twice in a row, point " << i;
    }
    EXPECT_EQ(again.second, first.second);

    auto& rec = run.Record();
    ASSERT_TRUE(run.Shoot(c.shot.dir, c.shot.power, c.shot.spin));
    for (size_t i = 0; i < third.first.size(); ++i) {
      ASSERT_LT(size_t(third.second[i]), rec.path.size()) << "point " << i;
      EXPECT_TRUE(SameBits(third.first[i], rec.path[third.second[i]])) << "point " << i;
    }
  }
}

// The copies are kept from one preview to the next; each preview must still start from the
// state new copies start in (no contact, stored impulse, pair or rule state of the last one).
// The shots run one after another in several orders, and every shot's points, its steps and
// every copy's final state are the same bit for bit as with copies made for that shot alone.
TEST(PhysicsSimulate, KeptCopiesPreviewAsNewOnesInAnyOrder) {
  struct Case {
    const char* name;
    int level;
    std::vector<Shot> shots;
    std::vector<std::vector<int>> orders;  ///< indexes into shots, run in a row
  };
  const Case cases[] = {
      {"single balls: pockets, cushions, spin",
       1,
       {{"the cue ball follows its ball into the pocket", 1, {-1, 0, 0}, 0.9, {0, 0.38}, true},
        {"cut", 1, Vec3{-6.2, 0, 0.9}.Normalized(), 0.6, {0.2, 0}, false},
        {"cushion first", 1, {0, 0, 1}, 0.7, {}, false},
        {"strong side spin", 1, {-1, 0, 0}, 0.8, {0.38, 0.1}, false},
        {"draw", 1, {-1, 0, 0}, 0.4, {0, -0.35}, false}},
       {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 0, 1, 3, 0, 2, 2, 4}}},
      {"a rack: every ball moving",
       3,
       {{"full power into a rack", 3, Vec3{-1.6, 0, 22}.Normalized(), 1.0, {0.1, 0.3}, false},
        {"off the side of a rack", 3, Vec3{-1.6, 0, 22}.Normalized(), 0.3, {}, false},
        {"a break", 3, {0, 0, 1}, 1.0, {-0.2, 0.2}, false}},
       {{0, 1, 2}, {2, 1, 0}, {1, 0, 1, 2, 2, 0}}},
  };
  struct Result {
    std::vector<Vec3> points;
    std::vector<int> steps;
    int stepsRun = 0;
    std::vector<plat::BodyState> copies;  ///< every copy's body once the preview ended
    std::vector<bool> inBag;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRun run;
    ASSERT_TRUE(run.Load(c.level));
    run.Tick(3);
    run.sim().Simulate(0.5);  // the table copy is made
    run.sim().DropCopies();
    plat::PhysicsWorld& world = *run.sim().physicsScene;
    const size_t tableBodies = world.bodyCount(), tableColliders = world.colliderCount();
    auto preview = [&](const Shot& s) {
      run.mgr().LengtheningLine = s.lengthening;
      run.clubs().SetPowDire(s.dir, false);
      run.clubs().aimingPoint = s.spin;
      Result r;
      r.points = run.sim().Simulate(s.power);
      r.steps = run.sim().pointSteps;
      r.stepsRun = run.sim().stepsRun;
      for (auto& w : run.sim().ballList) {
        auto b = w.lock();
        if (!b || !b->rgd) continue;
        r.copies.push_back(b->rgd->GetState());
        r.inBag.push_back(b->InBag());
      }
      // As the game does a frame before the next preview: the copies leave the world whole
      // (bodies, colliders and so their pairs and contacts), as destroyed ones would.
      run.sim().ClearData();
      EXPECT_EQ(world.bodyCount(), tableBodies);
      EXPECT_EQ(world.colliderCount(), tableColliders);
      return r;
    };
    std::vector<Result> alone;
    for (const Shot& s : c.shots) {
      run.sim().DropCopies();
      alone.push_back(preview(s));
      ASSERT_FALSE(alone.back().points.empty()) << s.name;
    }
    for (const auto& order : c.orders) {
      run.sim().DropCopies();
      for (size_t k = 0; k < order.size(); ++k) {
        const Shot& s = c.shots[order[k]];
        SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(k + 1) + ". in its row");
        Result got = preview(s);
        const Result& want = alone[order[k]];
        EXPECT_EQ(got.stepsRun, want.stepsRun);
        EXPECT_EQ(got.steps, want.steps);
        ASSERT_EQ(got.points.size(), want.points.size());
        for (size_t i = 0; i < got.points.size(); ++i)
          EXPECT_TRUE(SameBits(got.points[i], want.points[i])) << "point " << i;
        ASSERT_EQ(got.copies.size(), want.copies.size());
        EXPECT_EQ(got.inBag, want.inBag);
        for (size_t i = 0; i < got.copies.size(); ++i) {
          EXPECT_TRUE(SameBits(got.copies[i].position, want.copies[i].position)) << "copy " << i;
          EXPECT_TRUE(SameBits(got.copies[i].velocity, want.copies[i].velocity)) << "copy " << i;
          EXPECT_TRUE(SameBits(got.copies[i].angularVelocity, want.copies[i].angularVelocity))
              << "copy " << i;
          EXPECT_EQ(got.copies[i].sleeping, want.copies[i].sleeping) << "copy " << i;
        }
      }
    }
    // And the kept copies still show the real shot.
    const Shot& last = c.shots[c.orders.back().back()];
    Result shown = preview(last);
    auto& rec = run.Record();
    ASSERT_TRUE(run.Shoot(last.dir, last.power, last.spin));
    for (size_t i = 0; i < shown.points.size(); ++i) {
      ASSERT_LT(size_t(shown.steps[i]), rec.path.size()) << "point " << i;
      EXPECT_TRUE(SameBits(shown.points[i], rec.path[shown.steps[i]])) << "point " << i;
    }
  }
}

}  // namespace

namespace {

TEST(PhysicsSimulate, ZeroPowerClearsTheLineAndPointsKeepTheirSpacing) {
  PreviewRun run;
  ASSERT_TRUE(run.Load(1));
  run.Tick(3);
  run.clubs().SetPowDire(Vec3{-6.2, 0, 0.9}.Normalized(), false);
  run.Tick(2);
  const auto& drawn = run.sim().Simulate(0.6);
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(run.bend().Points(), drawn);
  for (size_t i = 1; i < drawn.size(); ++i)
    EXPECT_GE(Vec3::Distance(drawn[i], drawn[i - 1]), PhysicsSimulate::kPointSpacing) << i;
  run.sim().Simulate(0);
  EXPECT_TRUE(run.sim().points.empty()) << "the ball never reaches the ghost ball";
  EXPECT_TRUE(run.bend().Points().empty());
  EXPECT_EQ(run.sim().stepsRun, 1) << "a cue ball that never moves is given up after one step";
}

// A cue ball too slow to reach the ghost ball is given up once it rests, not stepped on for the
// whole step budget; a faster one that reaches it is not.
TEST(PhysicsSimulate, ACueBallThatStopsShortIsGivenUpWhenItRests) {
  PreviewRun run;
  ASSERT_TRUE(run.Load(1));
  run.Tick(3);
  run.clubs().SetPowDire(Vec3{-6.2, 0, 0.9}.Normalized(), false);
  run.Tick(2);
  struct Case {
    double power;
    bool reaches;
  };
  for (const Case& c : {Case{0.01, false}, Case{0.02, false}, Case{0.6, true}}) {
    SCOPED_TRACE(c.power);
    run.sim().Simulate(c.power);
    EXPECT_EQ(!run.sim().points.empty(), c.reaches);
    if (!c.reaches) {
      EXPECT_LT(run.sim().stepsRun, PhysicsSimulate::kMaxSteps);
      auto cue = run.sim().ballList.empty() ? nullptr : run.sim().ballList.front().lock();
      for (auto& w : run.sim().ballList)
        if (auto b = w.lock(); b && b->Ball.Type == BallType::Main) cue = b;
      ASSERT_TRUE(cue);
      EXPECT_EQ(cue->rgd->velocity(), Vec3::Zero()) << "it stopped only once the ball rested";
    }
  }
}

TEST(PhysicsSimulate, RequestsRunOnlyWhileTheTableWaitsForAShot) {
  struct Case {
    const char* name;
    std::function<void(PreviewRun&)> setup;
    bool runs;
  };
  const Case cases[] = {
      {"aiming", [](PreviewRun&) {}, true},
      {"previews switched off", [](PreviewRun& r) { r.sim().Open = false; }, false},
      {"a shot is running", [](PreviewRun& r) { r.mgr().GameState = GameState::Pow; }, false},
      {"a replay plays", [](PreviewRun& r) { r.mgr().isPlayVideo = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRun run;
    ASSERT_TRUE(run.Load(1));
    run.Tick(3);
    run.bend().Hide();
    c.setup(run);
    run.clubs().SetPowDire({-1, 0, 0}, false);  // asks for a half-power preview
    run.sim().SimulatePath(0.7);                // dropped: one runs already (or none may)
    run.Tick(2);
    EXPECT_EQ(!run.bend().Points().empty(), c.runs);
  }
}

TEST(PhysicsSimulate, AShotStopsAWaitingPreviewAndIsNotDisturbedByIt) {
  PreviewRun run;
  ASSERT_TRUE(run.Load(1));
  run.Tick(3);
  run.bend().Hide();
  run.clubs().SetPowDire({-1, 0, 0}, false);
  ASSERT_TRUE(run.sim().routine.id) << "a preview waits for the next frame";
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.5));
  EXPECT_FALSE(run.sim().routine.id);
  EXPECT_EQ(run.Count(GameEvent::AreaPlayEnd), 1u) << "the table copy closes no shot";
}

TEST(PhysicsSimulate, TheTableCopyFollowsTheLevelsLayout) {
  PreviewRun run;
  // A second layout: the same table under another name.
  plat::TemplateRegistry::Register("Prefabs/Table/Table_7", [](plat::Scene& s, plat::GameObject* p) {
    plat::GameObject* t = TableTemplate::Build(s, p);
    t->SetName("Table_7");
    return t;
  });
  const std::set<int32_t> layouts = LevelReader::GetTableLayouts();
  std::set<int32_t> more = layouts;
  more.insert(7);
  LevelReader::SetTableLayouts(more);
  std::string level7 = tableplay_test::LevelJson(
      31, 0, {tableplay_test::BallJson(0, 0, 0, 0), tableplay_test::BallJson(1, 1, -8, 0)});
  level7.replace(level7.find("\"TableLayout\":1"), 15, "\"TableLayout\":7");
  run.WriteLevel(CheckpointType::Normal, 31, level7);
  auto tableName = [&] { return run.sim().tableCtl.lock()->gameObject().name(); };
  auto tables = [&] {
    int n = 0;
    for (auto& root : run.sim().scene->roots())
      if (root->GetComponent<TableCtl>() && !root->destroyed()) ++n;
    return n;
  };
  for (int level : {1, 31, 1}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(run.Load(level));
    run.Tick(3);
    run.clubs().SetPowDire({-1, 0, 0}, false);
    ASSERT_FALSE(run.sim().Simulate(0.5).empty());
    EXPECT_EQ(run.sim().tableLayout, GameMgr::Checkpoint().TableLayout);
    EXPECT_EQ(tableName(), level == 31 ? "Table_7" : "Table_1");
    EXPECT_EQ(tables(), 1) << "the old copy is gone";
  }
  plat::TemplateRegistry::Unregister("Prefabs/Table/Table_7");
  LevelReader::SetTableLayouts(layouts);
}

}  // namespace

// The copy steps with the table's own sub-step count, whatever it is (a replay recorded at
// another count sets it on the table): at either count the preview lies on that count's real
// shot, and the two counts' previews differ, so following the count is what keeps it there.
TEST(PhysicsSimulate, ThePreviewStepsWithTheTablesOwnSubStepCount) {
  std::vector<std::vector<Vec3>> previews;
  for (int count : {PhysicsMark::kUnmarked, PoolPhysics::kSubSteps}) {
    SCOPED_TRACE(count);
    PreviewRun run;
    ASSERT_TRUE(run.Load(3));
    run.Tick(3);
    run.mgr().SetPhysicsSubSteps(count);
    const Vec3 dir = Vec3{-1.6, 0, 22}.Normalized();
    run.clubs().SetPowDire(dir, false);
    run.clubs().aimingPoint = {0.1, 0.3};
    run.Tick(2);
    std::vector<Vec3> points = run.sim().Simulate(1.0);
    std::vector<int> steps = run.sim().pointSteps;
    ASSERT_FALSE(points.empty());
    auto& rec = run.Record();
    ASSERT_TRUE(run.Shoot(dir, 1.0, {0.1, 0.3}));
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_LT(size_t(steps[i]), rec.path.size()) << "point " << i;
      EXPECT_TRUE(SameBits(points[i], rec.path[steps[i]])) << "point " << i;
    }
    previews.push_back(points);
  }
  ASSERT_EQ(previews.size(), 2u);
  bool differ = previews[0].size() != previews[1].size();
  for (size_t i = 0; !differ && i < previews[0].size(); ++i)
    differ = !SameBits(previews[0][i], previews[1][i]);
  EXPECT_TRUE(differ);
}
