#pragma once
// The star chest strip of a hero map: the map's stars counted towards its chest.
#include <memory>
#include <optional>

#include "leveldata/MapConfig.h"
#include "screens/ChestStrip.h"

namespace plat {
class GameObject;
class Renderer;
class RectTransform;
class Text;
}  // namespace plat

/// Fills its bar with the stars earned on the map's levels against the map's chest goal and
/// lets a full chest be claimed once: its cue, or the cue's price in gold when it is owned.
class SCP_StarProgress : public ChestStrip {
 public:
  std::weak_ptr<plat::Text> text_star;
  std::optional<::MapConfig> mapConfig;

  /// The strip (hidden) under `parent` at `pos`.
  static SCP_StarProgress* Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);
  /// The stars earned on the levels of `map`.
  static int StarsOf(const ::MapConfig& map);

  /// Keeps the map, shows the strip and fills it.
  void Show(const ::MapConfig& map);
  void Hide();
  void UpdateUI();
  /// Claimed: toast 20012; full: claims it and shows the reward; otherwise shows the reward.
  void ClaimChest();
};
