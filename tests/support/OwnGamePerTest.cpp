// Every test of every test program runs in a game of its own (see OwnGame), made when the test
// starts and dropped when it ends, so no test depends on what an earlier one left behind.
#include <gtest/gtest.h>

#include <memory>

#include "support/OwnGame.h"

namespace {

class OwnGamePerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    game_ = std::make_unique<testing_support::OwnGame>();
  }
  void OnTestEnd(const testing::TestInfo&) override { game_.reset(); }
  std::unique_ptr<testing_support::OwnGame> game_;
};

const bool kInstalled =
    (testing::UnitTest::GetInstance()->listeners().Append(new OwnGamePerTest), true);

}  // namespace
