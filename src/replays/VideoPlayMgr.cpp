/*
 * Plays a stored replay by simulating its shots again on the real table. PlayVideo checks the
 * record, loads its level, sets the recorded sub-step count and starts ShotRoutine, which rebuilds
 * the table for one shot, sets up the cue and fires. The AreaPlayEnd event then advances
 * videoIndex and starts the routine for the next shot; past the last one the replay begins again.
 * cor_playVideo is non-empty while a shot is being prepared, and end events are ignored during
 * that time. Event_ClearCheckpoint ends the replay and undoes what PlayVideo switched on.
 */
#include "replays/VideoPlayMgr.h"

#include <cmath>
#include <vector>

#include "aiming/ClubsCtl.h"
#include "leveldata/BallType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CameraRig.h"
#include "platform/store/Log.h"
#include "platform/ui/Text.h"
#include "scoring/RoundMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableCtl.h"

using plat::Vec2;
using plat::Vec3;

VideoPlayMgr* VideoPlayMgr::Instance() {
  static plat::SceneCached<VideoPlayMgr> cache(kPath);
  return cache.Get();
}

void VideoPlayMgr::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &VideoPlayMgr::Event_ClearCheckpoint);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &VideoPlayMgr::Event_AreaPlayEnd);
}

// The replay rig takes the main camera as its base each frame, so it follows any change made
// there.
void VideoPlayMgr::Update() {
  auto rig = videoCamera.lock();
  MainCamera* main = MainCamera::Instance();
  if (rig && main) rig->base = main->camera;
}

// Falls back to the main camera when there is no player or no rig, so callers can use the result
// without checking.
plat::Camera VideoPlayMgr::DrawnCamera(const plat::Camera& mainCamera) {
  VideoPlayMgr* player = Instance();
  auto rig = player ? player->videoCamera.lock() : nullptr;
  return rig ? rig->View(mainCamera) : mainCamera;
}

// The physics world may outlive this object, so a replay cut off here must not leave its sub-step
// count behind. The handlers are registered with this pointer and have to go with it.
void VideoPlayMgr::OnDestroy() {
  if (IsPlayVideo) RestorePhysics();
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &VideoPlayMgr::Event_ClearCheckpoint);
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &VideoPlayMgr::Event_AreaPlayEnd);
}

bool VideoPlayMgr::PlayVideo(std::shared_ptr<VideoData> videoData) {
  GameMgr* game = GameMgr::Instance();
  if (!videoData || videoData->RoundList.empty() || !game) {
    plat::Log::Warning("VideoPlayMgr.PlayVideo: no replay with shots to play");
    return false;
  }
  if (!Playable(*videoData)) {
    plat::Log::Warning("VideoPlayMgr.PlayVideo: the replay of level " +
                       std::to_string(videoData->CheckpointID) + " carries physics mark " +
                       std::to_string(videoData->PhysicsSubSteps.subSteps) +
                       ", not a sub-step count from 1 to " + std::to_string(PhysicsMark::kMax) +
                       "; the replay is not played");
    return false;
  }
  // Loading clears the previous level first, which ends a replay already playing; the new one
  // starts only afterwards. A level that cannot be loaded changes nothing.
  if (!game->LoadCheckpoint(videoData->CheckpointID, false, videoData->CheckpointType, true)) {
    plat::Log::Warning("VideoPlayMgr.PlayVideo: the replay's level " +
                       std::to_string(videoData->CheckpointID) +
                       " cannot be loaded; the replay is not played");
    return false;
  }
  if (auto ui = uiEffectContainer.lock()) ui->SetActive(false);
  // Shots are simulated again, so they come out as recorded only at the recorded count.
  game->SetPhysicsSubSteps(videoData->PhysicsSubSteps.subSteps);
  // Set only after LoadCheckpoint, whose clearing of the old level runs Event_ClearCheckpoint:
  // that handler drops videoData_ and resets the sub-steps, so anything set earlier would be lost.
  videoData_ = std::move(videoData);
  IsPlayVideo = true;
  if (auto rig = videoCamera.lock()) rig->SetEnabled(true);
  if (view) view->ShowOperatePanel();
  if (ClubsCtl* clubs = ClubsCtl::Instance()) clubs->SetReplayLook(true);
  if (!cor_playVideo) StartShot(true);
  return true;
}

