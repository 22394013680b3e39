// Level loading: broken files, clearing before building, lives, waiting black ball, adverts.
#include <algorithm>

#include "GameMgrFixture.h"
#include "foundation/Tools.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "support/LogCapture.h"
#include "tableplay/AdsMgr.h"
#include "tableplay/BallTemplates.h"
#include "tableplay/MainCamera.h"

using namespace tableplay_test;

namespace {

// Exercises loading on complete runs of the main scene: what a load refuses, what it clears, what
// it sets up, and what late events may do around it. Tests write their own level files or use
// shipped ones, call Load, which ticks until the completion event or gives up after 30 frames, and
// then compare GameMgr's lists and state with the objects in the scene. Several tests load twice
// in one run, because leftovers of the first level show up only then.
const std::string kCue = BallJson(0, 0, -2, 0);
const std::string kYellow = BallJson(1, 1, -8, 0);

// Both pointers are borrowed, so the strings behind them must outlive the case table.
struct BrokenLevel {
  const char* name;
  const char* text;  // nullptr: no file at all
  const char* field; // what the one log line must name
};

}  // namespace

TEST(GameMgrLoad, BrokenLevelIsRefusedWithOneLineAndTheNextLoadWorks) {
  // A level number no shipped level uses, so "missing file" really has no file.
  const std::string valid = LevelJson(99, 0, {kCue, kYellow});
  // Swaps the first match only. The searched text must occur in the valid level, or replace
  // throws; hence "-8.000000", as std::to_string writes six decimals.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = valid;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string noCue = LevelJson(99, 0, {kYellow});
  // The real list moves under the key "x", so the text stays valid JSON and BallList alone has the
  // wrong type.
  const std::string badList = with("\"BallList\":[", "\"BallList\":5,\"x\":[");
  // The odd ball comes second, which is why the log must name index 1.
  const std::string unknownKind = LevelJson(99, 0, {kCue, BallJson(7, 1, 0, 0)});
  const std::string layout = with("\"TableLayout\":1", "\"TableLayout\":99");
  const std::string infinite = with("\"X\":-8.000000", "\"X\":1e999");
  const std::string huge = with("\"X\":-8.000000", "\"X\":1e12");
  const BrokenLevel cases[] = {
      {"missing file", nullptr, "file not found"},
      {"empty file", "  \n", "empty file"},
      {"not JSON", "{\"ID\": 99, \"BallList\": [", "not JSON"},
      {"BallList not a list", badList.c_str(), "BallList"},
      {"no cue ball", noCue.c_str(), "no cue ball"},
      {"unknown ball kind", unknownKind.c_str(), "BallList[1].Type"},
      {"TableLayout 99", layout.c_str(), "TableLayout"},
      // JSON cannot carry an infinite number: the reader names the number that overflowed.
      {"non-finite number", infinite.c_str(), "1e999"},
      {"huge number", huge.c_str(), "BallList[1].X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableRun run;
    if (c.text) run.WriteLevel(CheckpointType::Normal, 99, c.text);
    testing_support::LogCapture log;
    // False here means that 30 frames passed without a completion event.
    EXPECT_FALSE(run.Load(99));
    int lines = 0;
    // Other log lines are ignored; those naming this level's file must number exactly one and
    // contain the field at fault.
    for (auto& l : log.lines)
      if (l.find("Json/Checkpoint/Checkpoint_99") != std::string::npos) {
        ++lines;
        EXPECT_NE(l.find(c.field), std::string::npos) << l;
      }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(run.mgr().GameState, GameState::Title);
    EXPECT_FALSE(run.mgr().GetTable());
    EXPECT_TRUE(run.mgr().GetAllBallCtlList().empty());
    EXPECT_EQ(run.scene->Find(MainScene::kBallContainer)->children().size(), 0u);

    // Loads in the same run, so anything the refused level left behind would upset the counts.
    ASSERT_TRUE(run.Load(1));
    EXPECT_EQ(run.mgr().GameState, GameState::Operate);
    EXPECT_EQ(run.mgr().GetAllBallCtlList().size(), 5u);
    EXPECT_TRUE(run.mgr().GetTable());
  }
}

TEST(GameMgrLoad, SecondLoadClearsTheFirstBeforeAnyNewBallExists) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  // Weak handles let the test watch the old objects without keeping them alive.
  std::vector<std::weak_ptr<plat::GameObject>> old;
  for (auto& b : run.mgr().GetAllBallCtlList()) old.push_back(b->gameObject().handle());
  old.push_back(run.mgr().GetTable()->gameObject().handle());

  // Every ball built for the second level checks that nothing of the first is left.
  int built = 0, sawOld = 0;
  // Covers 4 kinds times 8 colours, 32 templates, so whichever balls level 2 holds are built
  // through the counting wrapper.
  for (int t = 0; t <= 3; ++t)
    for (int c = 0; c <= 7; ++c) {
      auto type = static_cast<BallType>(t);
      auto color = static_cast<BallColor>(c);
      plat::TemplateRegistry::Register(
          BallTemplates::PathOf(type, color), [&, type, color](plat::Scene& s, plat::GameObject* p) {
            ++built;
            for (auto& w : old) {
              auto o = w.lock();
              // Adds one for each old object that can still be locked and is not marked destroyed;
              // an object merely awaiting release does not count.
              sawOld += o && !o->destroyed();
            }
            return BallTemplates::BuildBall(s, p, type, color);
          });
    }
  ASSERT_TRUE(run.Load(2));
  // Puts the ordinary builders back, since the wrappers hold references to this test's local
  // variables.
  BallTemplates::Register();
  EXPECT_EQ(built, 6);
  EXPECT_EQ(sawOld, 0);
  EXPECT_EQ(run.mgr().GetAllBallCtlList().size(), 6u);
  EXPECT_EQ(run.mgr().tableMaxBall, 6);
  int tables = 0;
  // Walks the whole scene, because GetTable would show one table even if the old one were still
  // there.
  run.scene->ForEachObject([&](plat::GameObject& o) { tables += o.GetComponent<TableCtl>() != nullptr; });
  EXPECT_EQ(tables, 1);
}

