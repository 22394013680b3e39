// The desktop program's keys and window events on the whole main scene: the back path through
// the screens, the fine cue turn, fullscreen requests, and pausing while out of sight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PlayScreenFixture.h"
#include "platform/core/Time.h"
#include "platform/store/GameContext.h"
#include "presentation/AudioMgr.h"
#include "progress/VideoDataMgr.h"
#include "replays/VideoPlayMgr.h"
#include "screens/BackNav.h"
#include "screens/BattleReportWindow.h"
#include "screens/DesktopControls.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GamePanel.h"
#include "screens/GamePause.h"
#include "screens/LockMaskWindow.h"
#include "screens/PauseWindow.h"
#include "screens/QuitWindow.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "tableplay/MainBallCtl.h"

using plat::InputEvent;
using plat::Vec3;
using K = InputEvent::Key;
using Outcome = DesktopControls::Outcome;
using Step = BackNav::Step;

namespace {

// Level 1: the cue ball at (-2, 0), a solid at (-8, 0) in front of the left side pocket.
const Vec3 kPocketTheSolid{-1, 0, 0};

// Sends keys and window events through the same Handle function as the program and reads the
// results off the live scene, so the tests see what a press changes and not only what it returns.
struct Desktop : PlayScreenFixture {
  Outcome Key(K key, bool shift = false, bool alt = false) {
    // The third argument stays false, so these tests press keys with shift and alt at most.
    return DesktopControls::Handle(InputEvent::KeyPress(key, shift, false, alt));
  }
  Outcome Window(InputEvent::Type t) { return DesktopControls::Handle(InputEvent::Window(t)); }
  // Level 1 won with one shot, its result collected: the level choice again, one replay stored.
  void WinLevelOne() {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check for
    // the stored replay before they use it.
    ASSERT_TRUE(Enter(1));
    ASSERT_TRUE(Shoot(kPocketTheSolid, 0.5));
    // The win is raised by hand, so the helper does not depend on the level's own conditions being
    // met; the real shot before it gives the replay something to hold.
    EventMgr::Tigger(GameEvent::Win);
    auto w = screens().battleReportWindow.lock();
    // An active window may still be fading, so both are awaited before the result is collected.
    ASSERT_TRUE(TickUntil([&] { return Active(w.get()) && !w->fading(); }, 600));
    w->OnBack();
    auto levels = screens().selectCheckpointPanel.lock();
    ASSERT_TRUE(TickUntil([&] { return Active(levels.get()) && !levels->fading(); }, 600));
  }
  Vec3 CueBall() { return game().GetMainBallCtl()->transform().position(); }
  bool Ducked() { return AudioMgr::Instance()->Ducked(); }
  // On-screen angle of the cue direction (degrees, counter-clockwise, y up).
  double ScreenAngle() {
    // Projects the cue ball and a point one cue direction further on, then takes the angle between
    // them on screen. Screen y grows downwards, hence the minus: from (100, 100) to (100, 90) is
    // atan2(10, 0), 90 degrees.
    Vec3 c = CueBall();
    plat::Vec2 a = ScreenOf(c), b = ScreenOf(c + clubs().GetPowDire());
    return std::atan2(-(b.y - a.y), b.x - a.x) * 180 / M_PI;
  }
};

// A fresh main scene for one case of a table.
struct FreshScene : Desktop {
  // The test base class leaves TestBody pure virtual, so an object made by hand needs one. The
  // framework does not call SetUp or TearDown on such an object; the scene comes and goes with its
  // constructor and destructor.
  void TestBody() override {}
};

}  // namespace

