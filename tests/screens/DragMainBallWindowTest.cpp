// Placing the cue ball by hand: it follows the touch, settles on a free spot, and the move aid is
// paid only for a real move.
#include "PlayScreenFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/InputEvent.h"
#include "screens/DragMainBallWindow.h"
#include "tableplay/BallCtl.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"

namespace {

using plat::Vec3;

// Each accessor looks its object up again at the call, so nothing is held over from one level
// entry to the next. window() locks a weak pointer without a check, so the window has to exist
// already.
struct DragFixture : PlayScreenFixture {
  MainBallCtl& cue() const { return *game().GetMainBallCtl(); }
  Vec3 CuePos() const { return cue().rgd->position(); }
  plat::Rect Inner() const { return game().GetTable()->tableInSize; }
  DragMainBallWindow& window() const { return *screens().dragMainBallWindow.lock(); }
};

TEST_F(DragFixture, TheCueBallFollowsTheTouchAndSettlesOnAFreeSpot) {
  struct Case {
    const char* name;
    bool afterAShot;
    Vec3 to;          // where the touch is dragged (world)
    bool moved;
  };
  // The three cases separate clamping at the edge, pushing off an occupied spot, and a touch with
  // no movement at all; the last must cost nothing.
  const Case cases[] = {
      {"far outside the table, before the first shot", false, {40, 0, 60}, true},
      {"onto another ball, after a shot", true, {8, 0, 0}, true},
      {"opened and let go where it lies", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Enter(1));
    Tick(30);
    if (c.afterAShot) {
      ASSERT_TRUE(Shoot({0, 0, -1}, 0.1));
      Tick(10);
    }
    auto& u = UserDataMgr::UserData();
    // A stock of 2 makes both outcomes readable at the end: 1 if the move was paid, 2 if it was
    // not.
    u.MoveMainBall = 2;
    ASSERT_TRUE(game().UseMoveMainBall());
    EXPECT_EQ(u.MoveMainBall, 2) << "granted, not yet paid";
    const Vec3 start = CuePos();
    ui().Dispatch(plat::InputEvent::Down(ScreenOf(start)));
    Tick(2);
    ASSERT_TRUE(window().IsPlacing()) << "a touch on the cue ball opens the window";
    EXPECT_TRUE(game().DragMainBall);
    EXPECT_FALSE(clubs().gameObject().activeSelf()) << "no aiming while placing";
    // An unmoved case still gets a Move event, aimed at the ball's own spot, so a bare Move must
    // not count as a real move.
    const Vec3 to = c.moved ? c.to : start;
    ui().Dispatch(plat::InputEvent::Move(ScreenOf(to)));
    Tick(2);
    const plat::Rect r = Inner();
    if (c.moved && c.to.x > 20) {
      // While held, the ball stops kMargin outside the cloth: x = 40 is cut to the right edge plus
      // kMargin, z = 60 to r.y plus kMargin.
      EXPECT_NEAR(CuePos().x, r.x + r.width + DragMainBallWindow::kMargin, 1e-6);
      EXPECT_NEAR(CuePos().z, r.y + DragMainBallWindow::kMargin, 1e-6);
    }
    ui().Dispatch(plat::InputEvent::Up(ScreenOf(to)));
    Tick(3);
    EXPECT_FALSE(window().IsPlacing());
    EXPECT_FALSE(game().DragMainBall);
    EXPECT_TRUE(clubs().gameObject().activeSelf());
    const Vec3 at = CuePos();
    // r.y is the largest z of the cloth and the rectangle extends towards smaller z, hence r.y -
    // r.height as the lower bound.
    EXPECT_TRUE(at.x >= r.x && at.x <= r.x + r.width && at.z <= r.y && at.z >= r.y - r.height)
        << at.x << ", " << at.z;
    for (auto& b : game().GetBallCtlList())
      EXPECT_GE(Vec3::Distance(b->rgd->position(), at), 1 - GameMgr::kVacancyTolerance - 1e-9);
    EXPECT_EQ(u.MoveMainBall, c.moved ? 1 : 2) << "paid only for a real move";
    // With a shot on record, the latest round's stored cue ball must match the new place exactly.
    if (auto last = RoundMgr::Instance()->GetLatelyRound()) {
      for (const ::Ball& b : last->BallList)
        if (b.Type == BallType::Main) {
          EXPECT_EQ(b.X, at.x);
          EXPECT_EQ(b.Z, at.z);
        }
    }
  }
}

}  // namespace
