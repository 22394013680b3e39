// Replays on the real main scene: level 1 is won with two shots, then its stored replay is
// re-shot — the loop, the shot label, jumps, the replay camera and its targets, records that
// cannot be played, and replays stopped or cut off while a shot routine waits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PlayScreenFixture.h"
#include "aiming/APW_AimingPointCtl.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "replays/VideoPlayMgr.h"
#include "scoring/RoundMgr.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "support/LogCapture.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallDropParameter.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/PowParameter.h"

namespace {

struct VideoPlayMgrTest : PlayScreenFixture {
  VideoPlayMgrTest() {
    EventMgr::Add(GameEvent::Pow, this, [this](const EventPayload& p) {
      if (auto* shot = std::any_cast<std::shared_ptr<PowParameter>>(&p)) pows.push_back(**shot);
    });
    EventMgr::Add(GameEvent::TargetBallDrop, this, [this](const EventPayload& p) {
      auto* drop = std::any_cast<std::shared_ptr<BallDropParameter>>(&p);
      auto ball = drop && *drop ? (*drop)->BallCtlBase.lock() : nullptr;
      if (ball) dropped.push_back(ball->Ball.ID);
    });
  }
  VideoPlayMgr& player() const { return *VideoPlayMgr::Instance(); }
  std::shared_ptr<plat::CameraRig> rig() const { return player().videoCamera.lock(); }
  std::string Label() const {
    auto t = player().text_page.lock();
    return t ? t->text : "?";
  }
  /// Level 1 won by two recorded shots; the replay the result window stored.
  std::shared_ptr<VideoData> WinLevelOne() {
    EXPECT_TRUE(Enter(1));
    EXPECT_TRUE(Shoot({-1, 0, 0}, 0.17));
    EXPECT_TRUE(Shoot({0.65764200445978038, 0, -0.75333060071267666}, 0.28));
    VideoDataMgr::EnsureLoaded();
    // The result window stores the replay when it opens.
    EXPECT_TRUE(TickUntil([] { return !VideoDataMgr::VideoDataList().empty(); }, 600));
    EXPECT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
    if (VideoDataMgr::VideoDataList().empty()) return nullptr;
    auto video = VideoDataMgr::VideoDataList().front();
    EXPECT_EQ(video->RoundList.size(), 2u);
    EXPECT_EQ(video->PhysicsSubSteps.subSteps, PoolPhysics::kSubSteps)
        << "a new replay carries the count the game played it with";
    return video;
  }
  /// Level 1's first shot played as the game played before the physics mark existed (its table
  /// stepped at 8 sub-steps), stored as that game stored it: without a mark. The table's
  /// world is back at the game's own count afterwards.
  std::shared_ptr<VideoData> OldReplay() {
    EXPECT_TRUE(Enter(1));
    game().SetPhysicsSubSteps(PhysicsMark::kUnmarked);
    EXPECT_TRUE(Shoot({-1, 0, 0}, 0.17));
    game().SetPhysicsSubSteps(PoolPhysics::kSubSteps);
    auto made = VideoDataMgr::NewVideo(1, CheckpointType::Normal, RoundMgr::Instance(),
                                       PhysicsMark::kUnmarked);
    vc_json::Json stored = *made;
    stored.erase("PhysicsSubSteps");
    auto old = std::make_shared<VideoData>(stored.get<VideoData>());
    EXPECT_EQ(old->RoundList.size(), 1u);
    return old;
  }
  /// Plays `video` until its first shot has been judged.
  bool PlayFirstShot(const std::shared_ptr<VideoData>& video) {
    if (!PlayUntilShot(video, 1)) return false;
    size_t judged = Count(GameEvent::AreaPlayEnd);
    return TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > judged; });
  }
  /// Plays `video` from its start and waits until its `n`-th shot (from 1) has been fired.
  bool PlayUntilShot(const std::shared_ptr<VideoData>& video, size_t n) {
    pows.clear();
    if (!player().PlayVideo(video)) return false;
    return TickUntil([&] { return pows.size() >= n; }, 60 * 30);
  }
  /// Every ball on the table sits exactly where `balls` has it (ids and bits of x and z).
  ::testing::AssertionResult TableIs(const std::vector<Ball>& balls) const {
    auto table = game().GetAllBallCtlList();
    if (table.size() != balls.size())
      return ::testing::AssertionFailure() << table.size() << " balls, record " << balls.size();
    for (size_t i = 0; i < balls.size(); ++i) {
      plat::Vec3 p = table[i]->transform().position();
      if (table[i]->Ball.ID != balls[i].ID || std::memcmp(&p.x, &balls[i].X, sizeof p.x) != 0 ||
          std::memcmp(&p.z, &balls[i].Z, sizeof p.z) != 0)
        return ::testing::AssertionFailure()
               << "ball " << table[i]->Ball.ID << " at " << p.x << "," << p.z << ", record ball "
               << balls[i].ID << " at " << balls[i].X << "," << balls[i].Z;
    }
    return ::testing::AssertionSuccess();
  }
  void EnterLevelTwo() { EXPECT_TRUE(Enter(2)); }
  void QuitWithTheControls() { screens().videoOperatePanel.lock()->OnBtn_Quit(); }
  void ClearTheLevel() { EventMgr::Tigger<GameEvent::ClearCheckpoint>(); }
  std::vector<PowParameter> pows;
  std::vector<int32_t> dropped;
};

}  // namespace

