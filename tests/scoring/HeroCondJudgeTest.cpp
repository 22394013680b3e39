/*
 * Checks how HeroCondJudge moves level conditions from open to complete or failed. Check is given
 * a kind of event, a ball and a pocket, both of which may be absent, and judges the open
 * conditions of that kind; the outcome lands in the condition's IsComplete, IsFail and Reach and
 * is announced by an event. The restrictions, NotMoveBall and NoCollisionEdge, fail in Check and
 * are completed by CompleteRestrictions, while the achievements complete there or stay open. A
 * table walks the rules one condition at a time, and the tests after it cover repeated calls,
 * several conditions and the log.
 */
#include "scoring/HeroCondJudge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "support/LogCapture.h"

namespace {

using CT = CheckpointCondType;
using ST = CheckpointCondSubType;
using Bag = BallBagType;

Ball MakeBall(BallType type, BallColor color) {
  Ball b;
  b.Type = type;
  b.Color = color;
  return b;
}

// Also the default named ball of MakeCond, so a condition made without one names Main and None.
// The OneBall cases with a null ball rely on it: an absent ball must not pass for the cue ball.
const Ball kCue = MakeBall(BallType::Main, BallColor::None);
const Ball kYellowPure = MakeBall(BallType::Pure, BallColor::Yellow);
const Ball kRedPure = MakeBall(BallType::Pure, BallColor::Red);
const Ball kRedFlower = MakeBall(BallType::Flower, BallColor::Red);
const Ball kYellowFlower = MakeBall(BallType::Flower, BallColor::Yellow);

// An empty bags makes a list that is present but empty, which is not the same as a missing one; a
// test that needs the latter resets BagTypeList itself. A reach above 0 starts the condition
// part-way.
CheckpointCond MakeCond(CT type, ST sub, std::vector<Bag> bags = {}, Ball named = kCue,
                        std::string value = "0", int reach = 0) {
  CheckpointCond c;
  c.CondType = type;
  c.SubType = sub;
  c.BagTypeList = std::move(bags);
  c.BallType = named.Type;
  c.BallColor = named.Color;
  c.Value = std::move(value);
  c.Reach = reach;
  return c;
}

/// Counts HCC_Complete / HCC_Fail raises while alive.
struct EventCounter {
  int complete = 0, fail = 0;
  // The handlers capture this and are registered under it, so a counter must stay where it was
  // built: a copy would get no events, and its destructor would look for handlers under an address
  // that has none.
  EventCounter() {
    EventMgr::Add(GameEvent::HCC_Complete, this, [this](const EventPayload& p) {
      // ASSERT_NE returns from the handler, so an event whose payload is not a shared_ptr to
      // CheckpointCond fails the test and is not counted.
      ASSERT_NE(EventMgr::PayloadAs<std::shared_ptr<CheckpointCond>>(p), nullptr);
      ++complete;
    });
    EventMgr::Add(GameEvent::HCC_Fail, this, [this](const EventPayload& p) {
      ASSERT_NE(EventMgr::PayloadAs<std::shared_ptr<CheckpointCond>>(p), nullptr);
      ++fail;
    });
  }
  // Without the removal the next raise, from the next case or test, would call into a counter that
  // no longer exists.
  ~EventCounter() {
    EventMgr::Remove(GameEvent::HCC_Complete, this);
    EventMgr::Remove(GameEvent::HCC_Fail, this);
  }
};

enum class Outcome { Open, Complete, Fail };

struct Case {
  const char* name;
  CheckpointCond cond;
  // The kind handed to Check, which may differ from the kind of cond: one case gives a HollowBall
  // call to an IntoBag condition, which must leave it untouched.
  CT call;
  const Ball* ball;
  std::optional<Bag> bag;
  Outcome outcome;
  int reach;  // Reach afterwards
};

// OneBall compares kind and colour together: a red Pure and a yellow Flower both leave a condition
// on the red Flower open. The two restrictions differ in AllBall: it fails NoCollisionEdge even
// for the cue ball, while NotMoveBall has no rule for it. Sub-kinds without a rule leave the
// condition open rather than failing it.
TEST(HeroCondJudge, RulesByKindSubKindAndPocket) {
  // The counting cases follow one order: add 1 to Reach if the pocket counts, then compare Reach
  // with Value. From 2 with Value "3", a listed pocket gives 3 and completes, while an unlisted
  // one leaves 2. With Reach 1 and Value "1" an unlisted pocket still completes, since the
  // comparison runs without a count. An unreadable Value lets Reach go from 0 to 1 but is not met.
  // With no pocket, an empty list counts and a list naming pockets does not.
  const std::vector<Case> cases = {
      {"ALLCombo completes", MakeCond(CT::ALLCombo, ST::None), CT::ALLCombo, nullptr, {},
       Outcome::Complete, 0},
      {"other kind is ignored", MakeCond(CT::IntoBag, ST::AnyCount, {}, kCue, "1"),
       CT::HollowBall, &kRedPure, Bag::Top, Outcome::Open, 0},
      // Restrictions.
      {"NotMoveBall OneBall: named ball touched fails",
       MakeCond(CT::NotMoveBall, ST::OneBall, {}, kRedFlower), CT::NotMoveBall, &kRedFlower, {},
       Outcome::Fail, 0},
      {"NotMoveBall OneBall: same colour other kind",
       MakeCond(CT::NotMoveBall, ST::OneBall, {}, kRedFlower), CT::NotMoveBall, &kRedPure, {},
       Outcome::Open, 0},
      {"NotMoveBall OneBall: other colour", MakeCond(CT::NotMoveBall, ST::OneBall, {}, kRedFlower),
       CT::NotMoveBall, &kYellowFlower, {}, Outcome::Open, 0},
      {"NotMoveBall OneBall: no ball is no match",
       MakeCond(CT::NotMoveBall, ST::OneBall, {}, kCue), CT::NotMoveBall, nullptr, {},
       Outcome::Open, 0},
      {"NotMoveBall AnyPure: pure fails", MakeCond(CT::NotMoveBall, ST::AnyPure), CT::NotMoveBall,
       &kYellowPure, {}, Outcome::Fail, 0},
      {"NotMoveBall AnyPure: flower does not", MakeCond(CT::NotMoveBall, ST::AnyPure),
       CT::NotMoveBall, &kRedFlower, {}, Outcome::Open, 0},
      {"NotMoveBall AnyFlower: flower fails", MakeCond(CT::NotMoveBall, ST::AnyFlower),
       CT::NotMoveBall, &kRedFlower, {}, Outcome::Fail, 0},
      {"NotMoveBall AnyFlower: cue ball does not", MakeCond(CT::NotMoveBall, ST::AnyFlower),
       CT::NotMoveBall, &kCue, {}, Outcome::Open, 0},
      {"NotMoveBall AllBall has no rule", MakeCond(CT::NotMoveBall, ST::AllBall), CT::NotMoveBall,
       &kRedPure, {}, Outcome::Open, 0},
      {"NoCollisionEdge AllBall: the cue ball fails it",
       MakeCond(CT::NoCollisionEdge, ST::AllBall), CT::NoCollisionEdge, &kCue, {},
       Outcome::Fail, 0},
      {"NoCollisionEdge OneBall: named ball fails",
       MakeCond(CT::NoCollisionEdge, ST::OneBall, {}, kYellowPure), CT::NoCollisionEdge,
       &kYellowPure, {}, Outcome::Fail, 0},
      {"NoCollisionEdge AnyPure: pure fails", MakeCond(CT::NoCollisionEdge, ST::AnyPure),
       CT::NoCollisionEdge, &kRedPure, {}, Outcome::Fail, 0},
      {"NoCollisionEdge AnyFlower: pure does not", MakeCond(CT::NoCollisionEdge, ST::AnyFlower),
       CT::NoCollisionEdge, &kRedPure, {}, Outcome::Open, 0},
      {"NoCollisionEdge AnyCount has no rule", MakeCond(CT::NoCollisionEdge, ST::AnyCount),
       CT::NoCollisionEdge, &kRedPure, {}, Outcome::Open, 0},
      // Achievements counted by pocket.
      {"AnyCount reaches its Value in a listed pocket",
       MakeCond(CT::IntoBag, ST::AnyCount, {Bag::LeftTop, Bag::RightTop}, kCue, "3", 2),
       CT::IntoBag, &kRedPure, Bag::RightTop, Outcome::Complete, 3},
      {"AnyCount: unlisted pocket does not count",
       MakeCond(CT::IntoBag, ST::AnyCount, {Bag::LeftTop, Bag::RightTop}, kCue, "3", 2),
       CT::IntoBag, &kRedPure, Bag::Bottom, Outcome::Open, 2},
      {"AnyCount: empty pocket list counts every pocket",
       MakeCond(CT::HollowBall, ST::AnyCount, {}, kCue, "2", 1), CT::HollowBall, &kRedPure,
       Bag::Bottom, Outcome::Complete, 2},
      {"AnyCount: a Value already reached completes without counting",
       MakeCond(CT::TurnOverBall, ST::AnyCount, {Bag::Top}, kCue, "1", 1), CT::TurnOverBall,
       &kRedPure, Bag::Bottom, Outcome::Complete, 1},
      {"AnyCount: Value with spaces and sign is a number",
       MakeCond(CT::RelayBall, ST::AnyCount, {}, kCue, " +1 "), CT::RelayBall, &kRedPure,
       Bag::Top, Outcome::Complete, 1},
      {"AnyCount: Value not a number is unreachable",
       MakeCond(CT::BarbBall, ST::AnyCount, {}, kCue, "three"), CT::BarbBall, &kRedPure,
       Bag::Top, Outcome::Open, 1},
      {"AnyCount: empty Value is unreachable",
       MakeCond(CT::BarbBall, ST::AnyCount, {}, kCue, ""), CT::BarbBall, &kRedPure, Bag::Top,
       Outcome::Open, 1},
      {"AnyCount: doubly signed Value is unreachable",
       MakeCond(CT::BarbBall, ST::AnyCount, {}, kCue, "+-1"), CT::BarbBall, &kRedPure, Bag::Top,
       Outcome::Open, 1},
      {"AnyCount: Value with trailing text is unreachable",
       MakeCond(CT::BarbBall, ST::AnyCount, {}, kCue, "1x"), CT::BarbBall, &kRedPure, Bag::Top,
       Outcome::Open, 1},
      {"OneBall: named ball in a listed pocket completes",
       MakeCond(CT::FirstIntoBag, ST::OneBall, {Bag::Top}, kYellowPure), CT::FirstIntoBag,
       &kYellowPure, Bag::Top, Outcome::Complete, 0},
      {"OneBall: wrong pocket neither completes nor fails",
       MakeCond(CT::FirstIntoBag, ST::OneBall, {Bag::Top}, kYellowPure), CT::FirstIntoBag,
       &kYellowPure, Bag::Bottom, Outcome::Open, 0},
      {"OneBall: other ball", MakeCond(CT::IntoBag, ST::OneBall, {}, kYellowPure), CT::IntoBag,
       &kRedPure, Bag::Top, Outcome::Open, 0},
      {"OneBall: no ball is no match", MakeCond(CT::IntoBag, ST::OneBall, {}, kCue),
       CT::IntoBag, nullptr, Bag::Top, Outcome::Open, 0},
      {"achievement with sub-kind AnyPure has no rule", MakeCond(CT::IntoBag, ST::AnyPure),
       CT::IntoBag, &kRedPure, Bag::Top, Outcome::Open, 0},
      // Judged with no ball and no pocket.
      {"ManyBall AnyCount with any pocket completes",
       MakeCond(CT::ManyBall, ST::AnyCount, {}, kCue, "1"), CT::ManyBall, nullptr, {},
       Outcome::Complete, 1},
      {"ManyBall AnyCount naming pockets never counts",
       MakeCond(CT::ManyBall, ST::AnyCount, {Bag::Top}, kCue, "1"), CT::ManyBall, nullptr, {},
       Outcome::Open, 0},
      {"ManyBall OneBall has nothing to compare", MakeCond(CT::ManyBall, ST::OneBall),
       CT::ManyBall, nullptr, {}, Outcome::Open, 0},
      {"CaromBall is never judged", MakeCond(CT::CaromBall, ST::AnyCount, {}, kCue, "0"),
       CT::CaromBall, &kRedPure, Bag::Top, Outcome::Open, 0},
      {"kind outside the table", MakeCond(static_cast<CT>(12), ST::AnyCount, {}, kCue, "0"),
       static_cast<CT>(12), &kRedPure, Bag::Top, Outcome::Open, 0},
  };
  // The CaromBall case and kind 12 have Value "0" and Reach 0, which the counting rule would meet
  // at once; staying open shows that they are not judged by it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    EventCounter events;
    // Check writes into the conditions, so it gets a copy and the table stays as written.
    std::vector<CheckpointCond> conds{c.cond};
    HeroCondJudge::Check(conds, c.call, c.ball, c.bag);
    EXPECT_EQ(conds[0].IsComplete, c.outcome == Outcome::Complete);
    EXPECT_EQ(conds[0].IsFail, c.outcome == Outcome::Fail);
    EXPECT_EQ(conds[0].Reach, c.reach);
    EXPECT_EQ(events.complete, c.outcome == Outcome::Complete ? 1 : 0);
    EXPECT_EQ(events.fail, c.outcome == Outcome::Fail ? 1 : 0);
  }
}

