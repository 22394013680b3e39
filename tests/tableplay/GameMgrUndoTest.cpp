// Taking back a shot: the table comes back from the previous record or the level's start.
#include <functional>

#include "GameMgrFixture.h"

using namespace tableplay_test;

namespace {

// Pairs each ball's type with its exact position, in the manager's list order, so comparing two
// results also catches a missing ball or a changed order. Ids, colours and waiting balls are not
// covered; Capture below takes those in.
std::vector<std::pair<BallType, plat::Vec3>> Table(const TableRun& run) {
  std::vector<std::pair<BallType, plat::Vec3>> out;
  for (auto& b : run.mgr().GetAllBallCtlList())
    out.push_back({b->Ball.Type, b->transform().position()});
  return out;
}

/// Everything that identifies a ball, where it stands, and whether it is on the table or waits.
struct Spot {
  int32_t id;
  BallType type;
  BallColor color;
  double x, z;
  // The defaulted comparison is exact on the doubles too: a restored ball has to stand at the very
  // same x and z, not just near them.
  bool operator==(const Spot&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Spot& s) {
  return o << "{#" << s.id << " " << int(s.type) << "/" << int(s.color) << " at " << s.x << ","
           << s.z << "}";
}
struct Snapshot {
  std::vector<Spot> onTable, waiting;
  bool operator==(const Snapshot&) const = default;
};
// Serves the Snapshot printer below, which sends both of its lists through here when a comparison
// fails.
std::ostream& operator<<(std::ostream& o, const std::vector<Spot>& v) {
  for (auto& s : v) o << s << " ";
  return o;
}

std::ostream& operator<<(std::ostream& o, const Snapshot& s) {
  return o << "on the table: " << s.onTable << "waiting: " << s.waiting;
}

// Both lists keep the manager's order, and that order is part of the comparison. It has to be
// taken at rest or at a fixed moment, since it reads live positions.
Snapshot Capture(const TableRun& run) {
  Snapshot s;
  for (auto& b : run.mgr().GetAllBallCtlList()) {
    // The position comes from the transform and not from the ball's own record, so a ball that was
    // shown in the wrong place cannot pass on the strength of correct stored data.
    plat::Vec3 p = b->transform().position();
    s.onTable.push_back({b->Ball.ID, b->Ball.Type, b->Ball.Color, p.x, p.z});
  }
  for (auto& b : run.mgr().LatentBallList)
    s.waiting.push_back({b.ID, b.Type, b.Color, b.X, b.Z});
  return s;
}

// Brings a stored ball list into the same form as Capture's onTable, so a round record or the
// level's list can be compared directly with the live table. The result is a copy and keeps the
// old values if the list changes later.
std::vector<Spot> Spots(const std::vector<::Ball>& list) {
  std::vector<Spot> out;
  for (auto& b : list) out.push_back({b.ID, b.Type, b.Color, b.X, b.Z});
  return out;
}

// Two solids and a stripe to play, the black ball, and two balls waiting to come on.
const std::string kLevel =
    LevelJson(9, 0,
              {BallJson(0, 0, -2, 0), BallJson(1, 1, -8, 0), BallJson(1, 3, 6, 12),
               BallJson(2, 2, -6, -12), BallJson(3, 0, 0, 10)},
              {BallJson(1, 4, 4, -4), BallJson(2, 5, -4, 4)}, 1);

using Shot = std::function<void(TableRun&)>;

/// A scripted shot: nothing moves but the balls dropped into pockets.
Shot Drops(std::vector<std::pair<BallType, BallColor>> balls) {
  // The list is captured by copy because the shot runs after Drops has returned, and one Shot may
  // be run in several cases.
  return [balls](TableRun& run) {
    run.StartShot();
    for (auto [type, color] : balls) {
      // The cue ball is fetched by its own getter and dropped with its own event; the other balls
      // are looked up by type and colour at the moment they drop.
      if (type == BallType::Main)
        run.Drop(run.mgr().GetMainBallCtl(), GameEvent::MainBallDrop);
      else
        run.Drop(run.Find(type, color));
    }
    // gtest's fatal assertions need a function that returns void, which is why a Shot returns
    // nothing.
    ASSERT_TRUE(run.FinishShot());
  };
}

TEST(GameMgrUndo, WithoutARecordNothingHappens) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto before = Table(run);
  // Set by hand so that a refused undo can be seen to leave it alone: a successful one clears this
  // flag, as the next test checks.
  run.mgr().CanDragMainBall = true;  // the cue-ball move aid was used
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  // Running on for three ticks also catches an effect that would come only after the event itself.
  run.Tick(3);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 0u);
  EXPECT_EQ(Table(run), before);
  EXPECT_TRUE(run.mgr().CanDragMainBall);
  EXPECT_FALSE(run.mgr().NowRoundUseRegretBall);
}

