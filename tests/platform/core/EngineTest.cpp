// The frame loop: time, fixed steps, scene loading and the current engine.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TweenSystem.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"
#include "platform/core/Recorder.h"
#include "support/LogCapture.h"
#include "support/OwnGame.h"

using namespace plat;
using core_test::Count;
using core_test::Journal;
using core_test::Recorder;

namespace {

// Follows both clocks through normal, scaled, overlong and invalid frames.
TEST(TimeTest, FrameTimeIsScaledClampedAndSummed) {
  Engine engine;
  engine.Tick(0.1);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.1);
  Time::SetTimeScale(0.5);
  engine.Tick(0.1);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 0.1);
  engine.Tick(5.0);  // a hitch is clamped to a third of a second
  EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 1.0 / 3);
  // The hitch is clamped before it is scaled: 5 s becomes 1/3 s, then half of that, 1/6 s.
  EXPECT_DOUBLE_EQ(Time::time(), 0.1 + 0.05 + 0.5 / 3);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.2 + 1.0 / 3);
  EXPECT_EQ(Time::frameCount(), 3);
  engine.Tick(-1);  // nonsense frame times count as zero
  engine.Tick(std::nan(""));
  EXPECT_EQ(Time::unscaledDeltaTime(), 0);
  // The two invalid frames add no time but still count as frames: 3 + 2.
  EXPECT_EQ(Time::frameCount(), 5);
}

TEST(TimeTest, BadSettingsAreRefusedAndLogged) {
  testing_support::LogCapture log;
  Time::SetTimeScale(-1);
  Time::SetFixedDeltaTime(0);
  // A refused setting leaves the value before it in force, here the defaults 1 and 1/60.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_DOUBLE_EQ(Time::fixedDeltaTime(), 1.0 / 60);
  EXPECT_TRUE(log.Has({"time scale"}));
  EXPECT_TRUE(log.Has({"fixed step"}));
}

TEST(FixedStepTest, StepsFollowAccumulatedScaledTime) {
  Engine engine;
  struct Case {
    double frame;
    int frames;
    double scale;
    int64_t steps;
  };
  // Most cases run for one second in all, at different frame rates. At 30 fps each frame owes two
  // steps, at 120 fps every second frame owes one, and at scale 0 none are owed. The counts are
  // exact, so rounding from adding up small frames must not cost or add a step.
  for (const Case& c : std::vector<Case>{{1.0 / 60, 60, 1, 60},
                                         {1.0 / 30, 30, 1, 60},
                                         {1.0 / 120, 120, 1, 60},
                                         {1.0 / 60, 60, 0, 0},
                                         {1.0 / 60, 60, 0.5, 30},
                                         {1.0, 3, 1, 60}}) {  // clamp: 3 × 1/3 s
    // A new engine for each case, because the expected step counts start from zero. The scale is
    // set once it exists.
    Engine e;
    Time::SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) e.Tick(c.frame);
    EXPECT_EQ(Time::fixedStepCount(), c.steps) << c.frame << " x" << c.frames << " @" << c.scale;
    EXPECT_DOUBLE_EQ(Time::fixedTime(), c.steps / 60.0);
  }
}

