// The trajectory preview: what it draws, when it runs, and that it shows the real shot.
#include <cstring>

#include "PreviewFixture.h"
#include <set>

#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/TemplateRegistry.h"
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
