#pragma once
// Connects table play and the profile to sound, effects and the screens of the main scene.
#include <cstdint>
#include <functional>
#include <string>

#include "tableplay/PlayView.h"

/// The main scene's view of table play. Every call looks its target up when it runs
/// (AudioMgr, EffectMgr, UIMgr of the current main scene), so a call made without a scene or
/// after the scene ended does nothing.
class ScreenView : public PlayView {
 public:
  /// Installs the view for table play and the profile's prompt effects and volumes.
  static void Install();
  /// Restores the headless view and the profile's stand-ins (tests, program end).
  static void Uninstall();

  void PlaySE(SE se) override;
  void PlayBGM(BGM bgm) override;
  /// The guard light is an interface effect placed over its point; the rest are particles.
  void ShowParticle(PlayParticle kind, plat::Vec3 at) override;
  void ShowComboReward(int64_t gold, plat::Vec3 at) override;
  void PlayAreaRing(int ring, plat::Vec3 at, std::function<void()> done) override;
  void ShowAreaReward(int64_t gold, plat::Vec3 at) override;
  void PlayAllCombo(std::function<void()> done) override;
  void ShowTitlePanel() override;
  /// Only when the title is shown.
  void HideTitlePanel() override;
  bool IntoCheckpoint(int id, CheckpointType type) override;
  void SetLifeText(int lives) override;
  void HideUndoButton() override;
  void ResetSpinPoint() override;
  void ResetAimVisuals() override;
  /// The tutorial's pointer is not built yet: nothing to hide.
  void HideFirstGuide() override;
  void LeaveTutorial(std::function<void()> hidden) override;
  void ShowResult() override;
  void ShowRetry() override;
  void ShowHeroResult(bool won) override;
  void ShowHeroInfo() override;
  /// The cue-ball move window is not built yet: logged once.
  void OpenCueBallMoveWindow() override;
  /// True while any window is open over the play screen (the shot lock included).
  bool TopWindowOpen() override;
  /// Logged; the desktop's attribution log is not built yet.
  void ReportEvent(const std::string& name, const std::string& key,
                   const std::string& value) override;

  /// The profile's prompt effects: gold 10007, energy 10008, aids 10009-10011.
  static void ShowEffect(int effectId, int64_t count);
};