TEST(FixedStepTest, SystemsStepBeforeFixedUpdateAndManualScenesAreSkipped) {
  auto j = std::make_shared<Journal>();
  struct Sys : SceneSystem {
    explicit Sys(Scene&) {}
    void FixedStep(double dt) override {
      // The label tells a step driven by the engine from one made by calling the scene's FixedStep
      // directly.
      j->push_back(Time::inFixedStep() ? "sys" : "sys(by hand)");
      EXPECT_DOUBLE_EQ(dt, 1.0 / 60);
      // Inside an engine step deltaTime reads as the fixed step; for a step by hand nothing is
      // claimed about it.
      if (Time::inFixedStep()) {
        EXPECT_DOUBLE_EQ(Time::deltaTime(), 1.0 / 60);
      }
    }
    std::shared_ptr<Journal> j;
  };
  Engine engine;
  Scene* main = engine.CreateScene("Main", false);
  Scene* preview = engine.CreateScene("Preview", true);
  preview->manualStep = true;
  // The journal must be set before the first step, since FixedStep writes through the pointer.
  main->System<Sys>().j = j;
  preview->System<Sys>().j = j;
  main->CreateObject("A")->AddComponent<Recorder>(j, "a");
  preview->CreateObject("P")->AddComponent<Recorder>(j, "p");
  j->clear();
  engine.Tick(1.0 / 60);
  // The system steps first, then Start, then FixedUpdate. The manual scene gets neither system
  // step nor FixedUpdate, yet its frame callbacks run as usual. LateUpdate waits until both scenes
  // have had their Update.
  EXPECT_EQ(*j, (Journal{"sys", "a.Start", "a.FixedUpdate", "a.Update", "p.Start", "p.Update",
                         "a.LateUpdate", "p.LateUpdate"}));
  j->clear();
  preview->FixedStep(1.0 / 60);  // stepped by hand
  EXPECT_EQ(*j, (Journal{"sys(by hand)", "p.FixedUpdate"}));
}

