#pragma once
// One level button of the level choice.
#include <memory>
#include <vector>

#include "leveldata/CheckpointType.h"
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
class Text;
}  // namespace plat

/// Shows whether a level is open (at most one beyond the player's progress), its number, its
/// crown (normal levels) or stars (hero levels), and marks the next level to play. A tap on an
/// open slot enters the level; on a locked one it tells the player so.
class CheckpointSlot : public plat::Component {
 public:
  bool isUnlock = false;
  std::weak_ptr<plat::Image> image_bg;
  std::weak_ptr<plat::GameObject> go_normal, go_hero;
  std::weak_ptr<plat::Text> text_number;
  std::vector<std::weak_ptr<plat::GameObject>> starList;
  std::weak_ptr<plat::GameObject> crown;
  std::weak_ptr<plat::GameObject> go_select;
  CheckpointType type = CheckpointType::Normal;
  int CheckpointId = 0;
  /// True while the crown's appearing animation is switched on.
  bool animator = false;
  /// The crown's backing image (scale 1 when the crown is shown still).
  std::weak_ptr<plat::GameObject> bg_crown;

  /// A slot (hidden) under `parent`: disc, number, crown, stars and marker.
  static CheckpointSlot* Create(plat::GameObject* parent, plat::Renderer* r, int index);

  /// Shows the slot for level `checkpointId` of `type` in its state.
  void Init(CheckpointType type, int checkpointId);
  /// Hides the slot.
  void Clear();
  /// Locked: toast 20006. Open: enters the level (keeping the page when it was entered before).
  void OnBtn();

  /// Colours of the disc: locked, open normal level, open hero level.
  static constexpr plat::Color kLocked{0.5f, 0.5f, 0.5f, 1};
  static constexpr plat::Color kOpenNormal{0, 0.7f, 1, 1};
  static constexpr plat::Color kOpenHero{1, 0, 0.3f, 1};

 private:
  /// On: the crown grows in with a bounce; off: it stands at scale 1.
  void SetCrownAnimation(bool on);
  plat::Tween crownTween_;
};
