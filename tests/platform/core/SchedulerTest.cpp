// Delayed calls and staged routines: timing, time scale, owners that go away, errors.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"

using namespace plat;

namespace {

// The tests step the engine by hand with frames of this length, so a delay turns into a frame
// count: 0.5 s is 30 frames and 0.1 s is 6.
constexpr double kFrame = 1.0 / 60;

// Shared by the invoke and the routine tests through two aliases. Members are built in the order
// written, so the engine must stay above the scene, scheduler and owner that come from it. Each
// test gets its own fixture, so no scheduled call or routine carries over to the next test.
struct SchedulerFixture : ::testing::Test {
  Engine engine;
  Scene* scene = engine.CreateScene("Test", false);
  Scheduler& sched = engine.scheduler();
  GameObject* owner = scene->CreateObject("Owner");
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

using InvokeTest = SchedulerFixture;

TEST_F(InvokeTest, FiresOnceAfterItsDelay) {
  int fired = 0;
  sched.Invoke(owner, "Reward", 0.5, [&] { ++fired; });
  EXPECT_TRUE(sched.IsInvoking(owner, "Reward"));
  // 29 frames make about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
  Frames(29);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(sched.IsInvoking(owner, "Reward"));
  Frames(60);
  EXPECT_EQ(fired, 1);
}

TEST_F(InvokeTest, CancelByNameOrByOwner) {
  std::vector<std::string> fired;
  GameObject* other = scene->CreateObject("Other");
  // The name is captured by value because the loop variable is gone by the time the call fires.
  for (std::string n : {"a", "b"}) sched.Invoke(owner, n, 0.1, [&, n] { fired.push_back(n); });
  // Same name under another owner: cancelling "a" for the first owner must leave this one pending.
  sched.Invoke(other, "a", 0.1, [&] { fired.push_back("other.a"); });
  sched.CancelInvoke(owner, "a");
  EXPECT_FALSE(sched.IsInvoking(owner, "a"));
  EXPECT_TRUE(sched.IsInvoking(owner, "b"));
  Frames(10);
  // Both calls are due at the same time, so this also pins that ties fire in the order they were
  // scheduled.
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "other.a"}));
  fired.clear();
  sched.Invoke(owner, "a", 0.1, [&] { fired.push_back("a"); });
  sched.Invoke(owner, "b", 0.1, [&] { fired.push_back("b"); });
  sched.CancelInvoke(owner);
  Frames(10);
  EXPECT_TRUE(fired.empty());
}

TEST_F(InvokeTest, DestroyedOwnerNeverFiresInactiveOwnerStillDoes) {
  int destroyedFired = 0, inactiveFired = 0;
  GameObject* doomed = scene->CreateObject("Doomed");
  GameObject* sleeper = scene->CreateObject("Sleeper");
  sched.Invoke(doomed, "x", 0.1, [&] { ++destroyedFired; });
  sched.Invoke(sleeper, "x", 0.1, [&] { ++inactiveFired; });
  scene->Destroy(doomed);  // gone at the end of the next frame
  sleeper->SetActive(false);
  // Destroy is deferred, so until the frame ends the object exists and its call is still pending.
  EXPECT_TRUE(sched.IsInvoking(doomed, "x"));
  Frames(1);
  EXPECT_FALSE(sched.IsInvoking(doomed, "x"));
  // Eleven frames in all, about 0.18 s, are well past both due times, so a count of zero means
  // dropped and not merely late.
  Frames(10);
  EXPECT_EQ(destroyedFired, 0);
  EXPECT_EQ(inactiveFired, 1);
}

TEST_F(InvokeTest, FrozenAtTimeScaleZeroResumesAtOne) {
  int fired = 0;
  sched.Invoke(owner, "x", 0.1, [&] { ++fired; });
  Frames(3);
  Time::SetTimeScale(0);
  // These frames would be 2 s at normal scale, twenty times the delay; only the 0.05 s counted
  // before the freeze may remain.
  Frames(120);
  EXPECT_EQ(fired, 0);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(fired, 0);
  Frames(1);  // 3 + 3 frames of 1/60 s make the 0.1 s
  EXPECT_EQ(fired, 1);
}

