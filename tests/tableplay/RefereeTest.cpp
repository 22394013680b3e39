// The referee of a shot, driven by real shots and by scripted pocket events.
#include <algorithm>
#include <cmath>

#include "GameMgrFixture.h"
#include "foundation/TagMgr.h"
#include "progress/GuideStep.h"
#include "scoring/Round.h"
#include "tableplay/EdgeCtl.h"

using namespace tableplay_test;

namespace {

// Exercises the judging of a shot from the strike to the closed round. A test either strikes the
// cue ball with Shoot and lets the physics decide, or opens a round with StartShot, reports
// pocketed balls through Drop and closes it with FinishShot. Some results are settled at the drop
// (target kind, combos, fouls, trick shots), others when the shot is closed (lives, change of
// target, waiting balls, win). The checks read the latest round, the game manager and the events,
// sounds, particles and screens recorded by the test's own TableRun. A custom level has to be
// written before Load asks for it.
const std::string kCue = BallJson(0, 0, -2, 0);
// The arguments are kind, colour, x and z, so this ball is the one that Find(BallType::Pure,
// BallColor::Yellow) returns once the level is loaded.
const std::string kYellow = BallJson(1, 1, -8, 0);
const std::string kRed = BallJson(1, 3, 6, 12);
const std::string kBlueStripe = BallJson(2, 2, -6, -12);
const std::string kBlack = BallJson(3, 0, 0, 10);
// As the fifth argument of LevelJson this fixes solids as the target kind from the start. Without
// it the first pocketed ball chooses the kind.
constexpr int kPure = 1;

// Only whole strings match, so a name with a suffix, such as "HeroResultWindow:won", must be given
// in full.
size_t CountOf(const std::vector<std::string>& v, const std::string& s) {
  return std::count(v.begin(), v.end(), s);
}

// Level 1 puts the cue ball at (-2, 0) and a yellow solid at (-8, 0): a straight shot along -x
// sends the solid into the left side pocket.
TEST(Referee, RealShotPocketsTheTargetLegally) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));
  auto r = run.rounds().GetLatelyRound();
  ASSERT_TRUE(r);
  ASSERT_EQ(r->TargetBallDropList.size(), 1u);
  EXPECT_EQ(r->TargetBallDropList[0].Color, BallColor::Yellow);
  EXPECT_TRUE(r->LegalBatting);
  EXPECT_TRUE(r->Crown);
  // The list holds the running combo number for each target ball pocketed, so one ball in the
  // first shot gives {1}.
  EXPECT_EQ(r->ComboList, std::vector<int32_t>{1});
  EXPECT_EQ(r->TargetBallType, BallType::Pure);
  EXPECT_EQ(run.mgr().Life, 5);
  EXPECT_EQ(run.mgr().GameState, GameState::Operate);
  EXPECT_FALSE(run.Find(BallType::Pure, BallColor::Yellow));
  EXPECT_EQ(r->BallList.size(), 4u) << "the table after the shot: cue ball and three balls";
  EXPECT_EQ(run.Count(GameEvent::Combo), 1u);
  EXPECT_EQ(run.Count(GameEvent::RelayBall), 0u) << "the cue ball struck it";
  EXPECT_EQ(CountOf(run.particles, "HollowBall"), 1u) << "it touched no cushion";
  // One ball-ball contact: the cue ball's side sounds it, the object ball's side does not.
  EXPECT_EQ(std::count_if(run.sounds.begin(), run.sounds.end(),
                          [](const std::string& s) { return s.rfind("collide_0", 0) == 0; }),
            1);
}

TEST(Referee, ShotPocketingNothingBreaksTheComboAndCostsALife) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.4));  // legal: combo 1
  EXPECT_EQ(run.Count(GameEvent::ComboInterrupt), 0u);
  ASSERT_TRUE(run.Shoot({0, 0, 1}, 0.3));  // up the table, past every ball
  auto r = run.rounds().GetLatelyRound();
  EXPECT_TRUE(r->TargetBallDropList.empty());
  EXPECT_FALSE(r->LegalBatting);
  EXPECT_FALSE(r->Crown);
  // LastCombo carries over what the previous shot reached, here 1, while ComboList belongs to this
  // shot alone and stays empty.
  EXPECT_EQ(r->LastCombo, 1);
  EXPECT_TRUE(r->ComboList.empty());
  EXPECT_EQ(run.Count(GameEvent::ComboInterrupt), 1u);
  EXPECT_EQ(run.mgr().Life, 4);
  // The life goes when the shot is closed, after every ball came to rest.
  auto stop = std::find(run.events.rbegin(), run.events.rend(), GameEvent::AllBallStop);
  auto life = std::find(run.events.rbegin(), run.events.rend(), GameEvent::SetLife);
  // Both iterators run backwards, so the smaller one is nearer the end of the log: the last
  // SetLife came after the last AllBallStop. Had no SetLife been logged, life would be rend() and
  // the check would fail.
  EXPECT_LT(life, stop);
}

