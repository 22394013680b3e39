#pragma once
// The normal-mode part of the play screen: the combo caption that waves on every combo.
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace plat {
class RectTransform;
}

/// Each combo sends a wave through the caption's letters, one after another; a combo while a
/// wave runs changes nothing. Listens to Combo only while shown.
class GP_NormalModeFrame : public plat::Component {
 public:
  /// The caption's letters in order, and their resting anchored positions.
  std::vector<std::weak_ptr<plat::RectTransform>> comboTextList;
  std::vector<plat::Vec2> comboTextPosList;

  /// Records the letters' resting positions (call once the letters are placed).
  void Init();
  /// Makes one letter per character of `caption` (UTF-8), centred, and records them.
  void SetCaption(const std::string& caption);
  const std::string& caption() const { return caption_; }
  /// Starts the wave unless one runs.
  void ComboAnimation();
  /// Stops the wave, kills its tweens unfinished and puts every letter back at rest.
  void ClearAnimation();
  bool WaveRunning() const { return bool(wave_); }

  void OnEnable() override;
  void OnDisable() override;
  void Event_Combo(const EventPayload&);

 private:
  plat::Routine Wave();
  plat::RoutineHandle wave_;
  std::string caption_;
};
