/*
 * Checks how screens open, fade and close, and what reaches the controls meanwhile. The tests call
 * Show and Hide on the fixture's screens, move time on with Frames or Seconds, then look at the
 * CanvasGroup, the active state and the manager's openWindowList. Callbacks write into the
 * fixture's shared log, which tells whether one ran inside the call or only when the fade ended.
 * Later tests drive the same machinery through game events and dispatched touches, and the last
 * one covers the toggle helper.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "screens/UITools.h"

using plat::CanvasGroup;

using Framework = ScreensFixture;

TEST_F(Framework, ShowWithoutFadeCallsBackBeforeJoiningTheList) {
  // Starts as the opposite of the expected value, so a callback that never ran would fail the
  // check too.
  bool sawInList = true;
  results->Show(false, 0.12f, [&] {
    sawInList = InList(results);
    log.push_back("call");
  });
  EXPECT_EQ(log, std::vector<std::string>{"call"});  // before Show returned
  EXPECT_FALSE(sawInList);
  EXPECT_TRUE(InList(results));
  EXPECT_TRUE(results->gameObject().activeSelf());
  EXPECT_EQ(Group(results).alpha, 1);
  EXPECT_TRUE(Group(results).interactable);
}

TEST_F(Framework, ShowWithFadeJoinsAtOnceAndCallsBackWhenOpaque) {
  bool sawInList = false;
  results->Show(true, 0.12f, [&] {
    sawInList = InList(results);
    log.push_back("call");
  });
  EXPECT_TRUE(InList(results));
  EXPECT_TRUE(results->gameObject().activeSelf());
  EXPECT_EQ(Group(results).alpha, 0);
  EXPECT_FALSE(Group(results).interactable);
  // A few frames land inside the 0.12 s fade, where alpha must lie strictly between 0 and 1 and
  // the callback must still be waiting.
  Frames(4);
  EXPECT_GT(Group(results).alpha, 0);
  EXPECT_LT(Group(results).alpha, 1);
  EXPECT_TRUE(log.empty());
  Seconds(0.12);
  EXPECT_EQ(log, std::vector<std::string>{"call"});
  EXPECT_TRUE(sawInList);
  EXPECT_EQ(Group(results).alpha, 1);
  EXPECT_TRUE(Group(results).interactable);
}

TEST_F(Framework, HideLeavesTheListAtOnceAndDeactivatesAtTheEnd) {
  struct Case {
    bool fade;
  };
  for (Case c : {Case{false}, Case{true}}) {
    results->Show(false, 0, nullptr);
    // The log is shared by both rounds of the loop; without this the second would still hold the
    // first one's "hidden".
    log.clear();
    results->Hide(c.fade, 0.12f, [&] { log.push_back("hidden"); });
    EXPECT_FALSE(InList(results));
    if (c.fade) {
      EXPECT_FALSE(Group(results).interactable);  // until the fade ends
      EXPECT_TRUE(results->gameObject().activeSelf());
      EXPECT_TRUE(log.empty());
      Seconds(0.12);
    } else {
      EXPECT_EQ(log, std::vector<std::string>{"hidden"});  // before Hide returned
    }
    EXPECT_EQ(log, std::vector<std::string>{"hidden"}) << c.fade;
    EXPECT_FALSE(results->gameObject().activeSelf());
    EXPECT_EQ(Group(results).alpha, 0);
    EXPECT_TRUE(Group(results).interactable);  // a hidden screen is left interactable
  }
}

TEST_F(Framework, PanelsFadeTheSameWayWithoutTheWindowList) {
  panel->Hide(false, 0, nullptr);
  panel->Show(true, UIMgr::PanelFadeTime, [&] { log.push_back("shown"); });
  EXPECT_TRUE(mgr->openWindowList.empty());
  // Two steps of 0.1 s bracket PanelFadeTime: the callback must not have run after the first and
  // must have run after the second.
  Seconds(0.1);
  EXPECT_TRUE(log.empty());
  Seconds(0.1);
  EXPECT_EQ(log, std::vector<std::string>{"shown"});
}

TEST_F(Framework, ReShowDuringAHideFadeKeepsTheScreenOpen) {
  results->Show(false, 0, nullptr);
  results->Hide(true, 0.12f, [&] { log.push_back("hide done"); });
  Frames(3);
  results->Show(true, 0.12f, [&] { log.push_back("show done"); });
  Seconds(0.3);
  // The old hide fade was stopped: it never deactivates the screen shown again.
  EXPECT_TRUE(results->gameObject().activeSelf());
  EXPECT_EQ(Group(results).alpha, 1);
  EXPECT_TRUE(Group(results).interactable);
  // The interrupted hide loses its callback as well as its fade, so code that waits for a Hide
  // callback can't count on it when the screen is shown again.
  EXPECT_EQ(log, std::vector<std::string>{"show done"});
  EXPECT_TRUE(InList(results));
}

TEST_F(Framework, ShowingTwiceListsOnceAndHidingAClosedWindowOnlyFades) {
  results->Show(false, 0, nullptr);
  results->Show(true, 0.12f, nullptr);
  EXPECT_EQ(mgr->openWindowList.size(), 1u);
  results->Hide(false, 0, nullptr);
  lockMask->Show(false, 0, nullptr);
  // Activated by hand, the window is visible but not listed. Hiding it must fade it out and leave
  // the lock mask's entry alone, so the size stays 1.
  results->gameObject().SetActive(true);
  results->Hide(true, 0.12f, nullptr);
  EXPECT_EQ(mgr->openWindowList.size(), 1u);
  Seconds(0.12);
  EXPECT_FALSE(results->gameObject().activeSelf());
}

TEST_F(Framework, TopWindowFollowsTheOrderOfOpening) {
  EXPECT_EQ(mgr->GetTopWindow(), nullptr);
  lockMask->Show(true, 0.12f, nullptr);
  results->Show(true, 0.12f, nullptr);
  EXPECT_EQ(mgr->GetTopWindow(), results);
  results->Hide(false, 0, nullptr);
  EXPECT_EQ(mgr->GetTopWindow(), lockMask);
  // A destroyed window drops out of the list.
  scene->DestroyImmediate(&lockMask->gameObject());
  EXPECT_EQ(mgr->GetTopWindow(), nullptr);
}

TEST_F(Framework, ShotEventsOpenAndCloseTheLockMask) {
  EXPECT_EQ(UIMgr::Instance(), mgr);
  for (GameEvent end : {GameEvent::AreaPlayEnd, GameEvent::ClearCheckpoint}) {
    EventMgr::Tigger<GameEvent::Pow>(nullptr);
    EXPECT_EQ(mgr->GetTopWindow(), lockMask);
    // Lets the opening fade finish before the end event. After that event the mask leaves the list
    // at once, but is inactive only when its own fade is over.
    Seconds(0.12);
    EventMgr::Tigger(end);
    EXPECT_EQ(mgr->GetTopWindow(), nullptr);
    Seconds(0.12);
    EXPECT_FALSE(lockMask->gameObject().activeSelf());
  }
}

TEST_F(Framework, InputIsBlockedDuringAFade) {
  auto& ui = scene->System<plat::UiSystem>();
  int clicks = 0;
  plat::Button* ok = build.MakeButton(&results->gameObject(), "Ok", "OK", {300, 120}, {0, 0});
  ok->AddListener([&] { ++clicks; });
  // Down and Up go to the same point, so the press counts as a click if the button accepts it; the
  // same point serves both buttons below.
  auto click = [&] {
    ui.Dispatch(plat::InputEvent::Down({540, 960}));
    ui.Dispatch(plat::InputEvent::Up({540, 960}));
  };
  results->Show(true, 0.12f, nullptr);
  Frames(3);
  click();
  EXPECT_EQ(clicks, 0);
  Seconds(0.12);
  click();
  EXPECT_EQ(clicks, 1);
  results->Hide(true, 0.12f, nullptr);
  Frames(2);
  click();
  EXPECT_EQ(clicks, 1);
  // While the lock mask is open, the panel under it gets nothing either.
  int panelClicks = 0;
  build.MakeButton(&panel->gameObject(), "Play", "Play", {300, 120}, {0, 0})
      ->AddListener([&] { ++panelClicks; });
  // Waits out the results screen's hide fade, so that in the next step only the lock mask can be
  // what stops the click.
  Seconds(0.12);
  EventMgr::Tigger<GameEvent::Pow>(nullptr);
  Seconds(0.12);
  click();
  EXPECT_EQ(panelClicks, 0);
  EventMgr::Tigger<GameEvent::AreaPlayEnd>();
  Seconds(0.12);
  click();
  EXPECT_EQ(panelClicks, 1);
}

TEST_F(Framework, SetToggleIsOnLeavesOnlyTheChosenToggleOn) {
  std::vector<plat::Toggle*> tabs;
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    tabs.push_back(build.MakeToggle(&panel->gameObject(), "Tab", "Tab", {0, 200.0 * i}));
    tabs.back()->AddListener([&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  // Two toggles are put on together, so the helper has more than one to switch off.
  tabs[0]->SetIsOn(true);
  tabs[2]->SetIsOn(true);
  seen.clear();
  UITools::SetToggleIsOn(tabs[1], tabs);
  // The others go off in list order before the chosen one goes on: with 0 and 2 on and 1 chosen,
  // listeners hear 0-, 2-, 1+. A listener for the chosen tab therefore runs last, even though it
  // is in the middle of the list.
  EXPECT_EQ(seen, (std::vector<std::string>{"0-", "2-", "1+"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs[i]->isOn(), i == 1);
    EXPECT_TRUE(tabs[i]->gameObject().activeSelf());
  }
}
