/*
 * Checks the scoring of single shots in Round and of a level's list of shots in RoundMgr. The
 * helpers play a shot as a sequence: NextShot carries combo, crown and target kind over from the
 * latest record and adds the new one, PocketLegally fills it with balls and combos, a ring flag
 * may be set, and Foul voids it. Totals are worked out from the records when asked for, so a test
 * can change a record after adding it. The last two tests cover the ClearCheckpoint event and the
 * life of RoundMgr::Instance().
 */
#include "scoring/Round.h"

#include <gtest/gtest.h>

#include "foundation/Tools.h"
#include "platform/core/Engine.h"
#include "scoring/RoundMgr.h"

namespace {

Ball TargetBall() {
  Ball b;
  b.Type = BallType::Pure;
  b.Color = BallColor::Red;
  return b;
}

/// The next shot's record, carried forward from the previous one as shot resolution does.
std::shared_ptr<Round> NextShot(RoundMgr& mgr, int32_t level) {
  auto r = std::make_shared<Round>();
  r->Index = static_cast<int32_t>(mgr.GetRoundList().size());
  r->CheckpointID = level;
  // Has to run before AddRound, after which the latest record would be r itself and nothing would
  // be carried. GetCombo gives 0 for an illegal shot, which is how a foul ends the chain.
  if (auto prev = mgr.GetLatelyRound()) {
    r->LastCombo = prev->GetCombo();
    r->Crown = prev->Crown;
    r->TargetBallType = prev->TargetBallType;
  }
  mgr.AddRound(r);
  return r;
}

// Fills both lists per ball, because gold draws on both: the combos pay by their numbers and a
// ring pays per entry of TargetBallDropList.
void PocketLegally(Round& r, int count) {
  for (int i = 0; i < count; ++i) {
    r.TargetBallDropList.push_back(TargetBall());
    r.AddCombo();
  }
}

// Clearing the combos leaves LastCombo in place, so GetCombo would fall back on the carried
// number; LegalBatting = false is what brings it to 0.
void Foul(Round& r) {
  r.ClearCombo();
  r.LegalBatting = false;
  r.Crown = false;
}

TEST(Round, ComboNumbersContinueFromTheLastShot) {
  Round r;
  r.LastCombo = 2;
  EXPECT_EQ(r.GetCombo(), 2);  // nothing pocketed yet: the carried combo
  EXPECT_EQ(r.AddCombo(), 3);
  EXPECT_EQ(r.AddCombo(), 4);
  EXPECT_EQ(r.AddCombo(), 5);
  EXPECT_EQ(r.ComboList, (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(r.GetCombo(), 5);
  r.ClearCombo();
  EXPECT_EQ(r.LastCombo, 2);
  EXPECT_EQ(r.AddCombo(), 3);
}

TEST(Round, IllegalShotHasNoComboAndNoGold) {
  Round r;
  r.CheckpointID = 5;
  r.LastCombo = 5;
  PocketLegally(r, 1);
  r.AreaInto_0 = true;
  Foul(r);  // then the cue ball dropped
  // The ball stays on record, so the zero gold comes from the illegal shot and not from an empty
  // list.
  EXPECT_EQ(r.TargetBallDropList.size(), 1u);
  EXPECT_TRUE(r.ComboList.empty());
  EXPECT_EQ(r.GetCombo(), 0);
  EXPECT_EQ(r.GetTotalGold(), 0);
}

TEST(Round, GoldIsComboRewardsPlusRingRewardPerPocketedBall) {
  struct Case {
    int32_t level;
    int lastCombo, pocketed, ring;  // ring -1: none
    int64_t gold;
  };
  // In the third row combos 1 and 2 pay 20 and 40 at level 15 and ring 0 pays 200 for each of the
  // two balls, 460 in all. In the last, LastCombo 1 makes the ball combo 2, which pays 2 * 200,
  // plus 500 for ring 1, 900 in all.
  const Case cases[] = {
      {5, 0, 1, -1, 10},            // combo 1 at 10 a count
      {5, 2, 3, -1, 30 + 40 + 50},  // combos 3, 4, 5
      {15, 0, 2, 0, 20 + 40 + 2 * 200},
      {15, 0, 2, 2, 20 + 40 + 2 * 50},
      {150, 1, 1, 1, 400 + 500},  // above level 100: 200 a count; ring 1 pays 500 from 91
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Round r;
    r.CheckpointID = c.level;
    r.LastCombo = c.lastCombo;
    PocketLegally(r, c.pocketed);
    if (c.ring == 0) r.AreaInto_0 = true;
    if (c.ring == 1) r.AreaInto_1 = true;
    if (c.ring == 2) r.AreaInto_2 = true;
    EXPECT_EQ(r.GetTotalGold(), c.gold);
  }
}

TEST(Round, StarsCountCompletedConditionsThatDidNotFail) {
  Round r;
  // Of the four, the first counts, the second is complete but also failed, the third failed and
  // the fourth is still open, which leaves one star.
  r.CondList.resize(4);
  r.CondList[0].IsComplete = true;
  r.CondList[1].IsComplete = true;
  r.CondList[1].IsFail = true;
  r.CondList[2].IsFail = true;
  EXPECT_EQ(r.GetStar(), 1);
}

TEST(Round, StoredFormKeepsEveryMemberInOrder) {
  Round r;
  r.Index = 3;
  r.PowDire_X = 0.25;
  r.ComboList = {1, 2};
  r.TargetBallType = BallType::Flower;
  r.ObstacleBallDropList.push_back(TargetBall());
  r.CondList.resize(1);
  r.CondList[0].BagTypeList = std::vector<BallBagType>{BallBagType::Top};
  std::string text = Tools::ToJson(r, false);
  EXPECT_EQ(text.find("\"Index\""), 1u);
  EXPECT_LT(text.find("\"AreaPos_Z\""), text.find("\"BallList\""));
  EXPECT_LT(text.find("\"TargetBallDropList\""), text.find("\"ObstacleBallDropList\""));
  auto back = Tools::ToObject<Round>(text, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(Tools::ToJson(*back, false), text);
}

TEST(RoundMgr, ComboGoldOverAChainWithABreak) {
  auto mgr = std::make_shared<RoundMgr>();
  const int32_t level = 5;  // 10 gold per combo count, ring 0 pays 100

  auto s0 = NextShot(*mgr, level);
  PocketLegally(*s0, 2);  // combos 1, 2
  auto s1 = NextShot(*mgr, level);
  EXPECT_EQ(s1->LastCombo, 2);
  PocketLegally(*s1, 1);  // combo 3
  auto s2 = NextShot(*mgr, level);
  PocketLegally(*s2, 1);  // combo 4, then a foul breaks the chain
  s2->AreaInto_0 = true;
  Foul(*s2);
  auto s3 = NextShot(*mgr, level);
  EXPECT_EQ(s3->LastCombo, 0);
  EXPECT_FALSE(s3->Crown);
  PocketLegally(*s3, 2);  // combos 1, 2 again
  s3->AreaInto_0 = true;

  EXPECT_EQ(s3->ComboList, (std::vector<int32_t>{1, 2}));
  // The four shots give 30, 30, 0 and 230, 290 in all; the foul shot loses its combo 4 and its
  // ring.
  EXPECT_EQ(mgr->GetTotalGold(), (10 + 20) + 30 + 0 + (10 + 20 + 2 * 100));
  EXPECT_EQ(mgr->GetCombo(), 2);
  EXPECT_FALSE(mgr->GetCrown());
  EXPECT_EQ(mgr->GetAreaIntoCount(0), 1);  // the foul shot's ring does not count
}

TEST(RoundMgr, EmptyListAnswers) {
  auto mgr = std::make_shared<RoundMgr>();
  EXPECT_EQ(mgr->GetLatelyRound(), nullptr);
  EXPECT_TRUE(mgr->GetCrown());
  EXPECT_EQ(mgr->GetCombo(), 0);
  EXPECT_EQ(mgr->GetStarCount(), 0);
  EXPECT_EQ(mgr->GetTotalGold(), 0);
  EXPECT_EQ(mgr->GetTargetBallType(), BallType::None);
  mgr->RemoveLatelyRound();  // nothing to remove
  EXPECT_TRUE(mgr->GetRoundList().empty());
}

TEST(RoundMgr, LevelTargetKindGoesToTheFirstRecordOnly) {
  auto mgr = std::make_shared<RoundMgr>();
  mgr->SetInitTargetBallType(BallType::Pure);
  EXPECT_EQ(mgr->GetTargetBallType(), BallType::Pure);
  auto first = NextShot(*mgr, 1);
  EXPECT_EQ(first->TargetBallType, BallType::Pure);
  first->TargetBallType = BallType::Black8;
  // Added bare and not through NextShot, which would copy Black8 from the first record and hide
  // what AddRound does.
  auto second = std::make_shared<Round>();
  mgr->AddRound(second);
  EXPECT_EQ(second->TargetBallType, BallType::None);  // later records copy from the previous
  EXPECT_EQ(mgr->GetTargetBallType(), BallType::None);
  mgr->RemoveLatelyRound();
  EXPECT_EQ(mgr->GetTargetBallType(), BallType::Black8);
}

// The manager answers from the combos of the running shot, the record falls back on the LastCombo
// carried into it; callers cannot swap one for the other.
TEST(RoundMgr, RunningShotComboDiffersBetweenManagerAndRecord) {
  auto mgr = std::make_shared<RoundMgr>();
  auto s0 = NextShot(*mgr, 1);
  PocketLegally(*s0, 2);
  auto s1 = NextShot(*mgr, 1);
  EXPECT_EQ(mgr->GetCombo(), 0);  // nothing pocketed yet in the running shot
  EXPECT_EQ(s1->GetCombo(), 2);
}

TEST(RoundMgr, RingCountsOnlyLegalShotsAndKnownRings) {
  auto mgr = std::make_shared<RoundMgr>();
  for (int ring : {0, 1, 1, 2}) {
    auto r = NextShot(*mgr, 20);
    PocketLegally(*r, 1);
    if (ring == 0) r->AreaInto_0 = true;
    if (ring == 1) r->AreaInto_1 = true;
    if (ring == 2) r->AreaInto_2 = true;
  }
  mgr->GetRoundList()[3]->LegalBatting = false;
  EXPECT_EQ(mgr->GetAreaIntoCount(0), 1);
  EXPECT_EQ(mgr->GetAreaIntoCount(1), 2);
  EXPECT_EQ(mgr->GetAreaIntoCount(2), 0);
  EXPECT_EQ(mgr->GetAreaIntoCount(3), 0);
  EXPECT_EQ(mgr->GetAreaIntoCount(-1), 0);
}

TEST(RoundMgr, ReplayCopiesAreDeepAndNullRecordsAreRefused) {
  auto mgr = std::make_shared<RoundMgr>();
  auto s0 = NextShot(*mgr, 1);
  s0->CondList.resize(1);
  mgr->AddRound(nullptr);
  EXPECT_EQ(mgr->GetRoundList().size(), 1u);
  auto copies = mgr->CopyRoundList();
  // Changed after the copy was made, a condition inside the record as well as a list, to show that
  // the copies share neither.
  s0->CondList[0].IsComplete = true;
  s0->ComboList.push_back(7);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FALSE(copies[0].CondList[0].IsComplete);
  EXPECT_TRUE(copies[0].ComboList.empty());
}

TEST(RoundMgr, ClearCheckpointEventResetsTheLevel) {
  auto mgr = std::make_shared<RoundMgr>();
  // Called by hand because no engine runs here; it registers the ClearCheckpoint handler that
  // OnDestroy takes off again.
  mgr->Awake();
  mgr->SetInitTargetBallType(BallType::Flower);
  NextShot(*mgr, 1);
  mgr->InitMainBallPos = plat::Vec3(1, 0, 2);
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  EXPECT_TRUE(mgr->GetRoundList().empty());
  EXPECT_EQ(mgr->InitMainBallPos, plat::Vec3::Zero());
  EXPECT_EQ(mgr->GetTargetBallType(), BallType::None);
  mgr->OnDestroy();
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::ClearCheckpoint), 0u);
}

}  // namespace

namespace {

TEST(RoundMgr, InstanceIsTheSceneManagerUntilTheSceneEnds) {
  EXPECT_EQ(RoundMgr::Instance(), nullptr);  // no engine yet
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  ASSERT_NE(scene, nullptr);
  plat::GameObject* mgrs = scene->CreateObject("Mgrs");
  auto* mgr = scene->CreateObject("RoundMgr", mgrs)->AddComponent<RoundMgr>();
  EXPECT_EQ(RoundMgr::Instance(), mgr);
  // Registered on creation: the level's clear empties the list.
  mgr->AddRound(std::make_shared<Round>());
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  EXPECT_TRUE(mgr->GetRoundList().empty());
  // Unloading destroys the manager, so mgr dangles from here on and must not be used.
  engine.UnloadScene(scene);
  EXPECT_EQ(RoundMgr::Instance(), nullptr);
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();  // the destroyed manager is not called
}

}  // namespace
