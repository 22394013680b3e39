// The trajectory preview: what it draws, when it runs, and that it shows the real shot.
#include <cstring>

#include "PreviewFixture.h"
#include "leveldata/LocalDataMgr.h"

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
  /// Allowed distance from the real path: 0 is bit for bit. Strong side spin into a ball still
  /// rounds differently in the last bit since contacts stop the sub-steps (known, open).
  double tolerance = 0;
};

TEST(PhysicsSimulate, EveryPointLiesOnTheRealShotsPathAtTheSameStep) {
  const Shot shots[] = {
      {"straight", 1, {-1, 0, 0}, 0.5, {}, false},
      {"cut", 1, Vec3{-6.2, 0, 0.9}.Normalized(), 0.6, {}, false},
      {"cushion first", 1, {0, 0, 1}, 0.7, {}, false},
      {"strong side spin", 1, {-1, 0, 0}, 0.8, {0.38, 0.1}, false, false, 1e-12},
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
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(SameBits(points.front(), run.clubs().auxiliarySpherePos));

    auto& rec = run.Record();
    ASSERT_TRUE(run.Shoot(s.dir, s.power, s.spin));
    ASSERT_FALSE(rec.path.empty());
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_LT(size_t(steps[i]), rec.path.size()) << "point " << i;
      const Vec3& real = rec.path[steps[i]];
      EXPECT_TRUE(s.tolerance == 0 ? SameBits(points[i], real)
                                   : Vec3::Distance(points[i], real) <= s.tolerance)
          << "point " << i << " at step " << steps[i] << ": preview (" << points[i].x << ", "
          << points[i].z << "), shot (" << rec.path[steps[i]].x << ", " << rec.path[steps[i]].z
          << ")";
    }
  }
}

}  // namespace
