// The ring-rewards window: its rewards, its animation (buttons dead meanwhile) and Play.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AreaInfoAnimation.h"
#include "screens/AreaInfoWindow.h"
#include "screens/GP_ScoreGuideFrame.h"
#include "screens/GamePanel.h"

namespace {

// Puts level 12 on the table and locks the window and its animation once, so that the tests can
// look at both before, during and after a run.
struct AreaInfo : PlayScreenFixture {
  std::shared_ptr<AreaInfoWindow> window;
  std::shared_ptr<AreaInfoAnimation> anim;
  AreaInfo() {
    // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor does
    // not allow.
    EXPECT_TRUE(Enter(12));
    window = screens().areaInfoWindow.lock();
    anim = window->areaInfoAnimation.lock();
  }
  bool Open() const { return window->gameObject().activeSelf(); }
  bool Shown(const std::weak_ptr<plat::GameObject>& o) const { return o.lock()->activeSelf(); }
  std::string Reward(int ring) const {
    // Goes by the level now loaded and the game's own number format, so the expected text follows
    // the level data.
    return Tools::Convert_Gold(LocalDataMgr::GetAreaBaseReward(GameMgr::Checkpoint().ID, ring));
  }
  /// A tap on the Play button where the screen shows it.
  void TapPlay() {
    // Aims at the middle of the rectangle: x 100 with width 40 gives 120. Calling the button's
    // handler directly would bypass the block on input that the tests are about.
    plat::Rect r = window->btn_play.lock()->gameObject().GetComponent<plat::RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  plat::Vec2 BallAt(int ring) const {
    return anim->ballGoList[ring].lock()->GetComponent<plat::RectTransform>()->anchoredPosition;
  }
};

}  // namespace

TEST_F(AreaInfo, ShowsTheLevelsRingRewardsAndRollsTheBallsInFromTheOuterRing) {
  window->Show(true, UIMgr::WindowFadeTime, {});
  Tick(2);
  const std::weak_ptr<plat::Text> texts[] = {window->text_areaReward_0, window->text_areaReward_1,
                                             window->text_areaReward_2};
  for (int ring = 0; ring < 3; ++ring) EXPECT_EQ(texts[ring].lock()->text, Reward(ring)) << ring;
  ASSERT_TRUE(anim->Running());
  // Ring 2 is out first; the other balls wait.
  Tick(3);
  EXPECT_TRUE(Shown(anim->ballGoList[2]));
  EXPECT_FALSE(Shown(anim->ballGoList[1]));
  EXPECT_FALSE(Shown(anim->ballGoList[0]));
  // Ball 1 starts where ball 2 rests and rolls to its own place; its line shows on arrival.
  Tick(6);
  ASSERT_TRUE(Shown(anim->ballGoList[1]));
  // The balls roll towards larger x, so a smaller x than the resting place means ball 1 is still
  // on its way.
  EXPECT_LT(BallAt(1).x, anim->oldBallPos[1].x);
  EXPECT_FALSE(Shown(anim->lineGoList[1]));
  TickUntil([&] { return !anim->Running(); }, 5 * 60);
  Tick(70);  // the last count-up takes a second after its ball arrives
  for (int ring = 0; ring < 3; ++ring) {
    SCOPED_TRACE(ring);
    EXPECT_TRUE(Shown(anim->ballGoList[ring]));
    EXPECT_TRUE(Shown(anim->lineGoList[ring]));
    // Compared exactly: the animation has to end on the stored position itself, not merely close
    // to it.
    EXPECT_EQ(BallAt(ring).x, anim->oldBallPos[ring].x);
    EXPECT_EQ(anim->numberTextList[ring].lock()->text, Reward(ring));
  }
}

TEST_F(AreaInfo, PlayAnswersOnlyOnceTheAnimationHasEndedThenTheWindowCloses) {
  window->Show(true, UIMgr::WindowFadeTime, {});
  Tick(20);
  // Makes sure the next tap falls within the animation; otherwise the window staying open would
  // prove nothing.
  ASSERT_TRUE(anim->Running());
  TapPlay();
  EXPECT_TRUE(Open());
  TickUntil([&] { return !anim->Running(); }, 5 * 60);
  // Forgets earlier sounds, so the count of one belongs to the second tap alone.
  played.clear();
  TapPlay();
  EXPECT_EQ(PlayedCount("Audio/SE/click_button"), 1);
  ASSERT_TRUE(TickUntil([&] { return !Open(); }, 90));
  // Closed, it is whole again for the next time.
  auto frame = window->frame.lock();
  // The window object is used again, so scale, alpha and position must be back at their resting
  // values once it is closed, or the next opening would start from the end of the fade.
  EXPECT_EQ(frame->transform().localScale().x, 1);
  EXPECT_EQ(frame->GetComponent<plat::CanvasGroup>()->alpha, 1);
  EXPECT_EQ(frame->GetComponent<plat::RectTransform>()->anchoredPosition.x, 0);
  EXPECT_EQ(frame->GetComponent<plat::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(window->bg.lock()->color.a, 0.7f);
  EXPECT_EQ(screens().GetTopWindow(), nullptr);
}

TEST_F(AreaInfo, ClosedMidwayItStartsOverAndTheOldEndingNeverFires) {
  window->Show(true, UIMgr::WindowFadeTime, {});
  Tick(40);
  ASSERT_TRUE(Shown(anim->ballGoList[1]));
  // A duration of 0 without a fade closes it within the call, so the balls and lines must be
  // hidden before another tick runs.
  window->Hide(false, 0, {});
  for (int ring = 0; ring < 3; ++ring) {
    EXPECT_FALSE(Shown(anim->ballGoList[ring])) << ring;
    EXPECT_FALSE(Shown(anim->lineGoList[ring])) << ring;
  }
  window->Show(false, 0, {});
  Tick(2);
  ASSERT_TRUE(anim->Running());
  EXPECT_FALSE(Shown(anim->ballGoList[0]));
  EXPECT_FALSE(window->frame.lock()->GetComponent<plat::CanvasGroup>()->interactable);
  // The first run would have ended by now; the buttons wait for the second.
  Tick(60);
  // The first run began 102 ticks ago (40, 2 and 60), the second only 62. An ending left over from
  // the first would have turned the buttons on too early.
  EXPECT_FALSE(window->frame.lock()->GetComponent<plat::CanvasGroup>()->interactable);
  TickUntil([&] { return !anim->Running(); }, 5 * 60);
  EXPECT_TRUE(window->frame.lock()->GetComponent<plat::CanvasGroup>()->interactable);
}

TEST_F(AreaInfo, OpensAtTheStartOfTheFirstLevelThatShowsTheRings) {
  for (int id : {LocalDataMgr::HideAreaCheckpoint, LocalDataMgr::HideAreaCheckpoint + 1,
                 LocalDataMgr::HideAreaCheckpoint + 2}) {
    SCOPED_TRACE(id);
    // The level entered before may have left the window open, which would spoil the check for this
    // one.
    window->Hide(false, 0, {});
    ASSERT_TRUE(Enter(id));
    Tick(2);
    const bool rings = screens().gamePanel.lock()->scoreGuideFrame.lock()->gameObject().activeSelf();
    // Showing the rings is not enough: the level after the first one with rings must stay without
    // the window.
    EXPECT_EQ(Open(), rings && id == LocalDataMgr::HideAreaCheckpoint + 1);
  }
}