TEST(Referee, FirstPocketedBallDecidesTheKind) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));  // no initial target kind
  run.StartShot();
  // The order of these two drops is the whole case: the stripe falls first and makes Flower the
  // target, which turns the red solid after it into an obstacle. Swapped, the stripe would be the
  // foul.
  run.Drop(run.Find(BallType::Flower, BallColor::Blue));
  run.Drop(run.Find(BallType::Pure, BallColor::Red));
  auto r = run.rounds().GetLatelyRound();
  EXPECT_EQ(r->TargetBallType, BallType::Flower);
  ASSERT_EQ(r->ObstacleBallDropList.size(), 1u);
  EXPECT_EQ(r->ObstacleBallDropList[0].Color, BallColor::Red);
  // Checked before FinishShot on purpose: the foul, its sound and the broken combo come with the
  // drop itself, while the life is only taken when the shot is closed.
  EXPECT_FALSE(r->LegalBatting);
  EXPECT_EQ(run.Count(GameEvent::TargetBallDrop), 1u);
  EXPECT_EQ(run.Count(GameEvent::ObstacleBallDrop), 1u);
  EXPECT_EQ(run.Count(GameEvent::ComboInterrupt), 1u);
  EXPECT_EQ(CountOf(run.sounds, "fouls"), 1u);
  ASSERT_TRUE(run.FinishShot());
  EXPECT_EQ(run.mgr().Life, 4);
}

TEST(Referee, BlackBallPocketedEarlyComesBack) {
  TableRun run;
  // The level takes its id, a level type (0 here, 1 for the hero level further down), the balls on
  // the table, the balls waiting to come on, and the starting target kind. The red solid stays on
  // the table, which is what makes the black ball too early.
  run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, {kCue, kYellow, kRed, kBlack}, {}, kPure));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));  // legal so far: combo 1
  run.Drop(run.Find(BallType::Black8));
  EXPECT_FALSE(run.Find(BallType::Black8));
  ASSERT_TRUE(run.FinishShot());
  auto black = run.Find(BallType::Black8);
  ASSERT_TRUE(black) << "the black ball is back at rest";
  // This is the spot kBlack gave it in the level, x 0 and z 10.
  EXPECT_EQ(black->transform().position(), (plat::Vec3{0, 0, 10}));
  auto r = run.rounds().GetLatelyRound();
  EXPECT_FALSE(r->LegalBatting);
  EXPECT_EQ(r->TargetBallType, BallType::Pure);
  // The foul broke the combo; the black ball's return finds nothing more to break.
  EXPECT_EQ(run.Count(GameEvent::ComboInterrupt), 1u);
  EXPECT_EQ(run.mgr().Life, 4);
}

TEST(Referee, LastOfTheKindSwitchesTheTargetToTheBlackBallAtRest) {
  TableRun run;
  // Yellow is the only solid on the table, and the purple one merely waits. Pocketing yellow
  // therefore empties the table of solids although one more is still to come.
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {kCue, kYellow, kBlueStripe, kBlack}, {BallJson(1, 4, 4, -4)},
                           kPure));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  EXPECT_EQ(run.rounds().GetTargetBallType(), BallType::Pure) << "switched only at rest";
  ASSERT_TRUE(run.FinishShot());
  // The switch holds even though the purple solid comes on at the same rest: with a black ball in
  // play, a waiting solid does not keep the target on solids.
  EXPECT_EQ(run.rounds().GetTargetBallType(), BallType::Black8);
  EXPECT_TRUE(run.Find(BallType::Pure, BallColor::Purple)) << "the waiting solid came on";
  EXPECT_TRUE(run.rounds().GetLatelyRound()->LegalBatting);
  EXPECT_FALSE(run.mgr().Win);
  EXPECT_EQ(run.Count(GameEvent::Win), 0u);
  EXPECT_EQ(run.mgr().Life, 5);
}

