#pragma once
// A headless view that writes down what table play showed, in words a test can compare.
#include <string>
#include <vector>

#include "tableplay/HeadlessPlayView.h"

/// Records sounds by clip name, particles by kind, app events, and screen calls by a short name
/// ("ResultWindow", "SetLifeText:5", "HeroResultWindow:won" ...); answers TopWindowOpen from
/// `windowOpen`.
class RecordingPlayView : public HeadlessPlayView {
 public:
  std::vector<std::string> sounds, particles, screens, reports, rewards;
  bool windowOpen = false;

  void PlaySE(SE se) override { sounds.push_back(SEName(se)); }
  void ShowParticle(PlayParticle kind, plat::Vec3) override {
    switch (kind) {
      case PlayParticle::Goal: particles.push_back("Goal"); break;
      case PlayParticle::SpecialBall: particles.push_back("SpecialBall"); break;
      case PlayParticle::HollowBall: particles.push_back("HollowBall"); break;
      case PlayParticle::BallSelect: particles.push_back("BallSelect"); break;
      case PlayParticle::MainBallProtectLight: particles.push_back("MainBallProtectLight"); break;
    }
  }
  /// The ring effect is recorded as "Area0".."Area2" and ends at once.
  void PlayAreaRing(int ring, plat::Vec3, std::function<void()> done) override {
    particles.push_back("Area" + std::to_string(ring));
    if (done) done();
  }
  void ShowAreaReward(int64_t gold, plat::Vec3) override {
    rewards.push_back("+" + std::to_string(gold));
  }
  void ShowTitlePanel() override { screens.push_back("TitlePanel"); }
  void HideTitlePanel() override { screens.push_back("HideTitlePanel"); }
  void SetLifeText(int lives) override { screens.push_back("SetLifeText:" + std::to_string(lives)); }
  void HideUndoButton() override { screens.push_back("HideUndoButton"); }
  void ResetSpinPoint() override { screens.push_back("ResetSpinPoint"); }
  void ResetAimVisuals() override { screens.push_back("ResetAimVisuals"); }
  void HideFirstGuide() override { screens.push_back("HideFirstGuide"); }
  void ShowResult() override { screens.push_back("ResultWindow"); }
  void ShowRetry() override { screens.push_back("RetryWindow"); }
  void ShowHeroResult(bool won) override {
    screens.push_back(won ? "HeroResultWindow:won" : "HeroResultWindow:lost");
  }
  void ShowHeroInfo() override { screens.push_back("HeroInfoWindow"); }
  void OpenCueBallMoveWindow() override { screens.push_back("CueBallMoveWindow"); }
  bool TopWindowOpen() override { return windowOpen; }
  /// "name" alone, or "name key=value".
  void ReportEvent(const std::string& name, const std::string& key,
                   const std::string& value) override {
    reports.push_back(key.empty() ? name : name + " " + key + "=" + value);
  }
};
