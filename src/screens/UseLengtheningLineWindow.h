#pragma once
// Confirms the longer aim line: the aid is spent when the window closes, if it can act then.
#include <memory>

#include "foundation/EventMgr.h"
#include "platform/core/Tween.h"
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
}  // namespace plat

/// Opened by the play screen's aim-line toggle. Its content grows in with a bounce; closing it
/// asks GameMgr for the longer line (spent only when it acts) and tells the play screen the
/// outcome. Cleared with the level, it closes without asking.
class UseLengtheningLineWindow : public WindowBase {
 public:
  /// The window's content, and its growing tween.
  std::weak_ptr<plat::GameObject> frame;
  plat::Tween tw;

  static UseLengtheningLineWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// Shows the window and grows its content from nothing over 0.6 s.
  void Show(bool isFade, float fadeTime, UICallback call) override;
  void OnBtn_Close();

  void OnEnable() override;
  void OnDisable() override;
  void Event_ClearCheckpoint(const EventPayload&);

 private:
  /// Closed because the level went away: nothing is asked for.
  bool cancelled_ = false;
};
