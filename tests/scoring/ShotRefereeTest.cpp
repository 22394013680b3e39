/*
 * Drives the four judging functions of the shot referee with tables of inputs and expected
 * verdicts, needing neither scene nor physics. They follow the course of a shot: a dropped ball is
 * classified against the target kind, a target ball is judged for what it counts, the table at
 * rest for foul, refill and win, and the end of the shot for its outcome and the life. Each row
 * passes in its whole state and compares the returned value, so rows do not depend on their order.
 */
#include "scoring/ShotReferee.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Outcome = ShotReferee::Outcome;

// The first solid or striped ball pocketed chooses the kind; the black ball never does.
TEST(ShotReferee, ClassifyDropChoosesTheKindOnce) {
  struct Case {
    BallType target, ball, wantTarget;
    bool isTarget;
  };
  // Rows read target, ball, wantTarget, isTarget. From None a Pure ball sets Pure and counts at
  // once; with Pure set a Flower or Black8 ball would leave it as it is, and Black8 counts only
  // once it is itself the target.
  const Case cases[] = {
      {BallType::None, BallType::Flower, BallType::Flower, true},
      {BallType::None, BallType::Pure, BallType::Pure, true},
      {BallType::None, BallType::Black8, BallType::None, false},
      {BallType::Flower, BallType::Pure, BallType::Flower, false},  // then a pure ball: foul
      {BallType::Pure, BallType::Pure, BallType::Pure, true},
      {BallType::Pure, BallType::Black8, BallType::Pure, false},
      {BallType::Black8, BallType::Black8, BallType::Black8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.target)) + " <- " + std::to_string(int(c.ball)));
    // The row is const, so the kind the shot settles on comes back in k.target; the caller has to
    // carry it to the next drop.
    ShotReferee::Classified k = ShotReferee::ClassifyDrop(c.target, c.ball);
    EXPECT_EQ(k.target, c.wantTarget);
    EXPECT_EQ(k.isTarget, c.isTarget);
  }
}