// Plays two shots, keeps a snapshot of the table between them, takes the second back and expects
// the snapshot again. The pairs vary what the undo has to reverse: a pocketed ball, a refill from
// the waiting list or a re-spotted ball.
TEST(GameMgrUndo, RestoresEveryBallAndTheWaitingBallsOfThePreviousShot) {
  const Shot refill = Drops({{BallType::Pure, BallColor::Yellow}});  // legal; a solid comes on
  const Shot cueFoul = Drops({{BallType::Main, BallColor::None}});
  const Shot blackEarly = Drops({{BallType::Black8, BallColor::None}});
  const Shot stripeFoul = Drops({{BallType::Flower, BallColor::Blue}});
  struct Case {
    const char* name;
    Shot first, second;
  };
  const Case cases[] = {
      {"a cue-ball foul after a refill", refill, cueFoul},
      {"a second refill", refill, Drops({{BallType::Pure, BallColor::Red}})},
      {"a foul that refills the table", refill, stripeFoul},
      {"the black ball's re-spot", refill, blackEarly},
      {"a shot after the black ball's re-spot", blackEarly, stripeFoul},
      {"a shot after a cue-ball foul", cueFoul, stripeFoul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, kLevel);
    ASSERT_TRUE(run.Load(9));
    c.first(run);
    // The pointer is kept as well as the contents, since the undo must make this same record
    // current again and not an equal copy.
    auto first = run.rounds().GetLatelyRound();
    ASSERT_TRUE(first);
    const Snapshot after1 = Capture(run);
    EXPECT_EQ(Spots(first->BallList), after1.onTable) << "the record holds the table at rest";
    c.second(run);
    ASSERT_EQ(run.rounds().GetRoundList().size(), 2u);
    // Guards the test itself: if the second shot had left everything as it was, the comparison
    // after the undo would pass without anything being restored.
    ASSERT_NE(Capture(run), after1) << "the second shot changed the table";
    // Read after the second shot, so whatever that shot cost is already included and must stay
    // lost.
    const int life = run.mgr().Life;

    EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
    EXPECT_EQ(Capture(run), after1);
    EXPECT_EQ(run.mgr().round, first);
    EXPECT_EQ(run.rounds().GetRoundList().size(), 1u);
    EXPECT_EQ(run.mgr().Life, life) << "an undo gives no life back";
    EXPECT_FALSE(run.mgr().CanDragMainBall);
    // The next shot carries on from the restored record.
    run.StartShot();
    // Indexes count from 0. The undo leaves one record, index 0, so the next shot takes index 1,
    // the number the undone shot had.
    EXPECT_EQ(run.mgr().round->Index, 1);
    EXPECT_EQ(run.mgr().round->TargetBallType, first->TargetBallType);
    EXPECT_EQ(run.mgr().round->Crown, first->Crown);
  }
}

// With a single record there is no earlier one to go back to, so the table has to be rebuilt from
// the level: the pocketed solid returns and the solid that came on goes back to waiting.
TEST(GameMgrUndo, UndoingTheFirstShotRebuildsTheLevelsStart) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, -2, 0), BallJson(1, 1, -8, 0), BallJson(2, 3, 6, 6)},
                           {BallJson(1, 4, 3, -3)}, 2));
  ASSERT_TRUE(run.Load(9));
  auto start = Table(run);
  // The cue ball at (-2, 0) and the solid at (-8, 0) lie on the line of the shot, so the solid is
  // driven straight along z = 0.
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));  // pockets the solid: a foul with stripes to play
  ASSERT_EQ(run.Count(GameEvent::ObstacleBallDrop), 1u);
  // Three balls at the start, less the pocketed solid, plus the one that was waiting, makes three
  // again.
  EXPECT_EQ(run.mgr().GetAllBallCtlList().size(), 3u) << "the waiting solid came on";
  // Switched on between the shot and the undo, so that the check below shows the undo ending this
  // aid too.
  EventMgr::Tigger<GameEvent::UO_UseLengtheningLine>();
  EXPECT_TRUE(run.mgr().LengtheningLine);
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  EXPECT_EQ(Table(run), start);
  EXPECT_EQ(run.mgr().LatentBallList.size(), 1u);
  EXPECT_FALSE(run.mgr().LengtheningLine);
  EXPECT_TRUE(run.mgr().NowRoundUseRegretBall);
  // No record is left, so there is no current round until the next shot starts one.
  EXPECT_FALSE(run.mgr().round);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 1u);
  EXPECT_EQ(run.mgr().Life, 4) << "an undo gives no life back";
  // The next shot takes the level's own target kind again.
  run.StartShot();
  EXPECT_EQ(run.mgr().round->TargetBallType, BallType::Flower);
  EXPECT_EQ(run.mgr().round->Index, 0);
}