TEST_F(VideoPlayMgrTest, TheReplayReShootsEachShotAsRecordedAndLoops) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  const int livesBefore = game().Life;
  ASSERT_TRUE(PlayUntilShot(video, 1));
  EXPECT_TRUE(game().isPlayVideo);
  EXPECT_EQ(Label(), "1/2");
  for (size_t shot = 0; shot < 2; ++shot) {
    const Round& record = video->RoundList[shot];
    EXPECT_EQ(pows.back().PowValue, record.PowValue) << shot;
    EXPECT_EQ(pows.back().PowDire.x, record.PowDire_X) << shot;
    size_t judged = Count(GameEvent::AreaPlayEnd);
    dropped.clear();
    ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > judged; })) << shot;
    // Judged: the same balls pocketed and every ball resting where the record has it.
    ASSERT_EQ(dropped.size(), record.TargetBallDropList.size()) << shot;
    for (size_t i = 0; i < dropped.size(); ++i)
      EXPECT_EQ(dropped[i], record.TargetBallDropList[i].ID) << shot;
    EXPECT_TRUE(TableIs(record.BallList)) << shot;
    if (shot == 0) {
      ASSERT_TRUE(TickUntil([&] { return pows.size() >= 2; }));
      EXPECT_EQ(Label(), "2/2");
    }
  }
  // After the last shot the replay starts over from the level's table, and never ends.
  ASSERT_TRUE(TickUntil([&] { return pows.size() >= 3; }, 60 * 30));
  EXPECT_EQ(Label(), "1/2");
  EXPECT_EQ(pows.back().PowValue, video->RoundList[0].PowValue);
  EXPECT_EQ(game().Life, livesBefore) << "a replay takes no lives";
  EXPECT_TRUE(game().isPlayVideo);
}

TEST_F(VideoPlayMgrTest, ReplaysThatCannotBePlayedAreRefusedAndChangeNothing) {
  auto won = WinLevelOne();
  ASSERT_TRUE(won);
  auto noShots = std::make_shared<VideoData>(*won);
  noShots->RoundList.clear();
  auto levelGone = std::make_shared<VideoData>(*won);
  levelGone->CheckpointID = 999;  // no such level file
  struct Case {
    const char* what;
    std::shared_ptr<VideoData> video;
  };
  auto marked = [&](int32_t subSteps) {
    auto v = std::make_shared<VideoData>(*won);
    v->PhysicsSubSteps.subSteps = subSteps;
    return v;
  };
  const Case cases[] = {{"no replay", nullptr},
                        {"a replay without shots", noShots},
                        {"a replay whose level was removed", levelGone},
                        {"a physics mark of 0 (unreadable)", marked(0)},
                        {"a negative physics mark", marked(-8)},
                        {"a physics mark beyond any count", marked(PhysicsMark::kMax + 1)}};
  for (const Case& c : cases) {
    // From a level being played by hand.
    ASSERT_TRUE(Enter(2)) << c.what;
    Tick(30);
    testing_support::LogCapture log;
    EXPECT_FALSE(player().PlayVideo(c.video)) << c.what;
    Tick(200);
    EXPECT_TRUE(log.Has({"VideoPlayMgr.PlayVideo"})) << c.what;
    if (c.video && !VideoPlayMgr::Playable(*c.video)) {
      EXPECT_TRUE(log.Has({"physics mark", "not played"})) << c.what;
    }
    EXPECT_EQ(game().PhysicsSubSteps(), PoolPhysics::kSubSteps) << c.what;
    EXPECT_FALSE(player().IsPlayVideo) << c.what;
    EXPECT_FALSE(game().isPlayVideo) << c.what;
    EXPECT_TRUE(game().HasCheckpoint()) << c.what;
    EXPECT_EQ(GameMgr::Checkpoint().ID, 2) << c.what;
    EXPECT_FALSE(rig()->isActiveAndEnabled()) << c.what;
    EXPECT_FALSE(Active(screens().videoOperatePanel.lock().get())) << c.what;
    EXPECT_FALSE(player().ShotRunning()) << c.what;
  }
}