// A target ball going down: what it counts for.
TEST(ShotReferee, TargetDropCountsTrickShotsOnlyInALegalShot) {
  struct Case {
    const char* name;
    ShotReferee::TargetDrop drop;
    ShotReferee::DropVerdict want;
  };
  // Fills TargetDrop by position, so the parameters must keep the order of its members. Five of
  // the six are bool, and a swapped pair would still compile.
  auto drop = [](bool legal, bool offCushion, bool cushion, bool byCue, int drops, bool first) {
    return ShotReferee::TargetDrop{legal, offCushion, cushion, byCue, drops, first};
  };
  // Each wanted verdict differs from the plain pot only in what its one changed input causes:
  // cushion sets the third flag and clears the last, the hollow one. In the foul row three drops,
  // a cushion and a first shot would all earn something, yet the empty braces expect nothing.
  const Case cases[] = {
      {"plain pot: combo, pocketed, hollow", drop(true, false, false, true, 1, false),
       {true, false, false, false, false, false, true, true}},
      {"cue off a cushion onto the ball: barb", drop(true, true, false, true, 1, false),
       {true, true, false, false, false, false, true, true}},
      {"ball off a cushion: turn-over, not hollow", drop(true, false, true, true, 1, false),
       {true, false, true, false, false, false, true, false}},
      {"cue never touched it: relay", drop(true, false, false, false, 1, false),
       {true, false, false, true, false, false, true, true}},
      {"second target ball of the shot", drop(true, false, false, true, 2, false),
       {true, false, false, false, true, false, true, true}},
      {"level's first shot", drop(true, false, false, true, 1, true),
       {true, false, false, false, false, true, true, true}},
      {"after a foul nothing counts", drop(false, true, true, false, 3, true), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShotReferee::DropVerdict v = ShotReferee::JudgeTargetDrop(c.drop);
    EXPECT_EQ(v.combo, c.want.combo);
    EXPECT_EQ(v.barbBall, c.want.barbBall);
    EXPECT_EQ(v.turnOverBall, c.want.turnOverBall);
    EXPECT_EQ(v.relayBall, c.want.relayBall);
    EXPECT_EQ(v.severalBalls, c.want.severalBalls);
    EXPECT_EQ(v.firstIntoBag, c.want.firstIntoBag);
    EXPECT_EQ(v.intoBag, c.want.intoBag);
    EXPECT_EQ(v.hollowBall, c.want.hollowBall);
  }
}

// A table at rest with pure balls as the target, some on the table, and a black ball on it.
ShotReferee::AtRest PureWithBlack() {
  // Members not set here, such as missingBalls, waitingBalls and blackWaiting, keep the defaults
  // of AtRest, and the rows that expect no refill rely on that.
  ShotReferee::AtRest r;
  r.target = BallType::Pure;
  r.targetDropped = true;
  r.legal = true;
  // A running combo is needed for a break to show; rows about a shot without one set it back to 0.
  r.combo = 1;
  r.levelHasBlack = true;
  r.blackOnTable = true;
  r.pureOnTable = true;
  r.flowerOnTable = true;
  return r;
}

// Every ball at rest: the end-of-shot rules.
TEST(ShotReferee, AllStoppedAppliesFoulBlackBallKindSwitchRefillAndWin) {
  struct Case {
    const char* name;
    ShotReferee::AtRest rest;
    bool foul, comboBroken, returnBlack, blackBreaks;
    // Empty means the target kind stays as it is; two empty optionals compare equal, so such rows
    // also prove that no switch is proposed.
    std::optional<BallType> newTarget;
    int bringIn;
    bool win;
  };
  // Each row changes its own copy of the base table, so no change reaches the next row. The
  // parameter is auto because each lambda has a type of its own.
  auto with = [](auto change) {
    ShotReferee::AtRest r = PureWithBlack();
    change(r);
    return r;
  };
  const Case cases[] = {
      {"legal pot, balls left: nothing happens", PureWithBlack(), false, false, false, false,
       std::nullopt, 0, false},
      {"nothing pocketed with a running combo: foul, combo broken",
       with([](auto& r) { r.targetDropped = false; }), true, true, false, false, std::nullopt, 0,
       false},
      {"nothing pocketed without a combo: foul only",
       with([](auto& r) { r.targetDropped = false; r.combo = 0; }), true, false, false, false,
       std::nullopt, 0, false},
      {"nothing pocketed after a foul: no second break",
       with([](auto& r) { r.targetDropped = false; r.legal = false; }), true, false, false,
       false, std::nullopt, 0, false},
      {"black pocketed early in a legal shot with a combo: back, combo ends",
       with([](auto& r) { r.blackOnTable = false; r.missingBalls = 2; }), false, false, true,
       true, std::nullopt, 0, false},
      {"black pocketed early, the combo already interrupted: only back",
       with([](auto& r) { r.blackOnTable = false; r.legal = false; r.missingBalls = 2; }), false,
       false, true, false, std::nullopt, 0, false},
      {"black down, a black waits off the table: not returned",
       with([](auto& r) { r.blackOnTable = false; r.blackWaiting = true; }), false, false, false,
       false, std::nullopt, 0, false},
      {"last pure ball down: the black is next, even with pure balls waiting",
       with([](auto& r) { r.pureOnTable = false; r.pureWaiting = true; }), false, false, false,
       false, BallType::Black8, 0, false},
      {"black was the target and is gone: won",
       with([](auto& r) { r.target = BallType::Black8; r.blackOnTable = false; r.pureOnTable = false; }),
       false, false, false, false, std::nullopt, 0, true},
      {"black the target, another waiting: not yet",
       with([](auto& r) {
         r.target = BallType::Black8;
         r.blackOnTable = false;
         // This flag alone separates the row from the won one: the black ball must be gone from
         // the table and from the waiting balls.
         r.blackWaiting = true;
       }),
       false, false, false, false, std::nullopt, 0, false},
      {"black the target but a foul shot: the win stands (legality is not judged)",
       with([](auto& r) {
         r.target = BallType::Black8;
         r.blackOnTable = false;
         // No target ball went down, so the verdict is a foul and a win together; the combo of 0
         // below keeps comboBroken false.
         r.targetDropped = false;
         r.combo = 0;
       }),
       true, false, false, false, std::nullopt, 0, true},
      {"refill: as many waiting balls as places are free",
       with([](auto& r) { r.missingBalls = 2; r.waitingBalls = 5; }), false, false, false, false,
       std::nullopt, 2, false},
      {"refill: no more than are waiting",
       with([](auto& r) { r.missingBalls = 4; r.waitingBalls = 1; }), false, false, false, false,
       std::nullopt, 1, false},
      {"a returned black ball takes one free place",
       with([](auto& r) { r.blackOnTable = false; r.missingBalls = 3; r.waitingBalls = 5; }),
       false, false, true, true, std::nullopt, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShotReferee::StopVerdict v = ShotReferee::JudgeAllStopped(c.rest);
    EXPECT_EQ(v.foul, c.foul);
    EXPECT_EQ(v.comboBroken, c.comboBroken);
    EXPECT_EQ(v.returnBlack, c.returnBlack);
    EXPECT_EQ(v.blackReturnBreaksCombo, c.blackBreaks);
    EXPECT_EQ(v.newTarget, c.newTarget);
    // The refill is the smaller of free places and waiting balls, after a returned black ball has
    // taken its place. Two free and five waiting bring in 2, four free and one waiting bring in 1,
    // and three free with the black ball returned leave two places, so 2.
    EXPECT_EQ(v.bringIn, c.bringIn);
    EXPECT_EQ(v.win, c.win);
  }
}

// Levels without a black ball are won once the target kind is gone on and off the table.
TEST(ShotReferee, WithoutABlackBallTheTargetKindGoneWins) {
  struct Case {
    const char* name;
    BallType target;
    bool pureOnTable, pureWaiting, flowerOnTable;
    bool won;
    bool win;
  };
  // Only the target kind matters: flower is won with pure balls still on the table. With None as
  // target even an empty table is no win, since there is no kind to clear.
  const Case cases[] = {
      {"pure cleared, none waiting", BallType::Pure, false, false, true, false, true},
      {"pure cleared, one waiting", BallType::Pure, false, true, true, false, false},
      {"pure still on the table", BallType::Pure, true, false, false, false, false},
      {"flower cleared", BallType::Flower, true, false, false, false, true},
      {"no kind chosen yet", BallType::None, false, false, false, false, false},
      {"already won earlier in the shot", BallType::Pure, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the defaults and not from PureWithBlack, so levelHasBlack is never set for these
    // rows.
    ShotReferee::AtRest r;
    r.target = c.target;
    r.targetDropped = true;
    r.pureOnTable = c.pureOnTable;
    r.pureWaiting = c.pureWaiting;
    r.flowerOnTable = c.flowerOnTable;
    // A win noted earlier in the shot is carried through: the last row still has pure balls on the
    // table and wins.
    r.won = c.won;
    ShotReferee::StopVerdict v = ShotReferee::JudgeAllStopped(r);
    EXPECT_EQ(v.win, c.win);
    EXPECT_FALSE(v.newTarget.has_value()) << "no black ball, no switch";
    EXPECT_FALSE(v.returnBlack);
  }
}

// The landing area is done: how the shot closes.
TEST(ShotReferee, ShotEndWinsTakesBackOrGoesOn) {
  struct Case {
    const char* name;
    // Filled by position: legal shot, target balls pocketed, won, cue ball down.
    ShotReferee::ShotEnd end;
    bool manyBall;
    Outcome outcome;
    bool loseLife;
  };
  const Case cases[] = {
      {"legal single pot", {true, 1, false, false}, false, Outcome::Next, false},
      {"legal, two target balls", {true, 2, false, false}, true, Outcome::Next, false},
      {"foul with two target balls: no many-ball", {false, 2, false, false}, false,
       Outcome::Next, true},
      {"nothing pocketed", {false, 0, false, false}, false, Outcome::Next, true},
      {"won", {true, 1, true, false}, false, Outcome::Win, false},
      {"won on a foul shot: still won", {false, 1, true, false}, false, Outcome::Win, false},
      {"won but the cue ball is down: taken back, a life lost", {false, 1, true, true}, false,
       Outcome::TakeBack, true},
      {"cue ball down, no win: next shot, a life lost", {false, 1, false, true}, false,
       Outcome::Next, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A win outranks a foul, so {false, 1, true, false} wins and costs no life. The cue ball going
    // down outranks the win: the same values with a true at the end take the shot back and cost a
    // life. Without a win, a shot that is not legal costs one.
    ShotReferee::EndVerdict v = ShotReferee::JudgeShotEnd(c.end);
    EXPECT_EQ(v.manyBall, c.manyBall);
    EXPECT_EQ(v.outcome, c.outcome);
    EXPECT_EQ(v.loseLife, c.loseLife);
  }
}

}  // namespace