TEST(GameMgrUndo, UndoToTheStartPutsTheCueBallWhereTheFirstShotWasFiredFrom) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9, kLevel);
  ASSERT_TRUE(run.Load(9));
  const Snapshot start = Capture(run);
  // A copy, not a reference, so that a change to the level's own list would show up against it.
  const ::Ball levelCue = GameMgr::Checkpoint().BallList.front();
  // The player moves the cue ball before the first shot: only the ball moves.
  run.mgr().PlaceMainBall({3, 0, -2}, run.mgr().GetMainBallCtl()->transform().position());
  EXPECT_EQ(GameMgr::Checkpoint().BallList.front().X, levelCue.X);
  EXPECT_EQ(GameMgr::Checkpoint().BallList.front().Z, levelCue.Z);
  Drops({{BallType::Pure, BallColor::Yellow}})(run);
  // The spot the first shot was fired from is kept apart from the level, and it is what the undo
  // uses for the cue ball.
  EXPECT_EQ(run.rounds().InitMainBallPos, (plat::Vec3{3, 0, -2}));

  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  Snapshot want = start;
  // The cue ball is the front entry because kLevel lists it first. All the other balls must match
  // the level's start.
  want.onTable.front().x = 3;
  want.onTable.front().z = -2;
  EXPECT_EQ(Capture(run), want);
  EXPECT_TRUE(run.rounds().GetRoundList().empty());
}

// Live balls, round records and the level must not share ball data, or moving a ball would rewrite
// what an undo restores. The check is made for balls built from the level and again for balls
// rebuilt from a record.
TEST(GameMgrUndo, MovingABallLeavesTheStoredRecordsUntouched) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9, kLevel);
  ASSERT_TRUE(run.Load(9));
  const auto level = Spots(GameMgr::Checkpoint().BallList);
  Drops({{BallType::Pure, BallColor::Yellow}})(run);
  auto first = run.rounds().GetLatelyRound();
  const auto stored = Spots(first->BallList);
  auto moveAll = [&] {
    for (auto& b : run.mgr().GetAllBallCtlList()) {
      plat::Vec3 p = b->transform().position();
      // The quarter-unit shift changes both coordinates of every ball, so shared data would show
      // in the exact comparison.
      b->SetPos({p.x + 0.25, 0, p.z - 0.25});
    }
  };
  moveAll();  // balls of the level moved after the shot
  EXPECT_EQ(Spots(GameMgr::Checkpoint().BallList), level);
  EXPECT_EQ(Spots(first->BallList), stored);

  // An empty shot pockets nothing but still adds a second record, which gives the undo something
  // to remove and makes it rebuild from the first.
  Drops({})(run);
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();  // balls made again from the first record
  moveAll();
  EXPECT_EQ(Spots(first->BallList), stored);
  EXPECT_EQ(Spots(GameMgr::Checkpoint().BallList), level);

  // The cue-ball move window writes the cue ball's new spot into the last record on purpose.
  run.mgr().PlaceMainBall({5, 0, -6}, run.mgr().GetMainBallCtl()->transform().position());
  auto want = stored;
  want.front().x = 5;
  want.front().z = -6;
  EXPECT_EQ(Spots(first->BallList), want);
  EXPECT_EQ(Spots(GameMgr::Checkpoint().BallList), level);
  // So an undo of the next shot starts from there.
  Drops({})(run);
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  EXPECT_EQ(run.mgr().GetMainBallCtl()->transform().position(), (plat::Vec3{5, 0, -6}));
}

TEST(GameMgrUndo, RefusedWhileAShotRuns) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9, kLevel);
  ASSERT_TRUE(run.Load(9));
  Drops({{BallType::Pure, BallColor::Yellow}})(run);
  // Started and not finished: the second record already exists while the balls count as moving,
  // which is the state where an undo must be refused.
  run.StartShot();
  run.Drop(run.mgr().GetMainBallCtl(), GameEvent::MainBallDrop);  // may be placed after the shot
  auto shot = run.mgr().round;
  const Snapshot rolling = Capture(run);
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  EXPECT_TRUE(run.mgr().CanDragMainBall);
  EXPECT_FALSE(run.mgr().NowRoundUseRegretBall);
  EXPECT_EQ(run.rounds().GetRoundList().size(), 2u);
  EXPECT_EQ(run.mgr().round, shot);
  EXPECT_EQ(Capture(run), rolling);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 0u);
  // The refused undo must leave the running shot intact, so it can still come to its normal end.
  ASSERT_TRUE(run.FinishShot());
}

// Uses real physics shots in place of scripted drops, so the restored positions are ones the
// simulation produced.
TEST(GameMgrUndo, UndoingALaterShotRebuildsThePreviousRecord) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));
  auto afterFirst = Table(run);
  ASSERT_TRUE(run.Shoot({0, 0, 1}, 0.5));
  ASSERT_NE(Table(run), afterFirst);
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  auto now = Table(run);
  // Fatal on purpose: the loop below indexes both lists by the size of the first.
  ASSERT_EQ(now.size(), afterFirst.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].first, afterFirst[i].first);
    EXPECT_NEAR(now[i].second.x, afterFirst[i].second.x, 1e-12);
    EXPECT_NEAR(now[i].second.z, afterFirst[i].second.z, 1e-12);
  }
  EXPECT_EQ(run.rounds().GetRoundList().size(), 1u);
  EXPECT_EQ(run.mgr().round, run.rounds().GetLatelyRound());
}

}  // namespace