TEST(Referee, BlackBallStillWaitingOffTheTableIsNoWin) {
  // One free place on the table and two balls waiting: a stripe first, then the black ball.
  TableRun run;
  // The table never takes more balls than it started with, here three. Yellow's place goes to the
  // first waiting ball, the stripe, so the black ball needs a second place to come free.
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {kCue, kYellow, kBlueStripe},
                           {BallJson(2, 5, 4, -4), kBlack}, kPure));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  ASSERT_TRUE(run.FinishShot());
  ASSERT_EQ(run.rounds().GetTargetBallType(), BallType::Black8);
  ASSERT_FALSE(run.Find(BallType::Black8)) << "the black ball still waits";

  // The next rest finds no black ball on the table, but one waiting: the level goes on, and
  // the black ball comes on in the place the pocketed stripe left.
  run.StartShot();
  // The target is the black ball by now, so this stripe is dropped only to free a place. A missing
  // black ball must not be mistaken for a pocketed one while it is still waiting.
  run.Drop(run.Find(BallType::Flower, BallColor::Blue));
  ASSERT_TRUE(run.FinishShot());
  EXPECT_FALSE(run.mgr().Win);
  EXPECT_EQ(run.Count(GameEvent::Win), 0u);
  EXPECT_TRUE(run.Find(BallType::Black8));
}

TEST(Referee, WithoutBlackBallTheLevelIsWonWhenTheKindIsGone) {
  struct Case {
    const char* name;
    std::vector<std::string> latent;
    bool won;
  };
  // Only a waiting ball of the target kind holds back the win. In the last case the level is won
  // with one stripe on the table and another one waiting.
  const Case cases[] = {{"nothing waits", {}, true},
                        {"a solid waits", {BallJson(1, 4, 4, -4)}, false},
                        {"only a stripe waits", {BallJson(2, 5, 4, -4)}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9,
                   LevelJson(9, 0, {kCue, kYellow, kBlueStripe}, c.latent, kPure));
    ASSERT_TRUE(run.Load(9));
    run.StartShot();
    run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
    ASSERT_TRUE(run.FinishShot());
    EXPECT_EQ(run.Count(GameEvent::Win), c.won ? 1u : 0u);
    EXPECT_EQ(CountOf(run.screens, "ResultWindow"), c.won ? 1u : 0u);
    EXPECT_EQ(run.mgr().GameState, c.won ? GameState::Title : GameState::Operate);
  }
}

TEST(Referee, WinningShotThatPocketsTheCueBallIsTakenBack) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, {kCue, kYellow}, {}, kPure));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  // The cue ball is reported with its own event, and before the last solid, so the drop that would
  // win the level comes when the foul is already known.
  run.Drop(run.mgr().GetMainBallCtl(), GameEvent::MainBallDrop);
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  ASSERT_TRUE(run.FinishShot());
  EXPECT_TRUE(run.mgr().GetMainBallCtl()->IsIntoBag) << "it reached the tube bottom";
  EXPECT_EQ(run.Count(GameEvent::Win), 0u);
  EXPECT_FALSE(run.mgr().Win);
  // The life is charged although the shot is about to be undone.
  EXPECT_EQ(run.mgr().Life, 4);
  // The undo runs two frames later and rebuilds the level's start.
  run.Tick(3);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 1u);
  // The undone shot was the only one, so its round is removed and the list is empty again.
  EXPECT_TRUE(run.rounds().GetRoundList().empty());
  ASSERT_TRUE(run.Find(BallType::Pure, BallColor::Yellow));
  auto cue = run.mgr().GetMainBallCtl();
  ASSERT_TRUE(cue);
  EXPECT_EQ(cue->transform().position(), (plat::Vec3{-2, 0, 0}));
}