TEST_F(InvokeTest, OrderFollowsDueTimeAndCallsMadeWhileFiringWait) {
  std::vector<std::string> fired;
  sched.Invoke(owner, "late", 0.05, [&] { fired.push_back("late"); });
  sched.Invoke(owner, "early", 0.01, [&] {
    fired.push_back("early");
    // With a delay of 0 this call is due at once, yet it is made while calls are firing, so it has
    // to wait for the next tick. Otherwise a call that schedules itself again with no delay could
    // keep one tick going forever.
    sched.Invoke(owner, "chained", 0, [&] { fired.push_back("chained"); });
  });
  sched.Invoke(nullptr, "ownerless", 0.02, [&] { fired.push_back("ownerless"); });
  // One long tick passes all three due times. They were scheduled as late, early, ownerless but
  // must fire by due time: 0.01, 0.02, 0.05.
  engine.Tick(0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "ownerless", "late"}));
  // A tick of no length is enough, since the chained call was already due.
  engine.Tick(0);
  EXPECT_EQ(fired.back(), "chained");
}

TEST_F(InvokeTest, RepeatingCallsAndFailingCallsLog) {
  testing_support::LogCapture log;
  int n = 0;
  sched.InvokeRepeating(owner, "tick", 0.1, 0.1, [&] {
    // The second of three ticks throws. The count reaching 3 shows that a failure is logged but
    // does not end the repetition.
    if (++n == 2) throw std::runtime_error("bad tick");
  });
  engine.Tick(0.1);
  engine.Tick(0.1);
  engine.Tick(0.1);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(log.Has({"tick", "bad tick"}));
  sched.CancelInvoke(owner, "tick");
  engine.Tick(0.1);
  EXPECT_EQ(n, 3);
}

using RoutineTest = SchedulerFixture;

// Sets a flag when destroyed: shows whether a routine's frame was torn down.
struct FrameGuard {
  // Points at a flag in the test, outside the routine's frame, so it can still be read after that
  // frame is gone.
  bool* gone;
  ~FrameGuard() { *gone = true; }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOneStepPerFrame) {
  std::vector<int64_t> frames;
  // A coroutine lambda reaches its captures through the lambda object, not through its own frame.
  // The lambda must therefore be a named local that outlives every resume; calling a temporary one
  // would leave the captures dangling after the first wait.
  auto body = [&]() -> Routine {
    frames.push_back(Time::frameCount());
    co_await WaitFrame{};
    frames.push_back(Time::frameCount());
    co_await WaitFrame{};
    frames.push_back(Time::frameCount());
  };
  auto h = sched.StartRoutine(owner, body());
  EXPECT_TRUE(h);
  // The entry for frame 0 is there before any tick, so StartRoutine itself ran the body up to its
  // first wait.
  EXPECT_EQ(frames, (std::vector<int64_t>{0}));
  // Frames 1 and 2 resume the two waits and the body ends in frame 2; the third frame must add
  // nothing.
  Frames(3);
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_FALSE(sched.IsRunning(h));
}

TEST_F(RoutineTest, ScaleZeroFreezesFrameAndSecondsWaitsNotRealtimeOnes) {
  int frameSteps = 0, unscaledFrameSteps = 0;
  auto frames = [&]() -> Routine {
    for (;;) {
      co_await WaitFrame{};
      ++frameSteps;
    }
  };
  auto menu = [&]() -> Routine {
    for (;;) {
      co_await WaitFrame{.unscaled = true};
      ++unscaledFrameSteps;
    }
  };
  sched.StartRoutine(owner, frames());
  sched.StartRoutine(owner, menu());
  Time::SetTimeScale(0);
  Frames(4);
  EXPECT_EQ(frameSteps, 0);
  EXPECT_EQ(unscaledFrameSteps, 4);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(frameSteps, 2);

  int scaledSteps = 0, realSteps = 0;
  auto scaled = [&]() -> Routine {
    co_await WaitSeconds{0.1};
    ++scaledSteps;
  };
  auto real = [&]() -> Routine {
    co_await WaitSecondsRealtime{0.1};
    ++realSteps;
  };
  sched.StartRoutine(owner, scaled());
  sched.StartRoutine(owner, real());
  Time::SetTimeScale(0);
  // 12 frames are 0.2 s of real time, twice the realtime wait, but no scaled time at all. The
  // scaled wait then still needs its full six frames.
  Frames(12);
  EXPECT_EQ(scaledSteps, 0);
  EXPECT_EQ(realSteps, 1);
  Time::SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(scaledSteps, 0);
  Frames(1);
  EXPECT_EQ(scaledSteps, 1);
}