TEST(FramePhaseTest, OneFrameRunsItsPhasesInOrder) {
  auto j = std::make_shared<Journal>();
  Engine engine;
  Scene* scene = engine.CreateScene("Main", false);
  auto* o = scene->CreateObject("A");
  o->AddComponent<Recorder>(j, "a");
  // A frame of zero length runs Start without owing a fixed step, which keeps Start out of the
  // journal checked below.
  engine.Tick(0);  // Start
  double v = 0;
  engine.scheduler().Invoke(o, "call", 0, [&] { j->push_back("invoke"); });
  // A coroutine lambda's captures live in the lambda object, not in the coroutine frame. It
  // therefore has to be a named local that outlives the routine; a temporary would leave the
  // routine with dangling references.
  auto body = [&]() -> Routine {
    co_await WaitFixedSteps{1};
    j->push_back("fixed routine");
    // The routine stops here for the next frame, but its owner is gone by then, so the line after
    // this wait is not reached.
    co_await WaitFrame{};
    j->push_back("frame routine");
  };
  engine.scheduler().StartRoutine(o, body());
  auto set = [&](double x) {
    v = x;
    j->push_back("tween");
  };
  engine.tweens().Float(o, [&] { return v; }, set, 1, 1);
  // Asked for before the frame but carried out at its end, so the owner's callbacks, call, routine
  // and tween each get this one last frame.
  scene->Destroy(o);
  j->clear();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(*j, (Journal{"a.FixedUpdate", "fixed routine", "a.Update", "invoke", "tween",
                         "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  j->clear();
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(j->empty()) << "nothing of the destroyed owner runs on";
}

// Registers two scenes, each with one recording root labelled with the scene's name, so a journal
// entry shows which scene it came from.
struct SceneLoadTest : ::testing::Test {
  Engine engine;
  std::shared_ptr<Journal> j = std::make_shared<Journal>();
  void SetUp() override {
    // The builder runs later, when a scene is loaded, so it copies the name; a reference to the
    // loop variable would dangle.
    for (std::string name : {"01_Main", "02_Other"})
      engine.RegisterScene(name, [this, name](Scene& s) {
        s.CreateObject("Root")->AddComponent<Recorder>(j, name);
      });
  }
};

TEST_F(SceneLoadTest, SingleLoadReplacesAdditiveLoadJoins) {
  Scene* main = engine.LoadScene("01_Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(engine.mainScene(), main);
  Scene* other = engine.LoadScene("02_Other", true);
  EXPECT_EQ(engine.scenes().size(), 2u);
  EXPECT_EQ(engine.mainScene(), main);
  EXPECT_EQ(engine.FindScene("02_Other"), other);
  j->clear();
  // Loading a name that is already loaded builds a new scene instead of reusing the old one. Both
  // earlier scenes end here, so main and other must not be used from now on.
  Scene* again = engine.LoadScene("02_Other");
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(engine.mainScene(), again);
  EXPECT_EQ(Count(*j, "01_Main.OnDestroy"), 1);
  EXPECT_EQ(Count(*j, "02_Other.OnDestroy"), 1);
  // The journal was cleared after the first two loads, so this one Awake belongs to the new scene.
  EXPECT_EQ(Count(*j, "02_Other.Awake"), 1);
}

TEST_F(SceneLoadTest, UnknownSceneLogsAndKeepsTheLoadedOnes) {
  testing_support::LogCapture log;
  engine.LoadScene("01_Main");
  EXPECT_EQ(engine.LoadScene("03_Missing"), nullptr);
  EXPECT_TRUE(log.Has({"03_Missing"}));
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_FALSE(engine.UnloadScene("03_Missing"));
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrame) {
  engine.LoadScene("01_Main");
  auto op = engine.LoadSceneAsync("02_Other", true);
  EXPECT_FALSE(op->isDone);
  // The request alone builds nothing; the scene appears during the next Tick.
  EXPECT_EQ(engine.FindScene("02_Other"), nullptr);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->scene, engine.FindScene("02_Other"));
  EXPECT_EQ(Count(*j, "02_Other.Start"), 1) << "a loaded scene runs in the frame it arrives";
}

TEST_F(SceneLoadTest, SceneUnloadedFromItsOwnUpdateFinishesTheFrameSafely) {
  Scene* main = engine.LoadScene("01_Main");
  engine.LoadScene("02_Other", true);
  auto* r = main->roots()[0]->GetComponent<Recorder>();
  // Ends the scene while its own object is in the middle of Update. After the Tick, main and r
  // point to things that are gone, so the checks go through the engine and the journal.
  r->onUpdate = [&] { engine.UnloadScene("01_Main"); };
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.scenes().size(), 1u);
  // With the main scene unloaded, the remaining additive scene takes its place.
  EXPECT_EQ(engine.mainScene(), engine.FindScene("02_Other"));
  EXPECT_EQ(Count(*j, "01_Main.OnDestroy"), 1);
  EXPECT_EQ(Count(*j, "01_Main.LateUpdate"), 0);
  EXPECT_EQ(Count(*j, "02_Other.LateUpdate"), 1);
}

TEST(EngineCurrentTest, IsTheLastConstructedStillAlive) {
  // Holds only if no engine from an earlier test is still alive.
  EXPECT_EQ(Engine::Current(), nullptr);
  Engine a;
  EXPECT_EQ(Engine::Current(), &a);
  {
    Engine b;
    EXPECT_EQ(Engine::Current(), &b);
    b.Quit();
    EXPECT_TRUE(b.quitRequested());
    EXPECT_FALSE(a.quitRequested());
  }
  // When the inner engine ends, the outer one becomes current again.
  EXPECT_EQ(Engine::Current(), &a);
}

TEST(EngineCurrentTest, AnEngineWithoutAContextRunsTheProgramsGameOfItsTime) {
  // A test's own game (see OwnGame) is the program's game while it lasts: engines made then
  // run on it, also when made one after another, and keep it after it is put back.
  std::shared_ptr<GameContext> outer = GameContext::Primary();
  // Declared outside the block so that this engine outlives the test's own game.
  std::unique_ptr<Engine> kept;
  {
    testing_support::OwnGame own;
    GameContext* game = GameContext::Primary().get();
    ASSERT_NE(game, outer.get());
    // Two rounds show that the end of one engine does not send the next one back to the outer
    // game.
    for (int i = 0; i < 2; ++i) {
      Engine e;
      EXPECT_EQ(&e.context(), game);
      EXPECT_EQ(&GameContext::Current(), game);
    }
    EXPECT_EQ(&GameContext::Current(), game) << "the own game again once the engines end";
    kept = std::make_unique<Engine>();
    Time::SetTimeScale(0.25);
  }
  EXPECT_NE(&kept->context(), outer.get());
  EXPECT_EQ(Time::timeScale(), 0.25) << "the live engine's game is still the current one";
  kept.reset();
  // Once the last engine on the own game ends, the outer game is current again. The scale of 0.25
  // was set on the other game, so it reads 1 here.
  EXPECT_EQ(&GameContext::Current(), outer.get());
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