TEST(Referee, LegalShotWithTwoTargetBallsCountsTwoCombosAndOneManyBall) {
  TableRun run;
  // The third solid is never pocketed. It keeps the table from running out of the target kind, so
  // the combos are counted without a win or a change of target.
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {kCue, kYellow, kRed, BallJson(1, 6, 5, -12)}, {}, kPure));
  ASSERT_TRUE(run.Load(9));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  run.Drop(run.Find(BallType::Pure, BallColor::Red));
  ASSERT_TRUE(run.FinishShot());
  auto r = run.rounds().GetLatelyRound();
  EXPECT_EQ(r->ComboList, (std::vector<int32_t>{1, 2}));
  // Combos count balls, but this counts the extra ones within a shot: two target balls give combos
  // 1 and 2 and a single many-ball.
  EXPECT_EQ(r->ManyBallCount, 1);
  EXPECT_EQ(run.Count(GameEvent::Combo), 2u);
  EXPECT_EQ(run.Count(GameEvent::ManyBall), 1u);
  // The cue ball touched neither (two relay balls), and the second gets its own effect.
  EXPECT_EQ(r->RelayBallCount, 2);
  EXPECT_EQ(CountOf(run.particles, "SpecialBall"), 3u);
  EXPECT_EQ(CountOf(run.sounds, "combo_1") + CountOf(run.sounds, "combo_2"), 2u);
  EXPECT_EQ(run.mgr().Life, 5);
}

TEST(Referee, HeroLevelsCountNoCombos) {
  TableRun run;
  ASSERT_TRUE(run.Load(1, CheckpointType::Hero));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  auto r = run.rounds().GetLatelyRound();
  // The Combo event is still sent in a hero level. What is left out is the entry in the round's
  // list and the combo sound.
  EXPECT_EQ(run.Count(GameEvent::Combo), 1u);
  EXPECT_TRUE(r->ComboList.empty());
  EXPECT_EQ(CountOf(run.sounds, "combo_1"), 0u);
  // The level's first condition asks for exactly this ball.
  ASSERT_FALSE(r->CondList.empty());
  // The condition is met at the drop, before the shot is closed.
  EXPECT_TRUE(r->CondList[0].IsComplete);
  EXPECT_EQ(CountOf(run.sounds, "get_star"), 1u);
  EXPECT_TRUE(GameMgr::Checkpoint().CheckpointCondList[0].IsComplete == false)
      << "the level's own conditions are copied, never changed";
  ASSERT_TRUE(run.FinishShot());
  EXPECT_EQ(run.mgr().Life, 1);
}

}  // namespace

namespace {

TEST(Referee, PocketedCueBallIsAFoulAndComesBackToTheCentre) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 0, -15), kRed}, {}, kPure));
  ASSERT_TRUE(run.Load(9));
  // From (0, -15) this direction leads to (10.75, -21.5), since -15 - 6.5 = -21.5. It is
  // normalized so that the strength comes from the 0.5 alone.
  ASSERT_TRUE(run.Shoot(plat::Vec3{10.75, 0, -6.5}.Normalized(), 0.5));  // into the near corner
  EXPECT_EQ(run.Count(GameEvent::MainBallDrop), 1u);
  auto cue = run.mgr().GetMainBallCtl();
  ASSERT_TRUE(cue);
  EXPECT_TRUE(cue->gameObject().activeInHierarchy());
  EXPECT_FALSE(cue->IsIntoBag);
  EXPECT_EQ(cue->transform().position(), plat::Vec3::Zero());
  // The ball's data record has to follow its transform, because the snapshot checked below is made
  // of such records.
  EXPECT_EQ(cue->Ball.X, 0);
  EXPECT_TRUE(run.mgr().CanDragMainBall);
  EXPECT_EQ(run.mgr().Life, 4);
  EXPECT_EQ(CountOf(run.sounds, "fouls"), 1u);
  // The snapshot for undo and replays holds the cue ball where it was put back.
  auto r = run.rounds().GetLatelyRound();
  ASSERT_FALSE(r->BallList.empty());
  EXPECT_EQ(r->BallList[0].Type, BallType::Main);
  // The level put the cue ball at z -15, so a 0 here shows that the snapshot was taken after the
  // ball had been put back.
  EXPECT_EQ(r->BallList[0].Z, 0);
  // The next shot starts from there like any other.
  ASSERT_TRUE(run.Shoot({0, 0, 1}, 0.2));
  // Permission to drag the cue ball lasts only until the next shot.
  EXPECT_FALSE(run.mgr().CanDragMainBall);
  EXPECT_EQ(run.Count(GameEvent::MainBallDrop), 1u);
}

