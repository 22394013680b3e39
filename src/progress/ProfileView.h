#pragma once
// What a change of the profile shows or plays above it: effects, volumes, app events.
#include <cstdint>
#include <memory>
#include <string>

/// The layers above the profile, as UserDataMgr calls them; the screens implement it. Without
/// one installed, UserDataMgr uses a view that does nothing (headless runs, tools, tests).
class ProfileView {
 public:
  virtual ~ProfileView() = default;

  /// A prompt effect by id showing `count` (gold 10007, energy use 10008, items 10009-10011).
  virtual void ShowEffect(int effectId, int64_t count) = 0;
  /// The music and the sound volumes were set.
  virtual void SetBGMVolume(double volume) = 0;
  virtual void SetSEVolume(double volume) = 0;
  /// An attribution app event ("Get_Crown", "Get_3Star") with the level id.
  virtual void AppEvent(const std::string& name, int32_t checkpointId) = 0;

  /// The running game's view (the do-nothing one when none is installed).
  static ProfileView& Get();
  /// Installs the running game's view; nullptr goes back to the do-nothing one.
  static void Set(std::shared_ptr<ProfileView> view);
};