TEST_F(VideoPlayMgrTest, AShotThatCannotBeFiredIsSkippedAndTheReplayGoesOn) {
  auto won = WinLevelOne();
  ASSERT_TRUE(won);
  auto broken = std::make_shared<VideoData>(*won);
  broken->RoundList[0].PowValue = 7;  // edited by hand: beyond full power
  testing_support::LogCapture log;
  ASSERT_TRUE(PlayUntilShot(broken, 1));
  EXPECT_TRUE(log.Has({"shot 1 of the replay cannot be fired; skipped"}));
  // The first shot fired is the second one, from the table the first shot's record left.
  EXPECT_EQ(pows.front().PowValue, won->RoundList[1].PowValue);
  EXPECT_EQ(Label(), "2/2");
}

TEST_F(VideoPlayMgrTest, RecordedShotsArePlayableOnlyWithinTheControlsLimits) {
  struct Case {
    const char* what;
    double dirX, dirZ, power, spinX, spinY;
    bool playable;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"a plain shot", 0.6, -0.8, 0.28, 0, 0, true},
      {"full power and the spin at its limit", 1, 0, 1, 0.4, 0, true},
      {"no power", 1, 0, 0, 0, 0, true},
      {"power beyond full", 1, 0, 1.01, 0, 0, false},
      {"negative power", 1, 0, -0.1, 0, 0, false},
      {"no direction", 0, 0, 0.5, 0, 0, false},
      {"a direction that is not a number", nan, 1, 0.5, 0, 0, false},
      {"power that is not a number", 1, 0, nan, 0, 0, false},
      {"spin beyond the picker's limit", 1, 0, 0.5, 0.3, 0.3, false},
      {"infinite spin", 1, 0, 0.5, INFINITY, 0, false},
  };
  for (const Case& c : cases) {
    Round r;
    r.PowDire_X = c.dirX;
    r.PowDire_Z = c.dirZ;
    r.PowValue = c.power;
    r.AimingPoint_X = c.spinX;
    r.AimingPoint_Y = c.spinY;
    EXPECT_EQ(VideoPlayMgr::Playable(r), c.playable) << c.what;
  }
}

TEST_F(VideoPlayMgrTest, TheRecordedSpinPointIsFiredExactly) {
  auto won = WinLevelOne();
  ASSERT_TRUE(won);
  auto spun = std::make_shared<VideoData>(*won);
  spun->RoundList[0].AimingPoint_X = 0.3;
  spun->RoundList[0].AimingPoint_Y = -0.1;
  ASSERT_TRUE(PlayUntilShot(spun, 1));
  EXPECT_EQ(pows.front().AimingPoint.x, 0.3);
  EXPECT_EQ(pows.front().AimingPoint.y, -0.1);
  // The screens show the replay: its controls, and the recorded point on the spin picker.
  EXPECT_TRUE(Active(screens().videoOperatePanel.lock().get()));
  auto* picker = scene->Find("Canvas")->GetComponentInChildren<APW_AimingPointCtl>(true);
  ASSERT_TRUE(picker);
  EXPECT_NEAR(picker->aimingPoint.x, 0.3, 1e-9);
  EXPECT_NEAR(picker->aimingPoint.y, -0.1, 1e-9);
}

TEST_F(VideoPlayMgrTest, NextWhileAShotRollsRebuildsTheTableFromThatShotsRecord) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  ASSERT_TRUE(PlayUntilShot(video, 1));
  Tick(10);  // the balls of shot 1 are rolling
  player().Previous();  // on the first shot: nothing
  EXPECT_EQ(player().videoIndex, 0);
  EXPECT_EQ(Label(), "1/2");
  player().Next();
  EXPECT_EQ(Label(), "2/2");
  EXPECT_EQ(game().GameState, GameState::Operate) << "the cut-off shot no longer runs";
  Tick(8);  // 0.1 s and a frame: the table as shot 1's record left it
  EXPECT_TRUE(TableIs(video->RoundList[0].BallList));
  Tick(92);  // 1.5 s later shot 2 is fired
  ASSERT_EQ(pows.size(), 2u);
  EXPECT_EQ(pows.back().PowValue, video->RoundList[1].PowValue);
  // Next on the last shot starts the replay over; Previous goes back one shot.
  player().Previous();
  EXPECT_EQ(Label(), "1/2");
  player().Next();
  player().Next();
  EXPECT_EQ(player().videoIndex, 2);
  ASSERT_TRUE(TickUntil([&] { return pows.size() >= 3; }, 60 * 5));
  EXPECT_EQ(Label(), "1/2");
  EXPECT_EQ(pows.back().PowValue, video->RoundList[0].PowValue);
}

