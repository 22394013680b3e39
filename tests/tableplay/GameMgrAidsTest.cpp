// The aid buttons: spent only when they can act, never half applied.
#include "GameMgrFixture.h"

using namespace tableplay_test;

namespace {

// Checks when the three aids are accepted, and that a refusal costs nothing. Stock and Use map an
// aid to its counter in the user data and to its GameMgr call, so one loop can serve a whole table
// of cases. Each case loads level 1, sets the stock, runs its setup, takes a snapshot with StateOf
// and then uses the aid. A refusal must leave stock, snapshot and undo events as they were; an
// acceptance must show the aid's own effect.
enum class Aid { LongerLine, Undo, MoveCueBall };

int32_t& Stock(Aid aid) {
  auto& u = UserDataMgr::UserData();
  switch (aid) {
    case Aid::LongerLine: return u.LengtheningLine;
    case Aid::Undo: return u.RegretBall;
    case Aid::MoveCueBall: return u.MoveMainBall;
  }
  // Not reached for the three enumerators; it gives the function a return value on each path.
  return u.RegretBall;
}

bool Use(GameMgr& mgr, Aid aid) {
  switch (aid) {
    case Aid::LongerLine: return mgr.UseLengtheningLine();
    case Aid::Undo: return mgr.UseRegretBall();
    case Aid::MoveCueBall: return mgr.UseMoveMainBall();
  }
  return false;
}

/// What an aid may change: the flags, the records and the balls.
struct TableState {
  bool longerLine, canDrag, undone;
  size_t rounds;
  // Compared by address, so equality means the same ball objects in the same order and says
  // nothing about their positions.
  std::vector<BallCtlBase*> balls;
  bool operator==(const TableState&) const = default;
};
TableState StateOf(TableRun& run) {
  TableState s{run.mgr().LengtheningLine, run.mgr().CanDragMainBall,
               run.mgr().NowRoundUseRegretBall, run.rounds().GetRoundList().size(), {}};
  for (auto& b : run.mgr().GetAllBallCtlList()) s.balls.push_back(b.get());
  return s;
}

TEST(GameMgrAids, RefusedWithoutStockOrWhenTheyCannotActNow) {
  using Setup = std::function<void(TableRun&)>;
  const Setup afterAShot = [](TableRun& run) {
    run.StartShot();
    // A failed ASSERT here leaves just this lambda; the calling test goes on.
    ASSERT_TRUE(run.FinishShot());
  };
  // The first shot is closed, so undo has a record to take back and its refusal must come from the
  // second, still open shot.
  const Setup duringAShot = [&](TableRun& run) {
    afterAShot(run);
    run.StartShot();
  };
  const Setup nothing = [](TableRun&) {};
  struct Case {
    const char* name;
    Aid aid;
    int32_t stock;
    Setup setup;
    bool accepted;
  };
  const Case cases[] = {
      {"longer line, none left", Aid::LongerLine, 0, afterAShot, false},
      {"undo, none left", Aid::Undo, 0, afterAShot, false},
      {"cue-ball move, none left", Aid::MoveCueBall, 0, afterAShot, false},
      {"longer line", Aid::LongerLine, 2, afterAShot, true},
      {"undo", Aid::Undo, 2, afterAShot, true},
      {"cue-ball move", Aid::MoveCueBall, 2, afterAShot, true},
      {"undo before any shot", Aid::Undo, 2, nothing, false},
      {"undo twice in one shot", Aid::Undo, 2,
       [&](TableRun& run) {
         // Two shots leave a record after the first undo, and a stock of 2 leaves one undo, so the
         // refusal can come from neither running out.
         afterAShot(run);
         afterAShot(run);
         ASSERT_TRUE(run.mgr().UseRegretBall());
       },
       false},
      {"longer line already on", Aid::LongerLine, 2,
       [](TableRun& run) { ASSERT_TRUE(run.mgr().UseLengtheningLine()); }, false},
      {"cue-ball move already allowed", Aid::MoveCueBall, 2,
       [](TableRun& run) { ASSERT_TRUE(run.mgr().UseMoveMainBall()); }, false},
      {"longer line while a shot runs", Aid::LongerLine, 2, duringAShot, false},
      {"undo while a shot runs", Aid::Undo, 2, duringAShot, false},
      {"cue-ball move while a shot runs", Aid::MoveCueBall, 2, duringAShot, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    ASSERT_TRUE(run.Load(1));
    Stock(c.aid) = c.stock;
    c.setup(run);
    // Read again because the setup may spend some itself: in "undo twice in one shot" the 2 has
    // become 1 by now.
    const int32_t stock = Stock(c.aid);
    const TableState before = StateOf(run);
    const size_t undoCalls = run.Count(GameEvent::RegretBallCall);

    EXPECT_EQ(Use(run.mgr(), c.aid), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Stock(c.aid), stock) << "nothing spent";
      EXPECT_EQ(StateOf(run), before) << "nothing applied";
      EXPECT_EQ(run.Count(GameEvent::RegretBallCall), undoCalls);
      continue;
    }
    // The cue-ball move is paid when the cue ball has actually been moved.
    EXPECT_EQ(Stock(c.aid), c.aid == Aid::MoveCueBall ? stock : stock - 1);
    const TableState after = StateOf(run);
    switch (c.aid) {
      case Aid::LongerLine: EXPECT_TRUE(after.longerLine); break;
      case Aid::MoveCueBall: EXPECT_TRUE(after.canDrag); break;
      case Aid::Undo:
        EXPECT_TRUE(after.undone);
        EXPECT_EQ(after.rounds, before.rounds - 1);
        EXPECT_EQ(run.Count(GameEvent::RegretBallCall), undoCalls + 1);
        break;
    }
  }
}

TEST(GameMgrAids, RefusedWithoutALevelAndDuringAReplay) {
  TableRun run;
  // With one of each in stock, the refusals below cannot be due to an empty stock; the sum of 3 at
  // the end shows none was spent.
  Stock(Aid::LongerLine) = Stock(Aid::Undo) = Stock(Aid::MoveCueBall) = 1;
  for (Aid aid : {Aid::LongerLine, Aid::Undo, Aid::MoveCueBall})
    EXPECT_FALSE(Use(run.mgr(), aid)) << "no level on the table";
  size_t before = run.Count(GameEvent::LoadCheckpointComplete);
  // Called directly because the fixture's Load passes false as the last argument, and a replay
  // needs true.
  run.mgr().LoadCheckpoint(1, false, CheckpointType::Normal, true);
  ASSERT_TRUE(run.TickUntil([&] { return run.Count(GameEvent::LoadCheckpointComplete) > before; }));
  for (Aid aid : {Aid::LongerLine, Aid::Undo, Aid::MoveCueBall})
    EXPECT_FALSE(Use(run.mgr(), aid)) << "a replay plays";
  EXPECT_EQ(Stock(Aid::LongerLine) + Stock(Aid::Undo) + Stock(Aid::MoveCueBall), 3);
}

TEST(GameMgrAids, SpentEnergySoundsAndGainedEnergyDoesNot) {
  TableRun run;
  EventMgr::Tigger<GameEvent::UO_AddPhy>(int32_t(5));
  EventMgr::Tigger<GameEvent::UO_AddPhy>(int32_t(0));
  EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "minus_energy"), 0);
  EventMgr::Tigger<GameEvent::UO_AddPhy>(int32_t(-1));
  EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "minus_energy"), 1);
}

}  // namespace
