#pragma once
// A profile view for tests: records every call.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "progress/ProfileView.h"

/// Keeps what the profile asked to show, set or report, in order.
class RecordingProfileView : public ProfileView {
 public:
  void ShowEffect(int effectId, int64_t count) override { effects.emplace_back(effectId, count); }
  void SetBGMVolume(double volume) override { bgm = volume; }
  void SetSEVolume(double volume) override { se = volume; }
  void AppEvent(const std::string& name, int32_t checkpointId) override {
    appEvents.emplace_back(name, checkpointId);
  }

  /// Installs a fresh recorder as the running game's view and returns it.
  static std::shared_ptr<RecordingProfileView> Install() {
    auto view = std::make_shared<RecordingProfileView>();
    ProfileView::Set(view);
    return view;
  }

  std::vector<std::pair<int, int64_t>> effects;
  double bgm = -1;
  double se = -1;
  std::vector<std::pair<std::string, int32_t>> appEvents;
};