TEST(GameMgrLoad, LivesAndWindowsByLevelKind) {
  TableRun run;
  // 3 differs from the 1 and 5 that the later loads set, so an unwanted reset would be noticed.
  run.mgr().SetLife(3);
  ASSERT_TRUE(run.Load(0, CheckpointType::Guide));
  EXPECT_EQ(run.mgr().Life, 3) << "the tutorial keeps its lives";
  EXPECT_NEAR(run.clubs().GetPowDire().x, 1, 1e-12) << "the tutorial aims along +x";

  ASSERT_TRUE(run.Load(1, CheckpointType::Hero));
  EXPECT_EQ(run.mgr().Life, 1);
  EXPECT_EQ(std::count(run.screens.begin(), run.screens.end(), "HeroInfoWindow"), 1);
  ASSERT_TRUE(run.Load(1, CheckpointType::Hero));
  EXPECT_EQ(std::count(run.screens.begin(), run.screens.end(), "HeroInfoWindow"), 2)
      << "a retry shows the hero information again";

  ASSERT_TRUE(run.Load(1));
  EXPECT_EQ(run.mgr().Life, 5);
  // Completion must come after the other recorded events of the load, SetLife among them.
  EXPECT_EQ(run.events.back(), GameEvent::LoadCheckpointComplete);
}

TEST(GameMgrLoad, WaitingBlackBallIsTheLevelsBlackBall) {
  TableRun run;
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {kCue, kYellow}, {BallJson(1, 2, 3, 3), BallJson(3, 0, 5, 5)}));
  ASSERT_TRUE(run.Load(9));
  ASSERT_TRUE(run.mgr().black8Ball);
  EXPECT_EQ(run.mgr().black8Ball->Type, BallType::Black8);
  // The black ball is second in the waiting list, so X = 5 rather than 3 shows it is found by kind
  // and not by position.
  EXPECT_EQ(run.mgr().black8Ball->X, 5);
  EXPECT_EQ(run.mgr().LatentBallList.size(), 2u);
  // Counts the cue ball and the yellow one on the table; the two waiting balls are left out.
  EXPECT_EQ(run.mgr().tableMaxBall, 2);
}

