// Two games in one process: each has its own context (level, profile, events, time, random
// streams), so running them side by side, a frame of one then a frame of the other, gives each
// exactly what it gets alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "aiming/AimingScene.h"
#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/GameContext.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/UserDataMgr.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainScene.h"

namespace {

struct Shot {
  plat::Vec3 dir;
  double power;
};

/// What a game ended with: every ball's position bit for bit, lives, the win, the profile's
/// gold, the simulation steps and the events raised, in order.
struct Outcome {
  std::vector<std::string> balls;
  int lives = 0;
  bool won = false;
  int64_t gold = 0;
  int64_t steps = 0;
  int32_t level = 0;
  std::vector<GameEvent> events;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "level " << o.level << (o.won ? " won" : " not won") << ", lives " << o.lives
      << ", gold " << o.gold << ", steps " << o.steps << ", events";
  for (GameEvent e : o.events) *os << " " << int(e);
  *os << ", balls";
  for (auto& b : o.balls) *os << " (" << b << ")";
}

std::string Bits(plat::Vec3 p) {
  uint64_t b[3];
  double v[3] = {p.x, p.y, p.z};
  std::memcpy(b, v, sizeof b);
  return std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]);
}

/// One game with its own context: the main scene of table play on one level and one profile
/// (its cue), firing its shots one after the other. Step() runs one frame of it.
class Game {
 public:
  Game(uint64_t seed, int level, int32_t cue, std::vector<Shot> shots)
      : context_(std::make_shared<plat::GameContext>()),
        engine_(std::make_unique<plat::Engine>(context_)),
        level_(level),
        shots_(std::move(shots)) {
    plat::Engine::Use use(*engine_);
    plat::Random::SeedGlobal(seed);
    AimingScene::Register(*engine_);
    engine_->LoadScene(MainScene::kName);
    UserDataMgr::UserData().NowClubs = cue;
    for (GameEvent e : {GameEvent::LoadCheckpointComplete, GameEvent::Pow, GameEvent::BallDrop,
                        GameEvent::TargetBallDrop, GameEvent::AllBallStop, GameEvent::AreaPlayEnd,
                        GameEvent::SetLife, GameEvent::Win})
      EventMgr::Add(e, this, [this, e](const EventPayload&) { outcome_.events.push_back(e); });
    engine_->Tick(1.0 / 60);
    GameMgr::Instance()->LoadCheckpoint(level_, false, CheckpointType::Normal, false);
  }
  ~Game() {
    plat::Engine::Use use(*engine_);
    EventMgr::Clear();
    engine_.reset();
  }

  /// One frame, then the next shot once the last one is closed; false once every shot is.
  bool Step() {
    plat::Engine::Use use(*engine_);
    engine_->Tick(1.0 / 60);
    if (++frames_ > 60 * 600) return false;  // never closed: the outcome stays empty
    GameMgr& mgr = *GameMgr::Instance();
    if (Count(GameEvent::LoadCheckpointComplete) == 0) return true;
    if (!mgr.Win && Count(GameEvent::AreaPlayEnd) < fired_) return true;  // a shot is running
    if (mgr.Win || fired_ == shots_.size()) {
      Record(mgr);
      return false;
    }
    ClubsCtl& clubs = *ClubsCtl::Instance();
    clubs.SetPowDire(shots_[fired_].dir, false);
    clubs.Pow(shots_[fired_].power);
    ++fired_;
    return true;
  }

  const Outcome& outcome() const { return outcome_; }

 private:
  size_t Count(GameEvent e) const {
    return std::count(outcome_.events.begin(), outcome_.events.end(), e);
  }
  void Record(GameMgr& mgr) {
    for (auto& b : mgr.GetAllBallCtlList()) outcome_.balls.push_back(Bits(b->transform().position()));
    outcome_.lives = mgr.Life;
    outcome_.won = mgr.Win;
    outcome_.gold = UserDataMgr::UserData().Gold;
    outcome_.steps = plat::Time::fixedStepCount();
    outcome_.level = GameMgr::Checkpoint().ID;
  }

  std::shared_ptr<plat::GameContext> context_;
  std::unique_ptr<plat::Engine> engine_;
  int level_;
  std::vector<Shot> shots_;
  size_t fired_ = 0;
  int frames_ = 0;
  Outcome outcome_;
};

const std::vector<Shot> kShotsA = {{{-1, 0, 0}, 0.17}, {{0.66, 0, -0.75}, 0.28}};
const std::vector<Shot> kShotsB = {{{-0.49, 0, 0.87}, 0.24}, {{0.8, 0, -0.6}, 0.42},
                                   {{0, 0, 1}, 0.43}};

Outcome Alone(uint64_t seed, int level, int32_t cue, const std::vector<Shot>& shots) {
  Game g(seed, level, cue, shots);
  while (g.Step()) {
  }
  return g.outcome();
}

TEST(TwoGames, SideBySideEachGetsExactlyWhatItGetsAlone) {
  const Outcome a = Alone(7, 1, 0, kShotsA);
  const Outcome b = Alone(11, 2, 2, kShotsB);
  ASSERT_EQ(a.level, 1);
  ASSERT_EQ(b.level, 2);
  ASSERT_FALSE(a.balls.empty());
  ASSERT_GT(a.steps, 0);
  ASSERT_NE(a.events, b.events) << "the two games must differ for the test to mean anything";

  Outcome together[2];
  {
    Game ga(7, 1, 0, kShotsA);
    Game gb(11, 2, 2, kShotsB);
    bool runA = true, runB = true;
    while (runA || runB) {
      if (runA) runA = ga.Step();
      if (runB) runB = gb.Step();
    }
    together[0] = ga.outcome();
    together[1] = gb.outcome();
  }
  EXPECT_EQ(together[0], a);
  EXPECT_EQ(together[1], b);
}

TEST(TwoGames, AGameOnItsOwnContextLeavesTheProgramsGameAlone) {
  // The program's own game (the primary context) keeps its level, profile and clock while a
  // second game is made, played and ended.
  plat::GameContext& primary = *plat::GameContext::Primary();
  ASSERT_EQ(&plat::GameContext::Current(), &primary);
  UserDataMgr::UserData().Gold = 1234;
  GameMgr::Checkpoint().ID = 99;
  auto handlers = EventMgr::HandlerCount(GameEvent::Win);
  int64_t steps = plat::Time::fixedStepCount();
  {
    Game g(3, 1, 0, kShotsA);
    while (g.Step()) {
    }
    EXPECT_EQ(g.outcome().level, 1);
  }
  EXPECT_EQ(&plat::GameContext::Current(), &primary);
  EXPECT_EQ(UserDataMgr::UserData().Gold, 1234);
  EXPECT_EQ(GameMgr::Checkpoint().ID, 99);
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::Win), handlers);
  EXPECT_EQ(plat::Time::fixedStepCount(), steps);
}

}  // namespace
