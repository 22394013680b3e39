// The program's game: its parts, its replacement by a fresh game, and every test of every test
// program running in a game of its own.
#include <gtest/gtest.h>

#include <memory>

#include "platform/store/GameContext.h"
#include "support/OwnGame.h"

namespace {

using plat::GameContext;

struct Mark {
  int value = 0;
};

TEST(GameContext, AReplacedProgramGameComesBackWithWhatItHeld) {
  GameContext::Current().Get<Mark>().value = 7;
  const std::shared_ptr<GameContext> before = GameContext::Primary();
  {
    testing_support::OwnGame own;
    EXPECT_NE(GameContext::Primary(), before);
    EXPECT_EQ(&GameContext::Current(), GameContext::Primary().get());
    EXPECT_EQ(GameContext::Current().Get<Mark>().value, 0) << "a fresh game";
    GameContext::Current().Get<Mark>().value = 9;
    {
      testing_support::OwnGame inner;
      EXPECT_EQ(GameContext::Current().Get<Mark>().value, 0);
    }
    EXPECT_EQ(GameContext::Current().Get<Mark>().value, 9) << "nested games unwind in order";
  }
  EXPECT_EQ(GameContext::Primary(), before);
  EXPECT_EQ(GameContext::Current().Get<Mark>().value, 7);
}

TEST(GameContext, ReplacingWithNothingGivesAFreshGame) {
  GameContext::Current().Get<Mark>().value = 3;
  std::shared_ptr<GameContext> before = GameContext::ReplacePrimary(nullptr);
  ASSERT_TRUE(GameContext::Primary());
  EXPECT_EQ(GameContext::Current().Get<Mark>().value, 0);
  GameContext::ReplacePrimary(before);
  EXPECT_EQ(GameContext::Current().Get<Mark>().value, 3);
}

// A pair: whichever runs second (in any order, in any repeat) finds no mark of the other.
TEST(EveryTestInAGameOfItsOwn, TheFirstLeavesAMark) {
  EXPECT_EQ(GameContext::Current().Get<Mark>().value, 0);
  GameContext::Current().Get<Mark>().value = 1;
}

TEST(EveryTestInAGameOfItsOwn, TheSecondFindsNone) {
  EXPECT_EQ(GameContext::Current().Get<Mark>().value, 0);
  GameContext::Current().Get<Mark>().value = 2;
}

}  // namespace
