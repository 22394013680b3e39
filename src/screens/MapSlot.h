#pragma once
// One map of the map list.
#include <memory>
#include <optional>

#include "leveldata/CheckpointType.h"
#include "leveldata/MapConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
}  // namespace plat
class SelectMapPanel;

/// A map card: locked under a cover until the player's progress reaches the map's `Unlock`
/// (the cover's lock falls away once, the first time it is seen open), a badge once the map is
/// cleared (perfect: every level crowned, or three stars on hero maps), and the marker of the
/// map that holds the next level.
class MapSlot : public plat::Component {
 public:
  int mapId = 0;
  std::weak_ptr<plat::GameObject> go_LockMask, go_complete, go_prefect, go_select;
  std::weak_ptr<plat::Image> image_lock;
  std::optional<MapConfig> mapConfig;
  bool isUnlock = false;
  /// The map picture of the card.
  std::weak_ptr<plat::Image> image_map;
  /// The map list holding the card (its kind is the card's).
  std::weak_ptr<SelectMapPanel> mapPanel;

  static MapSlot* Create(plat::GameObject* parent, plat::Renderer* r, int mapId, plat::Vec2 pos);

  /// Locked look, no config.
  void Clear();
  /// Locked: toast 20005; open: the map list goes and the map's level choice opens.
  void OnBtn();
  void OnEnable() override;

 private:
  void PlayUnlock();
  /// The kind of the map list holding the card (normal without one).
  CheckpointType Kind() const;
  plat::Tween unlockTween_;
  plat::Renderer* renderer_ = nullptr;
};
