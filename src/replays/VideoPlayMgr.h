#pragma once
// Re-shoots a stored replay on the table, shot by shot, in a loop until it is stopped.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "progress/VideoData.h"
#include "replays/ReplayView.h"

namespace plat {
class Camera;
class CameraRig;
class GameObject;
class Text;
}  // namespace plat

/// One scene object at "Mgrs/VideoPlayMgr". A replay is not a recording of motion: before each
/// shot the table is rebuilt from the record of the shot before, then the recorded direction,
/// spin, cue and power are fired through ClubsCtl and the ordinary shot resolution judges it.
class VideoPlayMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/VideoPlayMgr";
  /// The main scene's replay player, looked up by path once and cached; nullptr when absent.
  static VideoPlayMgr* Instance();

  /// A replay is playing (the table is in replay mode).
  bool IsPlayVideo = false;
  /// Index in the replay's RoundList of the shot being replayed.
  int videoIndex = 0;
  /// Index of the active camera set-up.
  int cameraIndex = 0;
  /// Cue id of the shot being replayed.
  int32_t ClubsID = 0;
  /// The label "n/N" of the replay controls (optional).
  std::weak_ptr<plat::Text> text_page;
  /// Parents of the screen and the world effects (optional).
  std::weak_ptr<plat::GameObject> uiEffectContainer;
  std::weak_ptr<plat::GameObject> effectContainer;
  /// The replay camera: a rig of set-ups drawn in place of the main camera, enabled only while
  /// a replay plays (installed by the scene set-up; optional).
  std::weak_ptr<plat::CameraRig> videoCamera;
  /// The screens' replay controls and spin picker (installed by the screens; none: nothing
  /// is shown).
  std::shared_ptr<ReplayView> view;

  /// Starts playing `videoData` with the table's physics stepped at the replay's own sub-step
  /// count (the game's count comes back when the replay ends). False (logged, nothing changed)
  /// for a null replay, one without shots, one with an unknown physics mark (Playable), or one
  /// whose level cannot be loaded.
  bool PlayVideo(std::shared_ptr<VideoData> videoData);
  /// The replay's physics mark is a sub-step count this game can step (a replay stored by a
  /// newer version or edited by hand may carry any number).
  static bool Playable(const VideoData& video) { return video.PhysicsSubSteps.Known(); }
  /// Farthest a recorded spin point may lie from the ball's centre (the spin picker's limit).
  static constexpr double kMaxSpin = 0.4;
  /// A recorded shot can be fired: a finite direction that is not zero, power 0..1 and a spin
  /// point within kMaxSpin (stored data may have been edited).
  static bool Playable(const Round& record);
  /// Jump to the previous or the next shot.
  void Previous();
  void Next();
  /// The next camera set-up, wrapping to the first after the last.
  void NextCamera();
  /// Makes set-up `index` the only active one.
  void SetCamera(int index);
  /// Number of camera set-ups (1 without a replay camera).
  int CameraCount() const;
  /// The camera the table is drawn with: the replay camera's view while a replay plays, else
  /// `mainCamera` itself.
  static plat::Camera DrawnCamera(const plat::Camera& mainCamera);
  /// videoIndex = n; a valid shot index also sets the label to "n+1/N".
  void SetVideoIndex(int n);
  /// Target 1 = the cue ball; target 0 = the first target ball pocketed by the current shot's
  /// record when it is on the table, else left as it was.
  void SetCameraLookAtTarget();
  /// Destroys every child of both effect parents.
  void ClearEffect();
  /// The replay being played (null when idle).
  std::shared_ptr<VideoData> GetVideoData() const { return videoData_; }
  /// Ball id the camera focuses on (-1 before any).
  int32_t FocusBallId() const { return focusBallId_; }
  /// A shot routine is running.
  bool ShotRunning() const { return bool(cor_playVideo); }

  /// Subscribes to ClearCheckpoint and AreaPlayEnd.
  void Awake() override;
  /// Keeps the replay camera working inside the main camera's view.
  void Update() override;
  void OnDestroy() override;
  void Event_ClearCheckpoint(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);

 private:
  /// Re-shoots the shot at videoIndex (starting over when at 0 or past the end).
  plat::Routine ShotRoutine(bool firstStart);
  void StartShot(bool firstStart);
  /// Stops the running shot and re-shoots the shot at `index`.
  void Jump(int index);
  /// The table's world steps at the game's own sub-step count again.
  void RestorePhysics();

  std::shared_ptr<VideoData> videoData_;
  plat::RoutineHandle cor_playVideo;
  int32_t focusBallId_ = -1;
};
