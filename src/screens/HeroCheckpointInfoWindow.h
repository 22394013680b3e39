#pragma once
// The conditions of a hero level, each with its completion.
#include <memory>
#include <vector>

#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
}  // namespace plat
class CheckpointCondSlot;

/// Opened when a hero level loads. Closing fades and shrinks it together over 0.8 s.
class HeroCheckpointInfoWindow : public WindowBase {
 public:
  /// The condition rows.
  std::vector<std::weak_ptr<CheckpointCondSlot>> condSlotList;

  static HeroCheckpointInfoWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Shrinks to nothing while it fades.
  void Hide(bool isFade, float fadeTime, UICallback call) override;
  void OnBtn_Close();
  void OnBack() override { OnBtn_Close(); }
  /// Fills the rows (the latest shot record's conditions, else the level's) and hides the
  /// table's own condition display.
  void OnEnable() override;
  /// Empties the rows and shows the table's condition display again.
  void OnDisable() override;
};