TEST(GameMgrLoad, InterstitialAfterManyEntriesOfAnOldProfile) {
  struct Case {
    int entriesBefore;
    bool oldProfile;
    bool shown;
  };
  // The second and third cases differ only in the profile's age, so that alone must hold the
  // advert back.
  const Case cases[] = {{24, true, false}, {26, true, true}, {26, false, false}, {17, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entriesBefore);
    TableRun run;
    // The count is static and would otherwise carry over from the previous case's run.
    AdsMgr::ResetCount();
    auto& user = UserDataMgr::UserData();
    user.SD_IntoCheckpointCount = c.entriesBefore;
    user.SD_CreateTime = c.oldProfile ? plat::DateTime::MinValue() : Tools::GetNowTme();
    ASSERT_TRUE(run.Load(1));
    EXPECT_EQ(AdsMgr::InterstitialCount(), c.shown ? 1 : 0);
  }
}

TEST(GameMgrLoad, TapOnABallSelectsItOnlyWhileAiming) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  auto yellow = run.Find(BallType::Pure, BallColor::Yellow);
  ASSERT_TRUE(yellow);
  plat::Camera& cam = MainCamera::Instance()->camera;
  plat::Vec2 at = cam.WorldToScreen(yellow->transform().position());
  // Captures the position by reference, so assigning to it later moves the next tap. Particles are
  // cleared first, so the result covers this tap alone.
  auto tap = [&] {
    run.particles.clear();
    run.mgr().PointerPressed(at);
    run.Tick(1);
    return std::count(run.particles.begin(), run.particles.end(), "BallSelect");
  };
  EXPECT_EQ(tap(), 1);
  run.windowOpen = true;
  EXPECT_EQ(tap(), 0) << "a window is open";
  run.windowOpen = false;
  // Only the state is set; no shot is fired, so the refusal must depend on GameState.
  run.mgr().GameState = GameState::Pow;
  EXPECT_EQ(tap(), 0) << "a shot runs";
  run.mgr().GameState = GameState::Operate;
  at = cam.WorldToScreen({0, 0, 12});
  EXPECT_EQ(tap(), 0) << "no ball under the pointer";

  // The cue ball opens the move window only while it may be moved and the window is closed.
  at = cam.WorldToScreen(run.mgr().GetMainBallCtl()->transform().position());
  // Unlike the particles, screens are never cleared here, so this is a running total: staying at 1
  // means the last tap opened nothing.
  auto moveWindows = [&] {
    return std::count(run.screens.begin(), run.screens.end(), "CueBallMoveWindow");
  };
  tap();
  EXPECT_EQ(moveWindows(), 0);
  run.mgr().CanDragMainBall = true;
  tap();
  EXPECT_EQ(moveWindows(), 1);
  run.mgr().DragMainBall = true;
  tap();
  EXPECT_EQ(moveWindows(), 1);
}

