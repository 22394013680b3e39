#pragma once
// The crown chest strip of the level choice: crowns counted towards the next chest.
#include <memory>

#include "leveldata/KeyValue.h"
#include "screens/ChestStrip.h"

namespace plat {
class GameObject;
class Renderer;
class RectTransform;
class Text;
}  // namespace plat

/// Aims at the lowest unclaimed crown chest (the last one once all are claimed), fills its bar
/// with the player's crowns and lets a full chest be claimed: its cue, or the cue's price in
/// gold when the cue is owned already.
class SCP_CrownProgress : public ChestStrip {
 public:
  std::weak_ptr<plat::Text> text_progress;
  KeyValue chest;

  /// The strip (hidden) under `parent` at `pos`; `rect_chest` receives the chest's place.
  static SCP_CrownProgress* Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos,
                                   std::weak_ptr<plat::RectTransform>* rect_chest);
  /// The chest the strip aims at: the first unclaimed one, else the last.
  static KeyValue ChestInView();

  void Show();
  void Hide();
  void UpdateUI();
  /// Claimed: toast 20012; full: claims it and shows the reward; otherwise shows the reward.
  void OnBtn_ClaimChest();
};