// Tells whether a shot can be fired: a direction with real length, power from 0 to 1 inclusive and
// spin within kMaxSpin, give or take rounding. Direction (0, 0) fails, as its length is not above
// 1e-9. The finite tests are needed because an infinite direction would pass the length test.
bool VideoPlayMgr::Playable(const Round& r) {
  auto finite = [](double v) { return std::isfinite(v); };
  return finite(r.PowDire_X) && finite(r.PowDire_Z) && std::hypot(r.PowDire_X, r.PowDire_Z) > 1e-9 &&
         finite(r.PowValue) && r.PowValue >= 0 && r.PowValue <= 1 && finite(r.AimingPoint_X) &&
         finite(r.AimingPoint_Y) && std::hypot(r.AimingPoint_X, r.AimingPoint_Y) <= kMaxSpin + 1e-9;
}

void VideoPlayMgr::StartShot(bool firstStart) {
  cor_playVideo = StartRoutine(ShotRoutine(firstStart));
}

plat::Routine VideoPlayMgr::ShotRoutine(bool firstStart) {
  // With the 1.5 seconds further down, the first shot is fired about 2.5 seconds after the start
  // and later ones after about 1.6.
  co_await plat::WaitSeconds{firstStart ? 1.0 : 0.1};
  GameMgr* game = GameMgr::Instance();
  auto video = videoData_;
  if (!game || !video || video->RoundList.empty() || !game->HasCheckpoint()) {
    // Each early exit empties the handle, or Event_AreaPlayEnd would go on ignoring events as if a
    // shot were being prepared.
    cor_playVideo = {};
    co_return;
  }
  ClearEffect();
  auto table = game->GetTable();
  auto area = table ? table->areaCtl.lock() : nullptr;
  if (area) area->gameObject().SetActive(false);

  const int shots = int(video->RoundList.size());
  std::vector<Ball> balls, latent;
  // Index 2 rebuilds the table from RoundList[1]. Index 0, or one past the end, starts over from
  // the level's layout, which is how a finished replay loops.
  if (videoIndex <= 0 || videoIndex >= shots) {
    // From the start: the level's own table with the cue ball where the first shot was fired.
    if (RoundMgr* rounds = RoundMgr::Instance()) rounds->ClearAllRound();
    SetVideoIndex(0);
    // A copy, so moving the cue ball below leaves the level's own data as it is.
    balls = GameMgr::Checkpoint().BallList;
    for (Ball& ball : balls)
      if (ball.Type == BallType::Main) {
        ball.X = video->InitMainBallX;
        ball.Z = video->InitMainBallZ;
      }
    latent = GameMgr::Checkpoint().LatentBallList;
  } else {
    // The table as the previous shot left it.
    const Round& before = video->RoundList[videoIndex - 1];
    balls = before.BallList;
    latent = before.LatentBallList;
  }
  game->DeleteAllBall();
  for (const Ball& ball : balls) game->CreateBall(ball);
  for (const Ball& ball : latent) game->LatentBallList.push_back(ball);
  NextCamera();
  // Has to follow CreateBall: the camera targets are handles to the balls just made, the earlier
  // ones having been deleted.
  SetCameraLookAtTarget();
  co_await plat::WaitSeconds{1.5};
  // The level may have been cleared or another replay begun during the wait, so the game is
  // fetched again and the replay compared. The local shared pointer keeps the record alive
  // meanwhile.
  game = GameMgr::Instance();
  if (!game || videoData_ != video) {
    cor_playVideo = {};
    co_return;
  }
  const Round& record = video->RoundList[videoIndex];
  ClubsID = record.ClubsID;
  table = game->GetTable();
  area = table ? table->areaCtl.lock() : nullptr;
  if (area && GameMgr::Checkpoint().CheckpointType == CheckpointType::Normal)
    area->UpdateArea(true, float(record.AreaPos_X), float(record.AreaPos_Z));

  ClubsCtl* clubs = ClubsCtl::Instance();
  // Emptied before the shot is fired or skipped, because Event_AreaPlayEnd returns at once while
  // the handle is set and the replay would stop here.
  cor_playVideo = {};
  if (!clubs || !game->GetMainBallCtl() || !Playable(record)) {
    // A record edited by hand or a table without a cue ball: this shot is left out, the
    // replay goes on with the next one.
    plat::Log::Warning("VideoPlayMgr: shot " + std::to_string(videoIndex + 1) +
                       " of the replay cannot be fired; skipped");
    Event_AreaPlayEnd({});
    co_return;
  }
  Vec2 spin{record.AimingPoint_X, record.AimingPoint_Y};
  if (view) view->ShowSpinPoint(spin * 2.0);
  // The picker's round trip through its picture need not give back the same bits.
  clubs->aimingPoint = spin;
  clubs->videoClubsID = ClubsID;
  clubs->SetPowDire({record.PowDire_X, 0, record.PowDire_Z}, false);
  // Fires the shot, so spin, cue and direction must all be set before this call.
  clubs->Pow(record.PowValue);
}

