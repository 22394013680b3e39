// The table controller in the running game: cloth choice, guard, shot closing, renderers.
#include <gtest/gtest.h>

#include "GameMgrFixture.h"
#include "platform/render/Renderable.h"
#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "support/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestUtil.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/TableRenderer.h"
#include "tableplay/TableTemplate.h"

using namespace tableplay_test;

namespace {

const std::string kCue = BallJson(0, 0, 0, -5);
const std::string kSolid = BallJson(1, 1, 4, 8);

// A level of `kind` and `id` with a cue ball and one solid, loaded with skin `skin` selected.
std::shared_ptr<TableCtl> LoadWithSkin(TableRun& run, CheckpointType kind, int id, int skin) {
  // The level has to be written before Load, which is asked for it by the same kind and id.
  run.WriteLevel(kind, id, LevelJson(id, int(kind), {kCue, kSolid}));
  // The skin goes straight into the profile before the load, so the new table finds it when it
  // first picks its cloth.
  UserDataMgr::UserData().NowTableSkin = skin;
  // A failed load gives a null table, which is why each test asserts the result before using it.
  if (!run.Load(id, kind)) return nullptr;
  run.Tick(2);  // the table's first active frame has run
  return run.mgr().GetTable();
}

// Gives -1 when the table has no texture, so a missing cloth fails the comparison instead of
// dereferencing null.
int ClothIndex(const TableCtl& table) {
  return table.material.mainTexture ? table.material.mainTexture->index : -1;
}

}  // namespace

