#pragma once
// What table play asks of the sound, the effects and the screens. Those layers build on table
// play, so they implement this interface and install it; a headless run keeps the do-nothing
// HeadlessPlayView. Every call is one virtual, grouped by where it shows: a new call is added
// here and to every view, so a call that no view implements does not compile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/BGM.h"
#include "foundation/SE.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Math.h"

/// A particle or flash effect that table play places on the table.
enum class PlayParticle {
  Goal,                  // a ball went into a pocket
  SpecialBall,           // a trick shot (barb, relay, several balls)
  HollowBall,            // a ball pocketed without touching a cushion
  BallSelect,            // a ball was chosen, or the cue ball came back
  MainBallProtectLight,  // the cue ball bounced off a guarded pocket mouth
};

/// The interface table play talks to; see HeadlessPlayView for what each call does headless.
class PlayView {
 public:
  virtual ~PlayView() = default;

  /// The installed view; the headless one when nothing is installed.
  static PlayView& Get();
  /// Installs `view` (null puts the headless view back).
  static void Set(std::shared_ptr<PlayView> view);

  // Sound and music.
  /// A one-shot sound effect.
  virtual void PlaySE(SE se) = 0;
  /// Switches the looping music.
  virtual void PlayBGM(BGM bgm) = 0;

  // Effects on the table.
  /// A particle or flash effect at a world point.
  virtual void ShowParticle(PlayParticle kind, plat::Vec3 at) = 0;
  /// The floating gold reward of a combo ("+20") at a world point.
  virtual void ShowComboReward(int64_t gold, plat::Vec3 at) = 0;
  /// The landing area's effect for ring 0..2 at a world point; `done` runs when it ends (at
  /// once when it cannot show).
  virtual void PlayAreaRing(int ring, plat::Vec3 at, std::function<void()> done) = 0;
  /// The floating base reward of a landing-area ring ("+100") at a world point.
  virtual void ShowAreaReward(int64_t gold, plat::Vec3 at) = 0;
  /// The full-screen all-combo effect; `done` runs when it ends (at once when it cannot show).
  virtual void PlayAllCombo(std::function<void()> done) = 0;

  // Title screen.
  virtual void ShowTitlePanel() = 0;
  virtual void HideTitlePanel() = 0;
  /// The title's way into a level without spending energy; false when there is no title (the
  /// caller then loads the level itself).
  virtual bool IntoCheckpoint(int id, CheckpointType type) = 0;

  // Play screen.
  /// The lives shown on the play screen.
  virtual void SetLifeText(int lives) = 0;
  virtual void HideUndoButton() = 0;
  /// The spin point back at the centre without animation.
  virtual void ResetSpinPoint() = 0;
  /// The cue and its aim line shown again for a new level.
  virtual void ResetAimVisuals() = 0;
  /// The tutorial's first pointer goes away.
  virtual void HideFirstGuide() = 0;
  /// The tutorial was won: hide the play screen, then call `hidden` (at once when not shown).
  virtual void LeaveTutorial(std::function<void()> hidden) = 0;

  // Windows over the play screen.
  /// The small result window of a won normal level.
  virtual void ShowResult() = 0;
  /// The retry window of a lost normal level.
  virtual void ShowRetry() = 0;
  /// The hero result window, won or lost.
  virtual void ShowHeroResult(bool won) = 0;
  /// The hero level's goals.
  virtual void ShowHeroInfo() = 0;
  /// The window in which the player moves the cue ball.
  virtual void OpenCueBallMoveWindow() = 0;
  /// True while a window is open over the play screen (taps then miss the table).
  virtual bool TopWindowOpen() = 0;

  // Reports.
  /// An app event for the attribution service, with one parameter.
  virtual void ReportEvent(const std::string& name, const std::string& key,
                           const std::string& value) = 0;
};
