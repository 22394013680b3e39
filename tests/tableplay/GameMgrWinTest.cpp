// A level is won by what is left on the table, not by the legality of the winning shot.
#include <algorithm>

#include "GameMgrFixture.h"

using namespace tableplay_test;

namespace {

// Each winning shot also pockets a ball that makes it a foul. The win must still count, while the
// record stays illegal and the crown is withheld.
TEST(GameMgrWin, WinningShotThatAlsoPocketsAnotherBallStillWins) {
  struct Case {
    const char* name;
    std::vector<std::string> balls;
    std::vector<std::pair<BallType, BallColor>> warmUp;  // a first shot, if any
    std::vector<std::pair<BallType, BallColor>> winning;
  };
  const std::string cue = BallJson(0, 0, -2, 0), yellow = BallJson(1, 1, -8, 0),
                    stripe = BallJson(2, 2, -6, -12), black = BallJson(3, 0, 0, 10);
  // The first two rows differ only in the order of the drops, so the result must not depend on
  // which ball falls last. In the third, the warm-up clears the only solid, leaving the black ball
  // as the one to win with.
  const Case cases[] = {
      {"the last solid and a stripe", {cue, yellow, stripe}, {},
       {{BallType::Pure, BallColor::Yellow}, {BallType::Flower, BallColor::Blue}}},
      {"a stripe first, then the last solid", {cue, yellow, stripe}, {},
       {{BallType::Flower, BallColor::Blue}, {BallType::Pure, BallColor::Yellow}}},
      {"the black ball and a stripe", {cue, yellow, stripe, black},
       {{BallType::Pure, BallColor::Yellow}},
       {{BallType::Black8, BallColor::None}, {BallType::Flower, BallColor::Blue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    run.WriteLevel(CheckpointType::Normal, 9, LevelJson(9, 0, c.balls, {}, 1));
    ASSERT_TRUE(run.Load(9));
    auto shoot = [&](const std::vector<std::pair<BallType, BallColor>>& drops) {
      run.StartShot();
      // Balls fall in the order listed, and each is looked up just before its drop.
      for (auto [type, color] : drops) run.Drop(run.Find(type, color));
      ASSERT_TRUE(run.FinishShot());
    };
    if (!c.warmUp.empty()) shoot(c.warmUp);
    // The warm-up must not win by itself, or the count of one below would not belong to the
    // winning shot.
    ASSERT_EQ(run.Count(GameEvent::Win), 0u);
    // Taken after the warm-up, so only the winning shot can change it.
    const int life = run.mgr().Life;
    shoot(c.winning);
    auto r = run.rounds().GetLatelyRound();
    EXPECT_FALSE(r->LegalBatting) << "the other ball was a foul";
    EXPECT_FALSE(r->Crown);
    EXPECT_EQ(run.Count(GameEvent::Win), 1u);
    EXPECT_EQ(run.mgr().GameState, GameState::Title);
    // Exactly one: a second result window would mean the win was handled twice.
    EXPECT_EQ(std::count(run.screens.begin(), run.screens.end(), "ResultWindow"), 1);
    EXPECT_EQ(UserDataMgr::UserData().Checkpoint, 9) << "the level counts as passed";
    EXPECT_TRUE(UserDataMgr::UserData().CrownIdList.empty()) << "without its crown";
    EXPECT_EQ(run.mgr().Life, life) << "a won level takes no life";
    EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 0u) << "nothing is taken back";
  }
}

}  // namespace