TEST_F(RoutineTest, FixedSecondsCountTheSameStepsAtAnyFrameRate) {
  // A deterministic jitter between 1/120 s and about 1/20 s.
  std::vector<double> jitter;
  // The product modulo 97 scatters the lengths without a random source, so each run sees the same
  // frames. For i = 1 the remainder is 62, giving 0.0083 + 62 / 97 * 0.04, about 0.034 s.
  for (int i = 0; i < 200; ++i) jitter.push_back(1.0 / 120 + (i * 7919 % 97) / 97.0 * 0.04);
  struct Case {
    const char* name;
    std::function<double(int)> frame;
  };
  std::vector<Case> cases{{"1/60", [](int) { return 1.0 / 60; }},
                          {"1/37", [](int) { return 1.0 / 37; }},
                          {"jitter", [&](int i) { return jitter[i % jitter.size()]; }}};
  struct Wait {
    double seconds;
    int64_t steps;
  };
  // The expected counts are seconds times 60, rounded up to whole steps: 0.105 s is 6.3 steps and
  // so takes 7, while 0.1 s is exactly 6 and must not become 7 through rounding error.
  for (const Wait& w : std::vector<Wait>{{0.5, 30}, {0.1, 6}, {0.105, 7}, {1.0 / 60, 1}}) {
    for (const Case& c : cases) {
      // A new engine for each case, so that time left over at one frame rate cannot shift the
      // steps of the next.
      Engine e;
      Scene* s = e.CreateScene("S", false);
      int64_t start = -1, end = -1;
      bool inFixed = false;
      auto body = [&]() -> Routine {
        start = Time::fixedStepCount();
        co_await WaitFixedSeconds{w.seconds};
        end = Time::fixedStepCount();
        inFixed = Time::inFixedStep();
      };
      for (int i = 0; i < 5; ++i) e.Tick(c.frame(i));  // start mid-run, off a step boundary
      e.scheduler().StartRoutine(s->CreateObject("O"), body());
      // Ends as soon as the routine has resumed. The limit of 400 keeps a routine that never
      // resumes from hanging the test: end stays -1 and the check below fails.
      for (int i = 5; i < 400 && end < 0; ++i) e.Tick(c.frame(i));
      EXPECT_EQ(end - start, w.steps) << c.name << " " << w.seconds;
      EXPECT_TRUE(inFixed) << c.name;
    }
  }
}

TEST_F(RoutineTest, FixedStepWaitsPauseWithTimeScale) {
  int64_t resumedAt = -1;
  auto body = [&]() -> Routine {
    co_await WaitFixedSteps{3};
    resumedAt = Time::fixedStepCount();
  };
  sched.StartRoutine(owner, body());
  // Two of the three steps pass before the pause. The last may come only after the scale is back,
  // and a count of exactly 3 shows that no steps ran or were saved up meanwhile.
  Frames(2);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(resumedAt, -1);
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(resumedAt, 3);
}