TEST_F(VideoPlayMgrTest, TheCameraSwitchesBeforeEveryShotAndFramesItsBalls) {
  auto won = WinLevelOne();
  ASSERT_TRUE(won);
  // Shot 2's record pocketed nothing: the camera keeps shot 1's focus ball.
  auto video = std::make_shared<VideoData>(*won);
  video->RoundList[1].TargetBallDropList.clear();
  const plat::Camera main = MainCamera::Instance()->camera;
  ASSERT_TRUE(PlayUntilShot(video, 1));
  auto camera = rig();
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->isActiveAndEnabled());
  EXPECT_EQ(player().cameraIndex, 1);
  EXPECT_EQ(camera->Live(), 1);
  const int32_t focus = won->RoundList[0].TargetBallDropList.at(0).ID;
  EXPECT_EQ(player().FocusBallId(), focus);
  ASSERT_TRUE(camera->Target(1));
  EXPECT_EQ(camera->Target(1).get(), &game().GetMainBallCtl()->gameObject());
  // The table is seen from closer than in play.
  Tick(60);
  plat::Camera drawn = VideoPlayMgr::DrawnCamera(main);
  EXPECT_LT(drawn.orthographicHalfHeight, main.orthographicHalfHeight);
  ASSERT_TRUE(TickUntil([&] { return pows.size() >= 2; }));
  EXPECT_EQ(player().cameraIndex, 2);
  EXPECT_EQ(camera->Live(), 2);
  EXPECT_EQ(player().FocusBallId(), focus);
  // The player's camera button cycles the set-ups, wrapping after the last.
  player().NextCamera();
  EXPECT_EQ(player().cameraIndex, 0);
  EXPECT_EQ(camera->Live(), 0);
}

TEST_F(VideoPlayMgrTest, QuittingAPausedReplayMidShotStopsItAndTheNextStartsAfresh) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  ASSERT_TRUE(PlayUntilShot(video, 1));
  Tick(10);
  auto controls = screens().videoOperatePanel.lock();
  ASSERT_TRUE(controls);
  controls->OnBtn_Play();
  EXPECT_EQ(plat::Time::timeScale(), 0);
  Tick(30);
  controls->OnBtn_Quit();
  EXPECT_EQ(plat::Time::timeScale(), 1) << "leaving does not leave the game frozen";
  Tick(60);
  EXPECT_FALSE(player().IsPlayVideo);
  EXPECT_FALSE(game().isPlayVideo) << "the table is out of replay mode once the replay is left";
  EXPECT_FALSE(player().ShotRunning());
  EXPECT_FALSE(rig()->isActiveAndEnabled());
  EXPECT_EQ(player().cameraIndex, 0);
  EXPECT_EQ(game().GameState, GameState::Title);
  EXPECT_TRUE(Active(screens().videoPanel.lock().get()));
  EXPECT_EQ(VideoPlayMgr::DrawnCamera(MainCamera::Instance()->camera).orthographicHalfHeight,
            MainCamera::Instance()->camera.orthographicHalfHeight);
  // Nothing of the stopped replay fires later.
  size_t shots = pows.size();
  Tick(60 * 5);
  EXPECT_EQ(pows.size(), shots);
  // The next replay plays from the start, its first shot from the second set-up.
  ASSERT_TRUE(PlayUntilShot(video, 1));
  EXPECT_TRUE(controls->isPlaying);
  EXPECT_EQ(player().cameraIndex, 1);
  EXPECT_EQ(Label(), "1/2");
}

TEST_F(VideoPlayMgrTest, TheControlsAnswerTapsWhileAReplayedShotRuns) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  ASSERT_TRUE(PlayUntilShot(video, 1));
  Tick(5);  // the shot runs: the input lock is over the screens
  auto button = [&](const char* name) {
    plat::GameObject* o = scene->Find(std::string("Canvas/VideoOperatePanel/") + name);
    EXPECT_TRUE(o) << name;
    plat::Rect r = o ? o->GetComponent<plat::RectTransform>()->ScreenRect() : plat::Rect{};
    return plat::Vec2{r.x + r.width / 2, r.y + r.height / 2};
  };
  Tap(button("Btn_Play"));
  EXPECT_EQ(plat::Time::timeScale(), 0) << "paused";
  Tap(button("Btn_Play"));
  EXPECT_EQ(plat::Time::timeScale(), 1) << "playing again";
  Tap(button("Btn_Next"));
  EXPECT_EQ(Label(), "2/2");
}