TEST(Referee, TrickShotsAreJudgedFromTheContactLists) {
  struct Case {
    const char* name;
    std::vector<int> cueContacts;  // 0 cushion, 1 the pocketed ball
    bool ballTouchedCushion;
    bool cueTouchedBall;
    bool barb, turnOver, relay;
  };
  // What counts is the order before the cue ball's first touch of the pocketed ball: {0, 1} is a
  // barb ball, {1, 0, 1} is not, as its cushion comes too late. A turn-over needs a cushion in the
  // pocketed ball's own list, and a relay is a pocketed ball without the cue ball in its list.
  const Case cases[] = {
      {"straight in", {1}, false, true, false, false, false},
      {"off a cushion onto it", {0, 1}, false, true, true, false, false},
      {"cushion only after it", {1, 0, 1}, false, true, false, false, false},
      {"it came off a cushion", {1}, true, true, false, true, false},
      {"pushed in by another ball", {}, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, {kCue, kYellow, kRed}, {}, kPure));
    ASSERT_TRUE(run.Load(9));
    run.StartShot();
    auto cue = run.mgr().GetMainBallCtl();
    auto yellow = run.Find(BallType::Pure, BallColor::Yellow);
    auto cushions = run.scene->FindWithTag(TagMgr::Edge);
    ASSERT_FALSE(cushions.empty());
    // No real shot is played, so the contacts are entered by hand. That has to happen before Drop,
    // which judges the trick shots at once.
    for (int k : c.cueContacts)
      cue->collisionAllList.push_back(k ? yellow->gameObject().handle() : cushions[0]->handle());
    if (c.ballTouchedCushion) yellow->collisionEdgeList.push_back(cushions[0]->GetComponentHandle<EdgeCtl>());
    if (c.cueTouchedBall) yellow->collisionBallList.push_back(cue->Ball);
    run.Drop(yellow);
    auto r = run.rounds().GetLatelyRound();
    EXPECT_EQ(r->BarbBallCount, c.barb ? 1 : 0);
    EXPECT_EQ(r->TurnOverBallCount, c.turnOver ? 1 : 0);
    EXPECT_EQ(r->RelayBallCount, c.relay ? 1 : 0);
    EXPECT_EQ(run.Count(GameEvent::BarbBall), c.barb ? 1u : 0u);
    // The hollow effect depends on the pocketed ball's cushions alone, so it also appears when the
    // cue ball came off a cushion or never touched the ball.
    EXPECT_EQ(CountOf(run.particles, "HollowBall"), c.ballTouchedCushion ? 0u : 1u);
  }
}

TEST(Referee, HeroLevelWonCompletesOpenRestrictionsAndCountsStars) {
  // One condition of each outcome: a red solid that this level does not contain, a ban on cushions
  // that can only be confirmed once the level is won, and a carom condition. Just the second
  // completes, which gives one star.
  const std::string conds =
      "[{\"CondType\":6,\"SubType\":1,\"BagTypeList\":[],\"BallType\":1,\"BallColor\":3},"
      "{\"CondType\":5,\"SubType\":5,\"BagTypeList\":[],\"BallType\":0,\"BallColor\":0},"
      "{\"CondType\":11,\"SubType\":2,\"BagTypeList\":[],\"BallType\":0,\"BallColor\":0,"
      "\"Value\":\"1\"}]";
  TableRun run;
  run.WriteLevel(CheckpointType::Hero, 9, LevelJson(9, 1, {kCue, kYellow}, {}, kPure, conds));
  ASSERT_TRUE(run.Load(9, CheckpointType::Hero));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  ASSERT_TRUE(run.FinishShot());
  EXPECT_EQ(run.Count(GameEvent::Win), 1u);
  auto r = run.rounds().GetLatelyRound();
  EXPECT_FALSE(r->CondList[0].IsComplete) << "the red ball was never pocketed";
  EXPECT_TRUE(r->CondList[1].IsComplete) << "no cushion was touched";
  EXPECT_FALSE(r->CondList[2].IsComplete) << "carom conditions never complete";
  EXPECT_EQ(run.rounds().GetStarCount(), 1);
  // The star count is also stored in the user's data under the level id, not only in the round
  // manager.
  EXPECT_EQ(UserDataMgr::GetHeroCheckpointStar(9), 1);
  EXPECT_EQ(CountOf(run.screens, "HeroResultWindow:won"), 1u);
  EXPECT_EQ(run.mgr().GameState, GameState::Title);
  EXPECT_EQ(run.mgr().Life, 1);
}

