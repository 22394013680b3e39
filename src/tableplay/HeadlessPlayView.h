#pragma once
// The view of a run without screens: every call does nothing, and the rules go on as they do
// in the game.
#include "tableplay/PlayView.h"

/// Shows nothing; calls that wait for the screens go on at once, and nothing counts as open.
/// Tests derive from it and record only the calls they look at.
class HeadlessPlayView : public PlayView {
 public:
  void PlaySE(SE) override {}
  void PlayBGM(BGM) override {}
  void ShowParticle(PlayParticle, plat::Vec3) override {}
  void ShowComboReward(int64_t, plat::Vec3) override {}
  void PlayAreaRing(int, plat::Vec3, std::function<void()> done) override {
    if (done) done();
  }
  void ShowAreaReward(int64_t, plat::Vec3) override {}
  void PlayAllCombo(std::function<void()> done) override {
    if (done) done();
  }
  void ShowTitlePanel() override {}
  void HideTitlePanel() override {}
  bool IntoCheckpoint(int, CheckpointType) override { return false; }
  void SetLifeText(int) override {}
  void HideUndoButton() override {}
  void ResetSpinPoint() override {}
  void ResetAimVisuals() override {}
  void HideFirstGuide() override {}
  void LeaveTutorial(std::function<void()> hidden) override {
    if (hidden) hidden();
  }
  void ShowResult() override {}
  void ShowRetry() override {}
  void ShowHeroResult(bool) override {}
  void ShowHeroInfo() override {}
  void OpenCueBallMoveWindow() override {}
  bool TopWindowOpen() override { return false; }
  /// Written to the log, as the desktop's attribution adapter would.
  void ReportEvent(const std::string& name, const std::string& key,
                   const std::string& value) override;
};