TEST_F(RoutineTest, DestroyedOwnerNeverResumesAndItsFrameIsFreed) {
  bool resumed = false, frameGone = false;
  auto body = [&]() -> Routine {
    // The body never gets past its wait, so the guard's destructor can run only when the suspended
    // frame itself is destroyed.
    FrameGuard guard{&frameGone};
    co_await WaitSeconds{0.05};
    resumed = true;
  };
  auto h = sched.StartRoutine(owner, body());
  scene->DestroyImmediate(owner);
  EXPECT_FALSE(sched.IsRunning(h));
  Frames(10);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(frameGone);
  EXPECT_EQ(sched.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatedOwnerStopsEvenIfReactivatedBeforeTheNextResume) {
  bool resumed = false, frameGone = false;
  auto body = [&]() -> Routine {
    FrameGuard guard{&frameGone};
    co_await WaitFrame{};
    resumed = true;
  };
  sched.StartRoutine(owner, body());
  // Both changes fall between two resumes, so the owner looks active again by the next frame.
  // Checking its state only at resume time would miss this; the deactivation itself has to stop
  // the routine.
  owner->SetActive(false);
  owner->SetActive(true);
  Frames(2);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(frameGone);
}

TEST_F(RoutineTest, InactiveOwnerRefusesNewRoutines) {
  testing_support::LogCapture log;
  owner->SetActive(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    // Makes the lambda a coroutine; without a co_ keyword it would be an ordinary function that
    // returns nothing.
    co_return;
  };
  EXPECT_FALSE(sched.StartRoutine(owner, body()));
  // Calling body() only creates the routine. Its first line runs when StartRoutine accepts it,
  // which an inactive owner prevents.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Has({"Owner", "inactive"}));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  testing_support::LogCapture log;
  int good = 0;
  auto bad = [&]() -> Routine {
    // Waiting first moves the throw out of StartRoutine and into a tick, where the other routine
    // is running too.
    co_await WaitFrame{};
    throw std::runtime_error("cue jammed");
  };
  auto fine = [&]() -> Routine {
    for (;;) {
      co_await WaitFrame{};
      ++good;
    }
  };
  auto hb = sched.StartRoutine(owner, bad());
  sched.StartRoutine(owner, fine());
  Frames(3);
  EXPECT_TRUE(log.Has({"cue jammed"}));
  EXPECT_FALSE(sched.IsRunning(hb));
  EXPECT_EQ(good, 3);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInsideAndPassesItsFailureUp) {
  std::vector<std::string> steps;
  // The tag is taken by value, so it is copied into the coroutine's frame and survives the wait.
  auto child = [&](std::string tag, bool fail) -> Routine {
    steps.push_back(tag + ".begin");
    co_await WaitFrame{};
    if (fail) throw std::runtime_error("child failed");
    steps.push_back(tag + ".end");
  };
  auto parent = [&]() -> Routine {
    co_await child("c1", false);
    steps.push_back("between");
    try {
      co_await child("c2", true);
    } catch (const std::exception& e) {
      steps.push_back(e.what());
    }
    // C++ does not allow co_await inside a catch handler, so this wait has to stand after it.
    co_await WaitFrame{};
    steps.push_back("done");
  };
  auto h = sched.StartRoutine(owner, parent());
  // Three waits follow one another: one in each child and the parent's own. Only the order of the
  // steps is pinned, not the frame of each.
  Frames(4);
  EXPECT_EQ(steps, (std::vector<std::string>{"c1.begin", "c1.end", "between", "c2.begin",
                                             "child failed", "done"}));
  EXPECT_FALSE(sched.IsRunning(h));
}

TEST_F(RoutineTest, StopFromInsideAndStopAllOfAnOwner) {
  int a = 0, b = 0, c = 0;
  RoutineHandle self;
  auto stopsItself = [&]() -> Routine {
    // This wait is needed: the handle is assigned only after StartRoutine returns, and the body up
    // to here runs before that.
    co_await WaitFrame{};
    ++a;
    sched.StopRoutine(self);
    co_await WaitFrame{};
    ++a;
  };
  // Takes the counter as a reference parameter and captures nothing, so one lambda serves both
  // owners; the counters must outlive the routines.
  auto loop = [](int& n) -> Routine {
    for (;;) {
      co_await WaitFrame{};
      ++n;
    }
  };
  GameObject* other = scene->CreateObject("Other");
  self = sched.StartRoutine(owner, stopsItself());
  sched.StartRoutine(owner, loop(b));
  sched.StartRoutine(other, loop(c));
  Frames(2);
  EXPECT_EQ(a, 1);
  sched.StopAllRoutines(owner);
  Frames(2);
  // Stopped after two frames, while the other owner's routine runs on for all four.
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 4);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool flag = false, passed = false;
  auto body = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    passed = true;
  };
  sched.StartRoutine(owner, body());
  Frames(3);
  EXPECT_FALSE(passed);
  // Set between frames: the condition is seen as true on the next frame's check.
  flag = true;
  Frames(1);
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, ComponentHelpersUseTheCurrentEngine) {
  struct Mgr : Component {
    int steps = 0;
    Routine Count() {
      for (;;) {
        co_await WaitFrame{};
        ++steps;
      }
    }
  };
  auto* m = owner->AddComponent<Mgr>();
  m->StartRoutine(m->Count());
  int fired = 0;
  // Even with no delay the call is not made on the spot: it is still pending on the next line and
  // fires once during the ticks.
  m->Invoke("x", 0, [&] { ++fired; });
  EXPECT_TRUE(m->IsInvoking("x"));
  Frames(2);
  EXPECT_EQ(m->steps, 2);
  EXPECT_EQ(fired, 1);
  m->StopAllRoutines();
  Frames(1);
  EXPECT_EQ(m->steps, 2);
}

}  // namespace
