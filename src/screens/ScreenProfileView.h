#pragma once
// The screens' side of the profile: effects, volumes and app events.
#include "progress/ProfileView.h"

/// Shows the profile's effects on the play screen, sets the audio volumes and sends its app
/// events (first crown, three stars) to the same reporting call as table play's.
class ScreenProfileView : public ProfileView {
 public:
  void ShowEffect(int effectId, int64_t count) override;
  void SetBGMVolume(double volume) override;
  void SetSEVolume(double volume) override;
  void AppEvent(const std::string& name, int32_t checkpointId) override;
};
