#pragma once
// The controls shown while a replay plays: pause and resume, previous, next, camera, quit.
#include <memory>

#include "foundation/EventMgr.h"
#include "screens/PanelBase.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// A full-screen layer over the replayed table with a row of buttons at the bottom and the
/// shot label "n/N" at the top. Pausing sets the game's time scale to 0 (the replay's waits and
/// the physics stop); leaving a replay always puts it back to 1.
class VideoOperatePanel : public PanelBase {
 public:
  /// The replay runs (time scale 1); false while paused.
  bool isPlaying = true;
  /// The pause/resume button's caption: "||" while playing, "▶" while paused.
  std::weak_ptr<plat::Text> text_btn_play;
  /// The shot label "n/N" the replay player writes.
  std::weak_ptr<plat::Text> text_page;

  static VideoOperatePanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  void OnBtn_Play();
  void OnBtn_Previous();
  void OnBtn_Next();
  void OnBtn_Camera();
  /// Hides the controls, then ends the replay and the level, back to the replay browser.
  void OnBtn_Quit();
  /// Shown: listens for ClearCheckpoint; hidden: stops listening.
  void OnEnable() override;
  void OnDisable() override;
  void Event_ClearCheckpoint(const EventPayload& payload);

 private:
  void UpdateButton();
};