TEST_F(VideoPlayMgrTest, ALevelLoadedWhileTheShotRoutineWaitsEndsTheReplay) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  pows.clear();
  ASSERT_TRUE(player().PlayVideo(video));
  Tick(60 + 40);  // inside the 1.5 s wait before the first shot
  ASSERT_TRUE(player().ShotRunning());
  ASSERT_TRUE(Enter(2));
  EXPECT_FALSE(player().IsPlayVideo);
  EXPECT_FALSE(player().ShotRunning());
  Tick(60 * 4);
  EXPECT_TRUE(pows.empty()) << "no replay shot is fired on the new level";
  EXPECT_EQ(GameMgr::Checkpoint().ID, 2);
  EXPECT_EQ(game().GameState, GameState::Operate);
}

TEST_F(VideoPlayMgrTest, TheSceneEndingWhileTheShotRoutineWaitsLeavesNothingRunning) {
  auto video = WinLevelOne();
  ASSERT_TRUE(video);
  pows.clear();
  ASSERT_TRUE(player().PlayVideo(video));
  Tick(60 + 40);
  ASSERT_TRUE(player().ShotRunning());
  // The main scene is loaded anew: the old one, its player and its routine go.
  EventMgr::Clear();
  scene = engine->LoadScene(MainScene::kName);
  ASSERT_TRUE(scene);
  Tick(60 * 4);
  ASSERT_TRUE(VideoPlayMgr::Instance());
  EXPECT_FALSE(player().IsPlayVideo);
  EXPECT_FALSE(player().ShotRunning());
  EXPECT_FALSE(game().HasCheckpoint());
}

// A replay stored before the physics mark existed was recorded at 8 sub-steps: it is shot again
// at 8 and comes out bit for bit as recorded, where the game's own count would not.
TEST_F(VideoPlayMgrTest, AnUnmarkedReplayIsShotAgainAtEightSubStepsExactly) {
  ASSERT_NE(PoolPhysics::kSubSteps, PhysicsMark::kUnmarked);
  auto old = OldReplay();
  ASSERT_TRUE(old);
  ASSERT_EQ(old->PhysicsSubSteps.subSteps, PhysicsMark::kUnmarked);
  ASSERT_TRUE(PlayFirstShot(old));
  EXPECT_EQ(game().PhysicsSubSteps(), PhysicsMark::kUnmarked);
  EXPECT_TRUE(TableIs(old->RoundList[0].BallList));

  auto relabelled = std::make_shared<VideoData>(*old);
  relabelled->PhysicsSubSteps.subSteps = PoolPhysics::kSubSteps;
  ASSERT_TRUE(PlayFirstShot(relabelled));
  EXPECT_EQ(game().PhysicsSubSteps(), PoolPhysics::kSubSteps);
  EXPECT_FALSE(TableIs(old->RoundList[0].BallList)) << "the mark is what makes it exact";
}

// However a replay at its own count ends, the table steps at the game's count again.
TEST_F(VideoPlayMgrTest, TheGamesSubStepCountComesBackWhenAReplayEnds) {
  auto old = OldReplay();
  ASSERT_TRUE(old);
  struct Case {
    const char* what;
    void (VideoPlayMgrTest::*leave)();
  };
  const Case cases[] = {
      {"another level entered", &VideoPlayMgrTest::EnterLevelTwo},
      {"the replay controls' quit", &VideoPlayMgrTest::QuitWithTheControls},
      {"the level cleared", &VideoPlayMgrTest::ClearTheLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PlayUntilShot(old, 1));
    Tick(5);  // the replayed shot rolls
    EXPECT_EQ(game().PhysicsSubSteps(), PhysicsMark::kUnmarked);
    (this->*c.leave)();
    Tick(60);
    EXPECT_FALSE(player().IsPlayVideo);
    EXPECT_EQ(game().PhysicsSubSteps(), PoolPhysics::kSubSteps);
  }
  // A replay refused while another plays changes nothing: the one playing keeps its count.
  ASSERT_TRUE(PlayUntilShot(old, 1));
  auto unknown = std::make_shared<VideoData>(*old);
  unknown->PhysicsSubSteps.subSteps = 0;
  EXPECT_FALSE(player().PlayVideo(unknown));
  EXPECT_TRUE(player().IsPlayVideo);
  EXPECT_EQ(game().PhysicsSubSteps(), PhysicsMark::kUnmarked);
}
