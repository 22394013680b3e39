#pragma once
// A game of its own for a test or a fixture, so that nothing another one left in its game
// (profile, level, replay lists, events, clocks, random streams, preferences) reaches it.
#include <memory>

#include "platform/store/GameContext.h"

namespace testing_support {

/// While alive, a fresh context is the program's game: the code under test reaches it, and
/// every engine made without a context of its own runs on it. The game before comes back at
/// the end. Make it before the engines that should run on it (a fixture's first member).
class OwnGame {
 public:
  OwnGame() : previous_(plat::GameContext::ReplacePrimary(std::make_shared<plat::GameContext>())) {}
  ~OwnGame() { plat::GameContext::ReplacePrimary(std::move(previous_)); }
  OwnGame(const OwnGame&) = delete;
  OwnGame& operator=(const OwnGame&) = delete;

 private:
  std::shared_ptr<plat::GameContext> previous_;
};

}  // namespace testing_support