TEST(Referee, TutorialWinRecordsTheStepAndReturnsToTheTitle) {
  TableRun run;
  ASSERT_TRUE(run.Load(0, CheckpointType::Guide));
  run.StartShot();
  run.Drop(run.Find(BallType::Pure, BallColor::Yellow));
  // Counted beforehand because earlier steps may already have cleared a level; only the increase
  // of one belongs to the win.
  size_t clearsBefore = run.Count(GameEvent::ClearCheckpoint);
  ASSERT_TRUE(run.FinishShot());
  auto& steps = UserDataMgr::UserData().GuideStepList;
  EXPECT_EQ(std::count(steps.begin(), steps.end(), GuideStep::StartBall), 1);
  EXPECT_EQ(run.Count(GameEvent::ClearCheckpoint), clearsBefore + 1);
  EXPECT_EQ(CountOf(run.screens, "TitlePanel"), 1u);
  EXPECT_EQ(run.mgr().GameState, GameState::Title);
  EXPECT_FALSE(run.mgr().GetTable()) << "the level was cleared";
}

}  // namespace

namespace {

TEST(Referee, LastLifeLostOpensTheWindowOfTheLevelKind) {
  struct Case {
    CheckpointType type;
    int id;
    int shots;
    const char* window;  // nullptr: none
    int lifeLeft;
  };
  // Each empty shot costs one life: five shots use up a normal level's 5 and one shot the hero
  // level's 1. The tutorial goes from 0 to -2 in two shots and opens no window, so running out of
  // lives does not end it.
  const Case cases[] = {{CheckpointType::Normal, 1, 5, "RetryWindow", 0},
                        {CheckpointType::Hero, 1, 1, "HeroResultWindow:lost", 0},
                        {CheckpointType::Guide, 0, 2, nullptr, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + 10 * int(c.type));
    TableRun run;
    ASSERT_TRUE(run.Load(c.id, c.type));
    for (int i = 0; i < c.shots; ++i) {
      // Checked before every shot, so a window that opens while lives remain fails here and not
      // just in the final count.
      EXPECT_EQ(CountOf(run.screens, "RetryWindow") + CountOf(run.screens, "HeroResultWindow:lost"),
                0u);
      run.StartShot();  // pockets nothing
      ASSERT_TRUE(run.FinishShot());
    }
    EXPECT_EQ(run.mgr().Life, c.lifeLeft);
    // CountOf takes a std::string, which must not be built from the tutorial case's null pointer.
    if (c.window) {
      EXPECT_EQ(CountOf(run.screens, c.window), 1u);
    }
    // Adding both windows also catches the wrong one opening beside the expected one.
    EXPECT_EQ(CountOf(run.screens, "RetryWindow") + CountOf(run.screens, "HeroResultWindow:lost"),
              c.window ? 1u : 0u);
  }
}

}  // namespace

namespace {

// Whatever happens on the table, every shot is closed in bounded time and the referee's
// bookkeeping stays consistent: lives only go down, the table never holds more balls than the
// level started with, and the cue ball is always back on the table.
TEST(Referee, RandomShotsAlwaysEnd) {
  // The fixed seed gives the same sequence of shots on each run, so a failing shot number can be
  // reproduced.
  plat::Random random(2024);
  TableRun run;
  ASSERT_TRUE(run.Load(5));
  int life = run.mgr().Life;
  // The loop may end before 25 shots, because a win or the last lost life takes the game out of
  // Operate.
  for (int shot = 0; shot < 25 && run.mgr().GameState == GameState::Operate; ++shot) {
    SCOPED_TRACE(shot);
    double a = random.Range(0.0, 2 * M_PI);
    ASSERT_TRUE(run.Shoot({std::cos(a), 0, std::sin(a)}, random.Range(0.05, 1.0),
                          {random.Range(-0.3, 0.3), random.Range(-0.3, 0.3)}));
    run.Tick(3);  // the delayed aim (and an undo, if any)
    // Compared with the value after the previous shot rather than the starting one, so a life
    // regained midway would be noticed.
    EXPECT_LE(run.mgr().Life, life);
    life = run.mgr().Life;
    EXPECT_LE(int(run.mgr().GetAllBallCtlList().size()), run.mgr().tableMaxBall);
    auto cue = run.mgr().GetMainBallCtl();
    // The cue ball is only required while play goes on; a shot that ended the level may leave it
    // off the table.
    if (run.mgr().GameState == GameState::Operate) {
      ASSERT_TRUE(cue);
      EXPECT_TRUE(cue->gameObject().activeInHierarchy());
      EXPECT_FALSE(cue->IsIntoBag);
      plat::Vec3 p = cue->transform().position();
      // A NaN or infinite position would mean that the simulation broke down, even if the shot was
      // closed in time.
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    }
  }
}

}  // namespace