// A plain TEST, because a fixture would give one scene to the whole table while each row needs a
// fresh one.
TEST(DesktopBack, EscapeTakesOneStepBackFromWhereThePlayerIs) {
  struct Case {
    const char* name;
    std::function<void(Desktop&)> setup;  // from a fresh main scene on the title
    Step step;
    std::function<void(Desktop&)> check;  // after the step's fades
  };
  const Case cases[] = {
      {"title: asks whether to quit", [](Desktop&) {}, Step::AskedQuit,
       [](Desktop& t) {
         EXPECT_TRUE(t.Active(t.screens().quitWindow.lock().get()));
         // Asking is not quitting: the engine gets its request only from the button of the quit
         // window.
         EXPECT_FALSE(t.engine->quitRequested());
       }},
      {"quit question: stays on the title",
       [](Desktop& t) {
         ASSERT_EQ(BackNav::Back(), Step::AskedQuit);
         // Gives the quit window time to fade in, since screens still fading take no back step.
         t.Tick(20);
       },
       Step::ClosedWindow,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().quitWindow.lock().get()));
         EXPECT_TRUE(t.Active(t.screens().titleCommonPanel.lock().get()));
         EXPECT_FALSE(t.engine->quitRequested());
       }},
      {"aiming: pauses", [](Desktop& t) { ASSERT_TRUE(t.Enter(1)); }, Step::Paused,
       [](Desktop& t) {
         EXPECT_TRUE(t.Active(t.screens().pauseWindow.lock().get()));
         EXPECT_EQ(plat::Time::timeScale(), 0);
         EXPECT_TRUE(t.Ducked());
         EXPECT_TRUE(t.game().HasCheckpoint());
       }},
      {"pause window: resumes",
       [](Desktop& t) {
         ASSERT_TRUE(t.Enter(1));
         // No tick in between: the second step comes while the game stands still, and the pause
         // window must answer it all the same.
         ASSERT_EQ(BackNav::Back(), Step::Paused);
       },
       Step::ClosedWindow,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().pauseWindow.lock().get()));
         EXPECT_EQ(plat::Time::timeScale(), 1);
         EXPECT_FALSE(t.Ducked());
         EXPECT_TRUE(t.Active(t.screens().gamePanel.lock().get()));
       }},
      {"shot in flight: the shot lock is no window, the game pauses",
       [](Desktop& t) {
         ASSERT_TRUE(t.Enter(1));
         t.clubs().SetPowDire(kPocketTheSolid, false);
         t.clubs().Pow(0.5);
         t.Tick(5);
         // The lock really is up at this point, so a back step that took it for a window would
         // close it instead of pausing.
         ASSERT_TRUE(t.Active(t.screens().lockMaskWindow.lock().get()));
       },
       Step::Paused,
       [](Desktop& t) {
         EXPECT_TRUE(t.Active(t.screens().pauseWindow.lock().get()));
         // The shot is not over, only stopped, so its lock has to stay under the pause window.
         EXPECT_TRUE(t.Active(t.screens().lockMaskWindow.lock().get()));
       }},
      {"spin picker: closes",
       [](Desktop& t) {
         ASSERT_TRUE(t.Enter(1));
         t.screens().gamePanel.lock()->aimingPointWindow.lock()->Show(false, 0, {});
       },
       Step::ClosedWindow,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().gamePanel.lock()->aimingPointWindow.lock().get()));
         // One press does one thing: closing the picker must not also pause the game.
         EXPECT_FALSE(t.Active(t.screens().pauseWindow.lock().get()));
       }},
      {"results: collects and leaves the level",
       [](Desktop& t) {
         ASSERT_TRUE(t.Enter(1));
         ASSERT_TRUE(t.Shoot(kPocketTheSolid, 0.5));
         EventMgr::Tigger(GameEvent::Win);
         auto w = t.screens().battleReportWindow.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(w.get()) && !w->fading(); }, 600));
       },
       Step::ClosedWindow,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().battleReportWindow.lock().get()));
         EXPECT_TRUE(t.Active(t.screens().selectCheckpointPanel.lock().get()));
         // The loop sets the gold to 0 after the setup, so whatever is here now was collected by
         // the back step.
         EXPECT_GT(UserDataMgr::UserData().Gold, 0);
       }},
      {"level choice: back to the title",
       [](Desktop& t) {
         t.screens().titleCommonPanel.lock()->OnBtn_ComboMode();
         auto levels = t.screens().selectCheckpointPanel.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(levels.get()) && !levels->fading(); }, 60));
       },
       Step::ToTitle,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().selectCheckpointPanel.lock().get()));
         EXPECT_TRUE(t.Active(t.screens().titleCommonPanel.lock().get()));
         // The step that arrives at the title must not ask about quitting as well; that takes
         // another press.
         EXPECT_FALSE(t.Active(t.screens().quitWindow.lock().get()));
       }},
      {"map list: back to the title",
       [](Desktop& t) {
         t.screens().titleCommonPanel.lock()->OnBtn_ComboMode();
         auto levels = t.screens().selectCheckpointPanel.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(levels.get()) && !levels->fading(); }, 60));
         levels->OnBtn_Maps();
         auto maps = t.screens().selectMapPanel.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(maps.get()) && !maps->fading(); }, 60));
       },
       Step::ToTitle,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().selectMapPanel.lock().get()));
         // From the map list the step goes straight to the title and does not stop at the level
         // choice it was opened from.
         EXPECT_FALSE(t.Active(t.screens().selectCheckpointPanel.lock().get()));
         EXPECT_TRUE(t.Active(t.screens().titleCommonPanel.lock().get()));
       }},
      {"replay browser: back to the title",
       [](Desktop& t) {
         t.screens().titleCommonPanel.lock()->OnBtn_Video();
         auto browser = t.screens().videoPanel.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(browser.get()) && !browser->fading(); }, 60));
       },
       Step::ToTitle,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().videoPanel.lock().get()));
         EXPECT_TRUE(t.Active(t.screens().titleCommonPanel.lock().get()));
         EXPECT_FALSE(t.Active(t.screens().quitWindow.lock().get()));
       }},
      {"replay playing: back to the replay browser",
       [](Desktop& t) {
         t.WinLevelOne();
         ASSERT_FALSE(VideoDataMgr::VideoDataList().empty());
         VideoPlayMgr::Instance()->PlayVideo(VideoDataMgr::VideoDataList().back());
         auto controls = t.screens().videoOperatePanel.lock();
         ASSERT_TRUE(t.TickUntil([&] { return t.Active(controls.get()) && !controls->fading(); }, 120));
       },
       Step::LeftReplay,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().videoOperatePanel.lock().get()));
         // The replay was started from the level choice and not from the browser, yet leaving it
         // leads to the browser.
         EXPECT_TRUE(t.Active(t.screens().videoPanel.lock().get()));
         EXPECT_FALSE(t.Active(t.screens().pauseWindow.lock().get()));
         EXPECT_FALSE(t.game().HasCheckpoint());
         // Leaving a replay is not a pause, so time has to run on for the fades and the next
         // screen.
         EXPECT_EQ(plat::Time::timeScale(), 1);
       }},
      {"out of lives: quits the level",
       [](Desktop& t) {
         ASSERT_TRUE(t.Enter(1));
         // Shown directly, which spares the row from losing the lives one by one.
         t.screens().tryAgainWindow.lock()->Show(false, 0, {});
       },
       Step::ClosedWindow,
       [](Desktop& t) {
         EXPECT_FALSE(t.Active(t.screens().tryAgainWindow.lock().get()));
         EXPECT_FALSE(t.game().HasCheckpoint());
         EXPECT_TRUE(t.Active(t.screens().selectCheckpointPanel.lock().get()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one row only, so a paused clock, an open window or a loaded level does not reach
    // the next.
    FreshScene t;
    c.setup(t);
    // A fatal failure within a setup returns from its lambda alone, so it is caught here before
    // the back step runs on a half-built scene.
    if (::testing::Test::HasFatalFailure()) return;
    // Comes after the setup, which may have earned gold itself, so that the results row can tell
    // what the step collected.
    UserDataMgr::UserData().Gold = 0;
    EXPECT_EQ(BackNav::Back(), c.step);
    // Lets the fades end before the check; the returned step is compared above, without waiting.
    t.Tick(60);
    c.check(t);
  }
}

TEST_F(Desktop, EscapeWalksBackFromALevelToTheTitleAndQuitsOnlyWhenAsked) {
  ASSERT_TRUE(Enter(1));
  EXPECT_EQ(BackNav::Back(), Step::Paused);
  screens().pauseWindow.lock()->OnBtn_Leave();
  EXPECT_EQ(plat::Time::timeScale(), 1);  // the fades of the way back run
  Tick(120);
  EXPECT_FALSE(game().HasCheckpoint());
  EXPECT_FALSE(Active(screens().gamePanel.lock().get()));
  EXPECT_TRUE(Active(screens().selectCheckpointPanel.lock().get()));
  EXPECT_EQ(Count(GameEvent::ClearCheckpoint), 2u);  // the load's and the leave's

  // The same call as before now means something else, because the step depends on the screen that
  // is up: the level choice leads to the title, and the title to the question.
  EXPECT_EQ(BackNav::Back(), Step::ToTitle);
  Tick(40);
  EXPECT_TRUE(Active(screens().titleCommonPanel.lock().get()));

  EXPECT_EQ(BackNav::Back(), Step::AskedQuit);
  Tick(20);
  EXPECT_FALSE(engine->quitRequested());
  screens().quitWindow.lock()->OnBtn_Quit();
  // Compare the check just before the button: the open question alone had requested nothing.
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(Desktop, ScreensStillFadingTakeNoBackStep) {
  ASSERT_TRUE(Enter(1));
  screens().pauseWindow.lock()->OnBtn_Leave();
  // The play screen fades out, the title has not faded in yet.
  EXPECT_EQ(Key(K::Escape), Outcome::Unused);
  // Neither the screen going out nor the one to come may answer: no pause over the old one, no
  // quit question for the new one.
  EXPECT_FALSE(Active(screens().pauseWindow.lock().get()));
  EXPECT_FALSE(Active(screens().quitWindow.lock().get()));
}

TEST_F(Desktop, KeysOtherThanTheProgramsAreLeftAlone) {
  struct Case {
    const char* name;
    K key;
    bool shift, alt;
    Outcome want;
  };
  // The pairs matter: Enter asks for fullscreen only together with alt, and an arrow is of no use
  // where there is no cue to turn.
  const Case cases[] = {
      {"F11", K::F11, false, false, Outcome::ToggleFullscreen},
      {"Alt+Enter", K::Enter, false, true, Outcome::ToggleFullscreen},
      {"Enter alone", K::Enter, false, false, Outcome::Unused},
      {"Tab", K::Tab, false, false, Outcome::Unused},
      {"an arrow on the title", K::Left, false, false, Outcome::Unused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Key(c.key, c.shift, c.alt), c.want);
  }
  EXPECT_TRUE(Active(screens().titleCommonPanel.lock().get()));
}

TEST_F(Desktop, ArrowKeysTurnTheCueFinelyWhileAiming) {
  ASSERT_TRUE(Enter(1));
  struct Case {
    const char* name;
    K key;
    bool shift;
    double degrees;  // on screen, counter-clockwise
  };
  // Taken from the program's own constants, so a change of the step size leaves the test valid;
  // only the signs are fixed here, left being counter-clockwise.
  const double step = DesktopControls::kTurnDegrees;
  const Case cases[] = {
      {"left", K::Left, false, step},
      {"right", K::Right, false, -step},
      {"shift+left", K::Left, true, step * DesktopControls::kShiftFactor},
      {"shift+right", K::Right, true, -step * DesktopControls::kShiftFactor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double before = ScreenAngle();
    EXPECT_EQ(Key(c.key, c.shift), Outcome::Used);
    // The remainder brings the difference into -180 to 180, so a turn across the seam is no false
    // jump: from 179.9 to -179.9 is -359.8, which becomes 0.2.
    double turned = std::remainder(ScreenAngle() - before, 360.0);
    EXPECT_NEAR(turned, c.degrees, 1e-6);
  }
  // Not while a window covers the table, nor during a shot.
  Vec3 dir = clubs().GetPowDire();
  screens().pauseWindow.lock()->Open();
  EXPECT_EQ(Key(K::Left), Outcome::Unused);
  screens().pauseWindow.lock()->OnBtn_Resume();
  // Lets the pause window go before the shot, so that the next refusal is due to the shot and not
  // to the window.
  Tick(20);
  clubs().Pow(0.3);
  Tick(2);
  EXPECT_EQ(Key(K::Left), Outcome::Unused);
  EXPECT_EQ(clubs().GetPowDire(), dir);
}

TEST_F(Desktop, ArrowKeysLeaveAReplaysCueAlone) {
  WinLevelOne();
  ASSERT_FALSE(VideoDataMgr::VideoDataList().empty());
  VideoPlayMgr::Instance()->PlayVideo(VideoDataMgr::VideoDataList().back());
  // Waits until the replay stands in the Operate state, so that the key is not refused merely
  // because the level is still loading.
  ASSERT_TRUE(TickUntil([&] { return game().GameState == GameState::Operate; }, 120));
  Vec3 dir = clubs().GetPowDire();
  EXPECT_EQ(Key(K::Left), Outcome::Unused);
  // The replay's direction must stay as recorded, since a turned cue would send the balls another
  // way than in the stored shot.
  EXPECT_EQ(clubs().GetPowDire(), dir);
}

TEST_F(Desktop, OutOfSightAShotInFlightStandsStillUntilTheWindowIsBack) {
  ASSERT_TRUE(Enter(1));
  // Entering the level may already have raised this event, so the end of the shot is recognised by
  // the count growing beyond this.
  size_t ended = Count(GameEvent::AreaPlayEnd);
  clubs().SetPowDire(kPocketTheSolid, false);
  clubs().Pow(0.5);
  Tick(8);
  Vec3 moving = CueBall();
  Tick(1);
  // Without this a ball that never moved would pass the comparison with the frozen position below.
  ASSERT_NE(CueBall(), moving) << "the shot must be rolling";

  EXPECT_EQ(Window(InputEvent::Type::FocusLost), Outcome::Used);
  Vec3 frozen = CueBall();
  // Ticks go on while the time scale is 0, so this shows that the physics stands still, not that
  // the program stopped.
  Tick(60);
  EXPECT_EQ(CueBall(), frozen);
  EXPECT_EQ(plat::Time::timeScale(), 0);
  EXPECT_TRUE(Ducked());

  // Minimised as well: coming back on screen is not enough while the focus is elsewhere.
  Window(InputEvent::Type::Hidden);
  // Being hidden is kept apart from having lost the focus: Shown ends the first, and the game
  // stays paused for the second.
  EXPECT_TRUE(DesktopControls::Hidden());
  Window(InputEvent::Type::Shown);
  Tick(10);
  EXPECT_EQ(CueBall(), frozen);
  EXPECT_FALSE(DesktopControls::Hidden());

  Window(InputEvent::Type::FocusGained);
  EXPECT_EQ(plat::Time::timeScale(), 1);
  EXPECT_FALSE(Ducked());
  // A single tick is enough to move the ball, so the shot goes on from where it stood instead of
  // being started again.
  Tick(1);
  EXPECT_NE(CueBall(), frozen);
  EXPECT_TRUE(TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > ended; }));
}

TEST_F(Desktop, FocusComingBackLeavesThePauseWindowsPauseInForce) {
  ASSERT_TRUE(Enter(1));
  ASSERT_EQ(BackNav::Back(), Step::Paused);
  Window(InputEvent::Type::FocusLost);
  // Takes away only the pause that the lost focus added; the menu's own pause still holds, so time
  // and sound stay as they were.
  Window(InputEvent::Type::FocusGained);
  EXPECT_EQ(plat::Time::timeScale(), 0);
  EXPECT_TRUE(Ducked());
  // With the focus back, Escape closes the pause window, and as no other reason is left the clock
  // runs again.
  EXPECT_EQ(Key(K::Escape), Outcome::Used);  // resume
  EXPECT_EQ(plat::Time::timeScale(), 1);
  EXPECT_FALSE(Ducked());
}

TEST_F(Desktop, APausedReplayStaysPausedWhenTheWindowComesBack) {
  // Set directly and not through a pause reason, so the returning focus must bring back the scale
  // it found, 0, and not simply 1.
  plat::Time::SetTimeScale(0);  // the replay's own pause button
  Window(InputEvent::Type::FocusLost);
  Window(InputEvent::Type::FocusGained);
  EXPECT_EQ(plat::Time::timeScale(), 0);
  // Puts the clock back, so that the test does not leave a stopped one behind.
  plat::Time::SetTimeScale(1);
}

// Two games in one process: one window out of sight pauses its own game only, and the other's
// pause and resume leave the first one paused.
TEST(DesktopTwoGames, AWindowOutOfSightPausesOnlyItsOwnGame) {
  auto other = std::make_shared<plat::GameContext>();
  // Goes to the game that is current by default, as the second one is not made current until
  // later.
  DesktopControls::Handle(InputEvent::Window(InputEvent::Type::FocusLost));
  ASSERT_TRUE(DesktopControls::OutOfSight());
  ASSERT_EQ(plat::Time::timeScale(), 0);

  plat::GameContext::MakeCurrent(other.get());
  // The new context starts with its own pause reasons and its own time scale, untouched by the
  // lost focus of the first.
  EXPECT_FALSE(DesktopControls::OutOfSight());
  EXPECT_FALSE(GamePause::Paused());
  EXPECT_EQ(plat::Time::timeScale(), 1);
  // A scale other than 1 shows whether the resume brings back the saved value or just a default.
  plat::Time::SetTimeScale(0.5);
  GamePause::Set(GamePause::Reason::Menu, true);
  DesktopControls::Handle(InputEvent::Window(InputEvent::Type::Hidden));
  // The menu still holds the pause here, so being shown again does not start the clock; the scale
  // returns only when the last reason goes, on the next line.
  DesktopControls::Handle(InputEvent::Window(InputEvent::Type::Shown));
  GamePause::Set(GamePause::Reason::Menu, false);
  EXPECT_EQ(plat::Time::timeScale(), 0.5) << "the other game's own scale comes back";
  // Goes back to the default game; the checks below read the current one, so they would otherwise
  // look at the wrong pause state.
  plat::GameContext::MakeCurrent(nullptr);

  EXPECT_TRUE(GamePause::Has(GamePause::Reason::Focus));
  // The menu pause set in the other game must not turn up here, nor may its removal have lifted
  // this game's focus pause.
  EXPECT_FALSE(GamePause::Has(GamePause::Reason::Menu));
  EXPECT_EQ(plat::Time::timeScale(), 0);
  // Gives the default game its focus back, which ends its one pause and leaves nothing paused for
  // tests that run later in the process.
  DesktopControls::Handle(InputEvent::Window(InputEvent::Type::FocusGained));
  EXPECT_EQ(plat::Time::timeScale(), 1);
  EXPECT_FALSE(GamePause::Paused());
}
