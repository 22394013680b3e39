// Blocker zones: which balls they count, and which zone counts the most.
#include <gtest/gtest.h>

#include "GameMgrFixture.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/BlockCtl.h"
#include "tableplay/BlockMgr.h"
#include "tableplay/TableTemplate.h"

using namespace tableplay_test;

namespace {

// Centre of the zone in `row` (0 the far end) and `col` (0 the left).
plat::Vec3 ZoneCentre(int row, int col) {
  plat::Rect r = TableTemplate::TableInSize();
  double w = r.width / TableTemplate::kBlockColumns, h = r.height / TableTemplate::kBlockRows;
  return {r.x + (col + 0.5) * w, 0, r.y - (row + 0.5) * h};
}

// Up to four balls of `type` around a zone centre, well inside the zone.
std::vector<std::string> Cluster(int row, int col, int count, int type) {
  const double dx[] = {0, 1.5, -1.5, 0}, dz[] = {0, 0, 0, 1.5};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    plat::Vec3 c = ZoneCentre(row, col);
    out.push_back(BallJson(type, 1 + i, c.x + dx[i], c.z + dz[i]));
  }
  return out;
}

size_t Counted(int row, int col) {
  auto zone = BlockMgr::Instance()->blockList[row * TableTemplate::kBlockColumns + col].lock();
  return zone ? zone->ballCtlList.size() : 0;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(TableBlockTest, TheBusiestZoneWinsAndTheFirstListedKeepsATie) {
  struct Case {
    const char* name;
    int laterCount;   // balls in zone (3, 2), listed after zone (1, 0) which holds three
    int expectRow, expectCol;
  };
  const Case cases[] = {{"tie", 3, 1, 0}, {"later zone busier", 4, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    auto balls = Join({{BallJson(0, 0, 0, -19)}, Cluster(1, 0, 3, 1),
                       Cluster(3, 2, c.laterCount, 2), Cluster(5, 1, 1, 1)});
    run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, balls));
    ASSERT_TRUE(run.Load(9));
    run.Tick(2);
    EXPECT_EQ(Counted(1, 0), 3u);
    EXPECT_EQ(Counted(3, 2), size_t(c.laterCount));
    EXPECT_EQ(Counted(5, 1), 1u);
    BlockCtl* best = BlockMgr::Instance()->GetMaxCountBlock();
    ASSERT_TRUE(best);
    EXPECT_EQ(best, BlockMgr::Instance()
                        ->blockList[c.expectRow * TableTemplate::kBlockColumns + c.expectCol]
                        .lock()
                        .get());
  }
}

TEST(TableBlockTest, ZonesCountOnlyTheTargetKindAndForgetBallsThatLeaveOrAreCleared) {
  TableRun run;
  // Target kind Pure from the start: the stripes in the same zone are not counted.
  auto balls = Join({{BallJson(0, 0, 0, -19)}, Cluster(2, 1, 2, 1), Cluster(4, 1, 2, 2)});
  run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, balls, {}, 1));
  ASSERT_TRUE(run.Load(9));
  run.Tick(2);
  EXPECT_EQ(Counted(2, 1), 2u);
  EXPECT_EQ(Counted(4, 1), 0u);
  // A solid moved into another zone leaves the first one's count.
  auto solid = run.Find(BallType::Pure);
  ASSERT_TRUE(solid);
  solid->rgd->SetPosition(ZoneCentre(0, 2));
  run.Tick(2);
  EXPECT_EQ(Counted(2, 1), 1u);
  EXPECT_EQ(Counted(0, 2), 1u);
  // Clearing the level empties every zone.
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  for (auto& w : BlockMgr::Instance()->blockList) EXPECT_TRUE(w.lock()->ballCtlList.empty());
}

TEST(TableBlockTest, ZonesCoverTheClothAndListTheirNeighbours) {
  TableRun run;
  auto& zones = BlockMgr::Instance()->blockList;
  ASSERT_EQ(zones.size(), size_t(TableTemplate::kBlockRows * TableTemplate::kBlockColumns));
  // Corner zones have 4 entries (self included), edge zones 6, inner zones 9.
  auto zone = [&](int row, int col) { return zones[row * 3 + col].lock(); };
  EXPECT_EQ(zone(0, 0)->nearBlockList.size(), 4u);
  EXPECT_EQ(zone(2, 0)->nearBlockList.size(), 6u);
  EXPECT_EQ(zone(2, 1)->nearBlockList.size(), 9u);
  for (auto& w : zone(2, 1)->nearBlockList) {
    auto n = w.lock();
    ASSERT_TRUE(n);
    plat::Vec3 d = n->GetRanPos() - zone(2, 1)->GetRanPos();
    EXPECT_LE(std::abs(d.x), 7.0);
    EXPECT_LE(std::abs(d.z), 7.01);
  }
  // The footprints tile the playing rectangle exactly.
  double area = 0;
  for (auto& w : zones) {
    auto s = w.lock()->transform().localScale();
    area += s.x * s.z;
  }
  plat::Rect r = TableTemplate::TableInSize();
  EXPECT_NEAR(area, r.width * r.height, 1e-9);
}
