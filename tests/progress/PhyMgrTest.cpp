/*
 * Tests the timed refill of Phy: a check compares the given time with LastReplyPhyTime in the
 * profile, grants one point per full 300 seconds up to 20, and moves LastReplyPhyTime to the time
 * of the check. The first tests pass chosen times straight to PhyMgr::Check; the last two reach it
 * through Tick, with a fake clock supplying the time. The profile they read and change is the
 * static one in UserDataMgr, so a test sets Phy and LastReplyPhyTime before it checks.
 */
#include "progress/PhyMgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/Tools.h"
#include "platform/core/Engine.h"
#include "platform/store/FakeClock.h"
#include "ProgressFixture.h"

namespace {

const plat::DateTime kStart = *plat::DateTime::FromParts(2025, 6, 1, 12, 0, 0);

class PhyMgrTest : public ProgressTest {};

TEST_F(PhyMgrTest, RegenerationCases) {
  struct Case {
    const char* name;
    int32_t phy;
    double elapsed;  // seconds from the last restart to the check; negative: clock set back
    int32_t phyAfter;
    bool restarted;
  };
  // Points are the elapsed seconds, sign dropped, divided by 300 and rounded down, then cut at 20.
  // So 10 after -1200 s gains four and ends at 14, and 18 would reach 22 but stops at 20. The cap
  // takes nothing away: 23 stays 23.
  const Case cases[] = {
      {"one second short", 17, 299, 17, false},
      {"one period", 17, 300, 18, true},
      {"game closed 1000 s: 3 points, the rest lost", 17, 1000, 20, true},
      {"ten hours from 5", 5, 36000, 20, true},
      {"above the cap after a reward", 23, 900, 23, true},
      {"full", 20, 300, 20, true},
      {"clock set back 20 minutes", 10, -1200, 14, true},
      {"clock set back, capped", 18, -1200, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().Phy = c.phy;
    UserDataMgr::UserData().LastReplyPhyTime = kStart;
    plat::DateTime now = kStart.AddSeconds(c.elapsed);
    EventRecorder events({GameEvent::UO_AddPhy});
    int32_t granted = PhyMgr::Check(now);
    EXPECT_EQ(granted, c.phyAfter - c.phy);
    EXPECT_EQ(UserDataMgr::UserData().Phy, c.phyAfter);
    // The timer restarts at the check itself, not at a whole number of periods.
    EXPECT_EQ(UserDataMgr::UserData().LastReplyPhyTime, c.restarted ? now : kStart);
    // A restart without a grant, as at 20 or above, saves the new time but raises no event.
    EXPECT_EQ(events.Count(GameEvent::UO_AddPhy), granted > 0 ? 1u : 0u);
    if (granted > 0) {
      EXPECT_EQ(events.Last<int32_t>(GameEvent::UO_AddPhy), granted);
    }
    auto stored = Tools::ToObject<UserData>(Store().GetString(UserDataMgr::Key()), true);
    if (c.restarted) {
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->Phy, c.phyAfter);
      EXPECT_EQ(stored->LastReplyPhyTime, now);
    }
  }
}

TEST_F(PhyMgrTest, NewProfileRestartsTheTimerAndGrantsNothingWhileFull) {
  UserDataMgr::UserData() = UserDataMgr::NewProfile();
  ASSERT_EQ(UserDataMgr::UserData().LastReplyPhyTime, plat::DateTime::MinValue());
  EXPECT_EQ(PhyMgr::Check(kStart), 0);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 20);
  EXPECT_EQ(UserDataMgr::UserData().LastReplyPhyTime, kStart);
}

TEST_F(PhyMgrTest, DroppedRemainderDelaysTheNextPoint) {
  UserDataMgr::UserData().Phy = 10;
  UserDataMgr::UserData().LastReplyPhyTime = kStart;
  // 450 s hold one whole period and 150 s over; the timer restarts at 450.
  EXPECT_EQ(PhyMgr::Check(kStart.AddSeconds(450)), 1);
  // 150 s of the first period were dropped: 300 s after the restart, not 150, is the next.
  EXPECT_EQ(PhyMgr::Check(kStart.AddSeconds(450 + 299)), 0);
  EXPECT_EQ(PhyMgr::Check(kStart.AddSeconds(450 + 300)), 1);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 12);
}

TEST_F(PhyMgrTest, ChecksRunOnTheFirstFrameThenOncePerInterval) {
  plat::FakeClock clock(kStart);
  UserDataMgr::UserData().Phy = 0;
  // One period is already due, so the first frame has a point to grant.
  UserDataMgr::UserData().LastReplyPhyTime = kStart.AddSeconds(-300);
  auto mgr = std::make_shared<PhyMgr>();
  mgr->Awake();
  mgr->Tick(0.016);  // first frame
  EXPECT_EQ(UserDataMgr::UserData().Phy, 1);
  // The next check is a whole interval later, however much game time has passed.
  clock.Advance(300);
  // Half a second does not complete the interval, so the point that is due waits. The second half
  // completes it, and timeCount starts again from 0.
  mgr->Tick(0.5);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 1);
  mgr->Tick(0.5);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 2);
  EXPECT_EQ(mgr->timeCount, 0);
}

}  // namespace

namespace {

TEST_F(PhyMgrTest, InstanceRunsItsFirstCheckOnTheFirstFrame) {
  plat::FakeClock clock(kStart);
  UserDataMgr::UserData().Phy = 3;
  UserDataMgr::UserData().LastReplyPhyTime = kStart.AddSeconds(-600);
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  plat::GameObject* mgrs = scene->CreateObject("Mgrs");
  auto* mgr = scene->CreateObject("PhyMgr", mgrs)->AddComponent<PhyMgr>();
  EXPECT_EQ(PhyMgr::Instance(), mgr);
  // 600 s are two periods: 3 becomes 5 in a single check.
  engine.Tick(1.0 / 60);
  EXPECT_EQ(UserDataMgr::UserData().Phy, 5);
  engine.UnloadScene(scene);
  EXPECT_EQ(PhyMgr::Instance(), nullptr);
}

}  // namespace