TEST(HeroCondJudge, ClosedConditionsNeverChange) {
  EventCounter events;
  // Each condition is closed the way the calls below would not close it: a touched pure ball would
  // fail the first, and one drop would bring the second to its Value of 1.
  std::vector<CheckpointCond> conds{MakeCond(CT::NotMoveBall, ST::AnyPure),
                                    MakeCond(CT::IntoBag, ST::AnyCount, {}, kCue, "1")};
  conds[0].IsComplete = true;
  conds[1].IsFail = true;
  HeroCondJudge::Check(conds, CT::NotMoveBall, &kRedPure, {});
  HeroCondJudge::Check(conds, CT::IntoBag, &kRedPure, Bag::Top);
  EXPECT_TRUE(conds[0].IsComplete);
  EXPECT_FALSE(conds[0].IsFail);
  EXPECT_FALSE(conds[1].IsComplete);
  EXPECT_EQ(conds[1].Reach, 0);
  EXPECT_EQ(events.complete + events.fail, 0);
}

TEST(HeroCondJudge, AnyCountOverSeveralDropsCompletesOnce) {
  EventCounter events;
  std::vector<CheckpointCond> conds{
      MakeCond(CT::IntoBag, ST::AnyCount, {Bag::LeftTop, Bag::RightTop}, kCue, "3")};
  // LeftTop and RightTop count, Bottom and LeftBottom do not, so four drops bring Reach to 2 of 3.
  for (Bag bag : {Bag::LeftTop, Bag::Bottom, Bag::RightTop, Bag::LeftBottom})
    HeroCondJudge::Check(conds, CT::IntoBag, &kRedPure, bag);
  EXPECT_EQ(conds[0].Reach, 2);
  EXPECT_FALSE(conds[0].IsComplete);
  HeroCondJudge::Check(conds, CT::IntoBag, &kRedPure, Bag::LeftTop);
  EXPECT_TRUE(conds[0].IsComplete);
  // A drop beyond the Value must neither count on to 4 nor raise a second HCC_Complete.
  HeroCondJudge::Check(conds, CT::IntoBag, &kRedPure, Bag::LeftTop);
  EXPECT_EQ(conds[0].Reach, 3);
  EXPECT_EQ(events.complete, 1);
}