TEST(GameMgrLoad, EditorTestRequestEntersThatLevelOrFailsCleanly) {
  struct Case {
    int scene;
    int mode;
    bool loads;
  };
  // The scene becomes the level ID and the mode the numeric checkpoint type. 77 does not load and
  // must end at the title.
  const Case cases[] = {{1, 1, true}, {3, 0, true}, {77, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // The request lives in the preference store before the main scene starts.
    TableRun run(7, [&] {
      plat::PrefStore::Main().SetInt("scene", c.scene);
      plat::PrefStore::Main().SetInt("mode", c.mode);
    });
    // The constructor has already ticked one frame, so this accepts any completion so far instead
    // of waiting for a new one.
    bool done = run.TickUntil([&] { return run.Count(GameEvent::LoadCheckpointComplete) > 0; }, 30);
    EXPECT_EQ(done, c.loads);
    EXPECT_EQ(run.mgr().GameState, c.loads ? GameState::Operate : GameState::Title);
    // Expected for the failing request too: the title panel is hidden once whether or not the
    // level loads.
    EXPECT_EQ(std::count(run.screens.begin(), run.screens.end(), "HideTitlePanel"), 1);
    if (c.loads) {
      EXPECT_EQ(GameMgr::Checkpoint().ID, c.scene);
      EXPECT_EQ(int(GameMgr::Checkpoint().CheckpointType), c.mode);
    }
  }
}

TEST(GameMgrLoad, ShotEventsWithoutALevelOrWithBadPayloadsDoNothing) {
  TableRun run;
  testing_support::LogCapture log;
  EventMgr::Tigger<GameEvent::AllBallStop>();
  EventMgr::Tigger<GameEvent::AreaPlayEnd>();
  // Empty records of the right type reach the handlers, which do nothing with them.
  EventMgr::Tigger<GameEvent::BallDrop>(nullptr);
  EventMgr::Tigger<GameEvent::MainBallDrop>(nullptr);
  EventMgr::Tigger<GameEvent::Pow>(nullptr);
  // Payloads of the wrong type are refused by the bus before any handler runs.
  EventMgr::Tigger(GameEvent::BallDrop);
  EventMgr::Tigger(GameEvent::MainBallDrop, std::string("not a drop"));
  EventMgr::Tigger(GameEvent::Pow, int32_t(3));
  EventMgr::Tigger(GameEvent::AreaWait, std::string("ring"));
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  run.clubs().Pow(0.5);  // no cue ball: nothing is fired
  // Gives anything a handler might have started time to act before the state is read.
  run.Tick(40);
  EXPECT_EQ(run.mgr().GameState, GameState::Title);
  EXPECT_FALSE(run.mgr().round);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), 0u);
  EXPECT_TRUE(log.Has({"ClubsCtl.Pow", "no cue ball"}));
  // Looks up the four refusals by event number; the one "with nothing" is the BallDrop raised
  // without a payload.
  for (const char* refused : {"event 4 raised with nothing", "event 3 raised", "event 1 raised",
                               "event 8 raised"})
    EXPECT_TRUE(log.Has({refused, "carries another payload"})) << refused;
  ASSERT_TRUE(run.Load(1));
}

TEST(GameMgrLoad, LevelLeftWhileABallDropsLeavesNothingBehind) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  run.StartShot();
  auto yellow = run.Find(BallType::Pure, BallColor::Yellow);
  std::weak_ptr<BallCtl> dropping = yellow;
  run.Drop(yellow);
  // Drops the test's own reference, which would otherwise keep the ball alive and make the expiry
  // check meaningless.
  yellow.reset();
  run.Tick(2);  // the drop routine is under way
  ASSERT_TRUE(run.Load(2));
  EXPECT_TRUE(dropping.expired() || dropping.lock()->destroyed());
  EXPECT_EQ(run.mgr().GameState, GameState::Operate);
  EXPECT_EQ(run.mgr().GetAllBallCtlList().size(), 6u);
  EXPECT_FALSE(run.mgr().round) << "the old level's record went with it";
  // A drop routine that outlived its level would have a second to disturb the new balls or their
  // shadows.
  run.Tick(60);
  EXPECT_EQ(run.scene->Find(MainScene::kBallContainer)->children().size(), 6u);
  EXPECT_EQ(run.scene->Find(MainScene::kBallShadowContainer)->children().size(), 6u);
}

// The take-back after a cue ball pocketed on the winning shot runs two frames late: when the
// level was left in between (the pause menu freezes the wait), it takes nothing back.
TEST(GameMgrLoad, TakeBackAfterTheLevelWasLeftDoesNothing) {
  TableRun run;
  ASSERT_TRUE(run.Load(1));
  ASSERT_TRUE(run.Shoot({-1, 0, 0}, 0.17));  // level 1's first pot: a record to take back
  // Without a record there would be nothing to take back, and the checks below would pass for the
  // wrong reason.
  ASSERT_FALSE(run.rounds().GetRoundList().empty());
  EventMgr::Tigger<GameEvent::ClearCheckpoint>();
  run.Tick(2);
  const size_t undoCalls = run.Count(GameEvent::RegretBallCall);
  run.mgr().HQ();
  // Five frames reach past the two-frame delay, so a take-back that still ran would show below.
  run.Tick(5);
  EXPECT_TRUE(run.mgr().GetBallCtlList().empty());
  EXPECT_EQ(run.scene->Find(MainScene::kBallContainer)->children().size(), 0u);
  EXPECT_EQ(run.Count(GameEvent::RegretBallCall), undoCalls);
  EXPECT_FALSE(run.mgr().NowRoundUseRegretBall);
  EXPECT_EQ(run.mgr().GameState, GameState::Title);
}