TEST(TableCtlTest, ClothOfTheFirstTenNormalLevelsElseTheSelectedSkin) {
  struct Case {
    const char* name;
    CheckpointType kind;
    int id, skin, cloth;
  };
  // The skin differs from the level id in every row, so the cloth shows which of the two was used.
  // Level 10 with skin 3 still shows cloth 10, while level 11 with the same skin shows 3. Hero
  // level 2 shows skin 5 because its low id doesn't count.
  const Case cases[] = {
      {"normal level 7", CheckpointType::Normal, 7, 3, 7},
      {"normal level 10", CheckpointType::Normal, 10, 3, 10},
      {"normal level 11", CheckpointType::Normal, 11, 3, 3},
      {"hero level 2", CheckpointType::Hero, 2, 5, 5},
      {"tutorial", CheckpointType::Guide, 0, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    auto table = LoadWithSkin(run, c.kind, c.id, c.skin);
    ASSERT_TRUE(table);
    EXPECT_EQ(ClothIndex(*table), c.cloth);
  }
}

TEST(TableCtlTest, SelectingASkinChangesTheClothExceptOnTheFirstTenLevels) {
  const struct {
    int level, expected;
  } cases[] = {{11, 6}, {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TableRun run;
    auto table = LoadWithSkin(run, CheckpointType::Normal, c.level, 1);
    ASSERT_TRUE(table);
    // No frame runs between this call and the check, so the table must change its cloth within the
    // call.
    UserDataMgr::SelectTableSkin(6);
    EXPECT_EQ(ClothIndex(*table), c.expected);
  }
}

TEST(TableCtlTest, TheTablePictureIsPaintedAgainOnlyWhenClothOrViewChanges) {
  TableRun run;
  // Level 11 is past the ten levels with a fixed cloth, so the skin selected later really changes
  // the picture.
  auto table = LoadWithSkin(run, CheckpointType::Normal, 11, 1);
  ASSERT_TRUE(table);
  auto body = table->tableGo.lock();
  ASSERT_TRUE(body);
  auto* art = body->GetComponent<TableRenderer>();
  ASSERT_TRUE(art);
  auto r = render_test::Headless(135, 240);
  ASSERT_TRUE(r);
  plat::Camera cam;
  cam.viewport = {135, 240};
  cam.FitWidth(13.5);
  // The lambda holds art by reference, so once art points to the reloaded table's renderer the
  // same call draws that one.
  auto frame = [&] {
    // Magenta marks whatever Draw leaves uncovered, so the backdrop colour read at (1, 1) must
    // come from Draw itself.
    r->Clear(plat::Color::Bytes(255, 0, 255));
    art->Draw(*r, cam);
    return render_test::At(*r, 67, 120);  // the middle of the cloth
  };
  render_test::Pixel first = frame();
  EXPECT_EQ(frame(), first);
  // Two frames have been drawn by now, and the second had to reuse the picture of the first.
  EXPECT_EQ(art->paints(), 1);
  EXPECT_EQ(render_test::At(*r, 1, 1), (render_test::Pixel{8, 14, 24, 255})) << "the backdrop";
  UserDataMgr::SelectTableSkin(6);
  ASSERT_EQ(ClothIndex(*table), 6);
  EXPECT_NE(frame(), first) << "the new cloth must show";
  EXPECT_EQ(art->paints(), 2);
  cam.position.x += 1;
  frame();
  EXPECT_EQ(art->paints(), 3) << "a moved view paints again";
  // The view returns to its starting place so that cloth6 can be compared with the reloaded
  // table's frame, drawn through the same camera.
  cam.position.x -= 1;
  const render_test::Pixel cloth6 = frame();
  // The level entered again: its new table shows the same picture without painting it.
  ASSERT_TRUE(run.Load(11, CheckpointType::Normal));
  run.Tick(2);
  auto again = run.mgr().GetTable();
  // The old table is still held here, so the new one can't reuse its address and the comparison is
  // reliable.
  ASSERT_TRUE(again && again != table);
  art = again->tableGo.lock()->GetComponent<TableRenderer>();
  ASSERT_TRUE(art);
  EXPECT_EQ(frame(), cloth6);
  // The count belongs to the new renderer. Zero means the picture for cloth 6 and this view
  // outlived the table that painted it.
  EXPECT_EQ(art->paints(), 0);
}

TEST(TableCtlTest, EveryShopSkinAndEveryEarlyLevelHasACloth) {
  TableRun run;
  auto table = LoadWithSkin(run, CheckpointType::Normal, 11, 0);
  ASSERT_TRUE(table);
  // Cloth 0 is the standard one and 1 to 10 belong to the early levels. Each texture's place in
  // the list must equal its own index, since cloths are looked up by number.
  for (int i = 0; i <= 10; ++i) {
    ASSERT_LT(i, int(table->textureList.size()));
    EXPECT_EQ(table->textureList[i]->index, i);
  }
  for (auto& skin : LocalDataMgr::GetTableConfig()) {
    ASSERT_LT(skin.TableID, int(table->textureList.size()));
    ASSERT_TRUE(table->textureList[skin.TableID]);
  }
  // Cloths differ from each other.
  EXPECT_NE(table->textureList[1]->rgba, table->textureList[2]->rgba);
  EXPECT_NE(table->textureList[0]->base, table->textureList[3]->base);
}

TEST(TableCtlTest, AStoredSkinWithoutAClothShowsTheStandardClothAndLogs) {
  TableRun run;
  // Capturing starts before the load because the wrong skin may already be logged while the table
  // picks its cloth.
  testing_support::LogCapture log;
  auto table = LoadWithSkin(run, CheckpointType::Normal, 12, 999);
  ASSERT_TRUE(table);
  EXPECT_EQ(ClothIndex(*table), 0);
  run.Tick(30);  // aiming too (the preview's copy of the table)
  int logged = 0;
  for (auto& l : log.lines) logged += l.find("no cloth for index 999") != std::string::npos;
  EXPECT_EQ(logged, 1) << "one line for the one wrong skin";
}

TEST(TableCtlTest, TheGuardIsActiveOnlyInTheTutorialLevel) {
  const struct {
    CheckpointType kind;
    int id;
    bool guard;
  } cases[] = {{CheckpointType::Guide, 0, true},
               {CheckpointType::Normal, 1, false},
               {CheckpointType::Hero, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TableRun run;
    auto table = LoadWithSkin(run, c.kind, c.id, 0);
    ASSERT_TRUE(table);
    // The guard object exists in every kind of level; only its active flag differs.
    auto guard = table->mainProtectCollider.lock();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->activeSelf(), c.guard);
  }
}

TEST(TableCtlTest, WithoutAnActiveLandingAreaTheTableClosesTheShot) {
  for (bool areaActive : {false, true}) {
    SCOPED_TRACE(areaActive);
    TableRun run;
    auto table = LoadWithSkin(run, CheckpointType::Normal, 11, 0);
    ASSERT_TRUE(table);
    table->areaCtl.lock()->gameObject().SetActive(areaActive);
    // Only the difference counts, so events raised during loading don't matter.
    size_t before = run.Count(GameEvent::AreaPlayEnd);
    // The event is raised by hand without a shot. With the area inactive, AreaPlayEnd must follow
    // before the call returns.
    EventMgr::Tigger<GameEvent::AllBallStop>();
    EXPECT_EQ(run.Count(GameEvent::AreaPlayEnd) - before, areaActive ? 0u : 1u);
  }
}

TEST(TableCtlTest, HidingAndShowingTheTableKeepsTheHeroLogoHidden) {
  TableRun run;
  auto table = LoadWithSkin(run, CheckpointType::Hero, 1, 0);
  ASSERT_TRUE(table);
  auto logo = table->cg_hero_logo.go.lock();
  ASSERT_TRUE(logo);
  table->HideRenderer();
  EXPECT_EQ(table->cg.alpha, 0);
  EXPECT_FALSE(table->tableGo.lock()->activeSelf());
  // With an empty list both loops below would pass without checking anything.
  ASSERT_FALSE(table->meshRendererList.empty());
  for (auto& r : table->meshRendererList) EXPECT_FALSE(r.lock()->enabled());
  table->ShowRenderer();
  EXPECT_EQ(table->cg.alpha, 1);
  EXPECT_TRUE(table->tableGo.lock()->activeSelf());
  for (auto& r : table->meshRendererList) EXPECT_TRUE(r.lock()->enabled());
  EXPECT_FALSE(logo->activeSelf());
}

TEST(TableCtlTest, HeroConditionsComeFromTheLatestShotRecord) {
  const std::string conds =
      "[{\"CondType\":6,\"SubType\":2,\"Value\":\"2\",\"BagTypeList\":[]},"
      "{\"CondType\":4,\"SubType\":3,\"BagTypeList\":[]}]";
  TableRun run;
  run.WriteLevel(CheckpointType::Hero, 3, LevelJson(3, 1, {kCue, kSolid}, {}, -1, conds));
  ASSERT_TRUE(run.Load(3, CheckpointType::Hero));
  run.Tick(2);
  auto table = run.mgr().GetTable();
  ASSERT_TRUE(table);
  // The level lists two conditions, so slots 0 and 1 are filled and slot 2 stays empty.
  ASSERT_TRUE(table->checkpointCondSlotList[0]);
  EXPECT_EQ(table->checkpointCondSlotList[0]->CondType, CheckpointCondType::IntoBag);
  EXPECT_TRUE(table->checkpointCondSlotList[1]);
  EXPECT_FALSE(table->checkpointCondSlotList[2]);
  // After a shot the rows show that shot's copies, progress included.
  run.StartShot();
  // Progress is written to the round's record, not to the slots, so slot 0 must show 1 once
  // LoadCheckpointCond has run.
  run.mgr().round->CondList[0].Reach = 1;
  table->LoadCheckpointCond();
  EXPECT_EQ(table->checkpointCondSlotList[0]->Reach, 1);
}

TEST(TableCtlTest, TheLevelReaderKnowsWhereBallsLieOnThisTable) {
  // The reader checks levels against the standard table's cloth; it must be this table's.
  EXPECT_EQ(TableTemplate::TableInSize(), LevelReader::StandardBallArea);
}