TEST(HeroCondJudge, EveryOpenConditionOfTheKindIsJudged) {
  EventCounter events;
  // The call judges the first and third conditions, so the search must not stop at the first
  // match; the second is of another kind.
  std::vector<CheckpointCond> conds{MakeCond(CT::NoCollisionEdge, ST::AllBall),
                                    MakeCond(CT::NotMoveBall, ST::AllBall),
                                    MakeCond(CT::NoCollisionEdge, ST::AnyPure)};
  HeroCondJudge::Check(conds, CT::NoCollisionEdge, &kRedPure, {});
  EXPECT_TRUE(conds[0].IsFail);
  EXPECT_FALSE(conds[1].IsFail);
  EXPECT_TRUE(conds[2].IsFail);
  EXPECT_EQ(events.fail, 2);
}

TEST(HeroCondJudge, NotMoveBallAnyPureLogsItsFailure) {
  testing_support::LogCapture log;
  std::vector<CheckpointCond> conds{MakeCond(CT::NotMoveBall, ST::AnyPure)};
  HeroCondJudge::Check(conds, CT::NotMoveBall, &kRedPure, {});
  EXPECT_TRUE(log.Has({"关卡条件失败：不移动球"}));
}

TEST(HeroCondJudge, UnreadableValueAndMissingPocketListAreLogged) {
  testing_support::LogCapture log;
  // This condition has a Value that cannot be read and the next one has no pocket list; one call
  // judges both, so the unreadable Value must not end the pass over the conditions.
  std::vector<CheckpointCond> conds{MakeCond(CT::IntoBag, ST::AnyCount, {}, kCue, "many")};
  conds.push_back(MakeCond(CT::IntoBag, ST::AnyCount, {}, kCue, "1"));
  conds[1].BagTypeList.reset();
  HeroCondJudge::Check(conds, CT::IntoBag, &kRedPure, Bag::Top);
  EXPECT_TRUE(log.Has({"many", "not a whole number"}));
  EXPECT_TRUE(log.Has({"BagTypeList"}));
  EXPECT_FALSE(conds[0].IsComplete);
  EXPECT_TRUE(conds[1].IsComplete);  // a missing list counts every pocket
}

TEST(HeroCondJudge, WinCompletesOnlyOpenRestrictions) {
  EventCounter events;
  std::vector<CheckpointCond> conds{MakeCond(CT::NotMoveBall, ST::OneBall, {}, kRedFlower),
                                    MakeCond(CT::NoCollisionEdge, ST::AllBall),
                                    MakeCond(CT::IntoBag, ST::AnyCount, {}, kCue, "5"),
                                    MakeCond(CT::NoCollisionEdge, ST::AnyPure)};
  // Set by hand, without an event. A restriction already failed stays failed, and the open IntoBag
  // condition is left alone, so two of the four complete and two events are raised.
  conds[3].IsFail = true;
  HeroCondJudge::CompleteRestrictions(conds);
  EXPECT_TRUE(conds[0].IsComplete);
  EXPECT_TRUE(conds[1].IsComplete);
  EXPECT_FALSE(conds[2].IsComplete);
  EXPECT_FALSE(conds[3].IsComplete);
  EXPECT_EQ(events.complete, 2);
}

}  // namespace
