// The longer-aim-line window: it grows in, and the aid is spent only when closing it acts.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "platform/ui/Toggle.h"
#include "screens/GamePanel.h"
#include "screens/UseLengtheningLineWindow.h"

namespace {

// Every test starts on level 1 after 30 ticks. The locked pointers keep panel, window and toggle
// alive until the test ends.
struct LongerLine : PlayScreenFixture {
  std::shared_ptr<GamePanel> panel;
  std::shared_ptr<UseLengtheningLineWindow> window;
  std::shared_ptr<plat::Toggle> toggle;
  LongerLine() {
    EXPECT_TRUE(Enter(1));
    Tick(30);
    panel = screens().gamePanel.lock();
    window = screens().useLengtheningLineWindow.lock();
    toggle = panel->toggle_LengtheningLine.lock();
  }
  bool Open() const { return window->gameObject().activeSelf(); }
  // Reads the x scale alone as the measure of growth: 0 is nothing yet, 1 is the whole frame.
  double FrameScale() const { return window->frame.lock()->transform().localScale().x; }
};

}  // namespace

TEST_F(LongerLine, TheAidIsDecidedWhenTheWindowClosesAndSpentOnlyWhenItActs) {
  struct Case {
    const char* name;
    std::function<void()> close;  ///< how the open window goes away
    int spent;
    bool lineOn;
  };
  const Case cases[] = {
      {"closed by its button", [&] { window->OnBtn_Close(); }, 1, true},
      {"the level cleared", [] { EventMgr::Tigger(GameEvent::ClearCheckpoint); }, 0, false},
      {"the level left for another", [&] { game().LoadCheckpoint(2, true, CheckpointType::Normal, false); }, 0, false},
  };
  auto& stock = UserDataMgr::UserData().LengtheningLine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row leaves the toggle on and locked, so each row enters the level anew before
    // switching it on.
    ASSERT_TRUE(Enter(1));
    Tick(30);
    // Set after entering, so the sums below start from a known count: 3 - 1 = 2 for the button, 3
    // for the two other ways out.
    stock = 3;
    toggle->SetIsOn(true);
    ASSERT_TRUE(Open());
    // Nothing is spent while the window asks; the toggle waits switched on.
    EXPECT_EQ(stock, 3);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(toggle->interactable());
    c.close();
    // The window may take some ticks to go, so the results are read only once its object is
    // inactive.
    ASSERT_TRUE(TickUntil([&] { return !Open(); }, 60));
    EXPECT_EQ(stock, 3 - c.spent);
    EXPECT_EQ(game().LengtheningLine, c.lineOn);
    EXPECT_EQ(toggle->isOn(), c.lineOn);
    EXPECT_EQ(toggle->interactable(), !c.lineOn);
  }
}

TEST_F(LongerLine, WhileTheBallsRollTheWindowDoesNotOpenAndNothingIsSpent) {
  UserDataMgr::UserData().LengtheningLine = 3;
  clubs().SetPowDire({0, 0, 1}, false);
  clubs().Pow(0.3);
  Tick(2);
  toggle->SetIsOn(true);
  EXPECT_FALSE(Open());
  // The refused toggle drops back to off, unlike the one that waits switched on while the window
  // asks.
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(UserDataMgr::UserData().LengtheningLine, 3);
}

TEST_F(LongerLine, ContentGrowsInWithABounceAndIsWholeWhenClosedEarly) {
  UserDataMgr::UserData().LengtheningLine = 3;
  toggle->SetIsOn(true);
  // Read before any tick, so the frame must already be at zero when the window appears.
  EXPECT_EQ(FrameScale(), 0);
  Tick(12);
  EXPECT_GT(FrameScale(), 0);
  EXPECT_LT(FrameScale(), 1);
  // Closed in mid-growth: the scale must still end at exactly 1, not at the fraction it had
  // reached.
  window->OnBtn_Close();
  TickUntil([&] { return !Open(); }, 60);
  EXPECT_EQ(FrameScale(), 1);
  // Opened again (next shot) it grows from nothing again.
  window->Show(false, 0, {});
  EXPECT_EQ(FrameScale(), 0);
  // The wait also ends after 60 ticks, so the check that follows tells arrival at 1 from running
  // out of time.
  TickUntil([&] { return FrameScale() == 1; }, 60);
  EXPECT_EQ(FrameScale(), 1);
}