// Also called directly by ShotRoutine for a shot it skips, so both cases advance the same way.
void VideoPlayMgr::Event_AreaPlayEnd(const EventPayload&) {
  if (!IsPlayVideo || cor_playVideo || !videoData_) return;
  SetVideoIndex(videoIndex + 1);
  StartShot(false);
}

void VideoPlayMgr::Previous() {
  if (!IsPlayVideo || videoIndex == 0) return;
  Jump(videoIndex - 1);
}

// From the last shot this jumps to an index equal to the shot count, which ShotRoutine turns into
// 0.
void VideoPlayMgr::Next() {
  if (!IsPlayVideo || !videoData_ || videoIndex >= int(videoData_->RoundList.size())) return;
  Jump(videoIndex + 1);
}

// Stops the routine in progress before starting another; StartShot overwrites the handle, and two
// routines would then rebuild the same table.
void VideoPlayMgr::Jump(int index) {
  if (GameMgr* game = GameMgr::Instance()) game->GameState = GameState::Operate;
  if (cor_playVideo) StopRoutine(cor_playVideo);
  cor_playVideo = {};
  SetVideoIndex(index);
  StartShot(false);
}

// Called once per shot, so the view changes from shot to shot. With 3 cameras index 2 wraps to 0;
// without a rig CameraCount is 1 and the index stays 0.
void VideoPlayMgr::NextCamera() { SetCamera(cameraIndex + 1 >= CameraCount() ? 0 : cameraIndex + 1); }

void VideoPlayMgr::SetCamera(int index) {
  cameraIndex = index;
  if (auto rig = videoCamera.lock()) rig->Activate(index);
}

int VideoPlayMgr::CameraCount() const {
  auto rig = videoCamera.lock();
  return rig && !rig->cameras.empty() ? int(rig->cameras.size()) : 1;
}

// An index outside the list is still stored, as ShotRoutine relies on it to restart, but the label
// keeps its last text. Index 0 of 5 shots shows "1/5".
void VideoPlayMgr::SetVideoIndex(int n) {
  videoIndex = n;
  if (!videoData_ || n < 0 || n >= int(videoData_->RoundList.size())) return;
  if (auto label = text_page.lock())
    label->text = std::to_string(n + 1) + "/" + std::to_string(videoData_->RoundList.size());
}

// Target 1 is the cue ball. Target 0 is the first ball the record lists as dropped in this shot,
// known before the shot is played and matched by ID among the balls on the table.
void VideoPlayMgr::SetCameraLookAtTarget() {
  GameMgr* game = GameMgr::Instance();
  auto rig = videoCamera.lock();
  if (!game) return;
  if (auto main = game->GetMainBallCtl(); main && rig) rig->SetTarget(1, main->gameObject().handle());
  if (!videoData_ || videoIndex < 0 || videoIndex >= int(videoData_->RoundList.size())) return;
  const Round& record = videoData_->RoundList[videoIndex];
  if (record.TargetBallDropList.empty()) return;
  int32_t id = record.TargetBallDropList.front().ID;
  for (auto& ball : game->GetBallCtlList())
    if (ball->Ball.ID == id) {
      focusBallId_ = id;
      if (rig) rig->SetTarget(0, ball->gameObject().handle());
    }
}

void VideoPlayMgr::ClearEffect() {
  for (auto* parent : {&uiEffectContainer, &effectContainer})
    if (auto obj = parent->lock()) {
      auto children = obj->children();
      for (auto& child : children) scene().Destroy(child.get());
    }
}

// Does nothing when an ordinary level is cleared. Stopping the routine matters because it could
// otherwise wake later and work on a level that is gone.
void VideoPlayMgr::Event_ClearCheckpoint(const EventPayload&) {
  if (!IsPlayVideo) return;
  videoIndex = 0;
  IsPlayVideo = false;
  if (auto rig = videoCamera.lock()) rig->SetEnabled(false);
  videoData_.reset();
  if (cor_playVideo) StopRoutine(cor_playVideo);
  cor_playVideo = {};
  SetCamera(0);
  ClearEffect();
  if (auto ui = uiEffectContainer.lock()) ui->SetActive(true);
  if (ClubsCtl* clubs = ClubsCtl::Instance()) clubs->SetReplayLook(false);
  RestorePhysics();
}

// Puts the world back to the game's own sub-step count, so normal play does not go on at the
// replay's.
void VideoPlayMgr::RestorePhysics() {
  if (auto* world = scene().FindSystem<plat::PhysicsWorld>()) world->subSteps = PoolPhysics::kSubSteps;
}
