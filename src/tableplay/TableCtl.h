#pragma once
// The table of the current level: playing area, pockets, cloth, guard and hero display.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/EventMgr.h"
#include "leveldata/CheckpointCond.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "tableplay/ClothTextures.h"

namespace plat {
class GameObject;
class Renderable;
}  // namespace plat
class AreaCtl;
class BallBagCtl;

/// Controller on the root of a table template.
class TableCtl : public plat::Component {
 public:
  /// An opacity group over some objects (alpha 1 shown, 0 hidden).
  struct FadeGroup {
    std::weak_ptr<plat::GameObject> go;
    double alpha = 1;
  };
  /// The cloth material: the picture it currently shows.
  struct Material {
    std::shared_ptr<const ClothTextures::Picture> mainTexture;
  };
  /// Number of condition rows on a hero table.
  static constexpr int kCondSlotCount = 3;

  /// The table's own interface layer.
  FadeGroup cg;
  /// The table's visible body.
  std::weak_ptr<plat::GameObject> tableGo;
  /// Where a ball's centre may lie on the cloth: x left edge, y far edge (z), width, height.
  plat::Rect tableInSize;
  std::weak_ptr<AreaCtl> areaCtl;
  Material material;
  /// Cloths by skin number (and by level number for the first ten normal levels).
  std::vector<std::shared_ptr<const ClothTextures::Picture>> textureList;
  /// The six pockets in template order (ties and auto-aim follow this order).
  std::vector<std::weak_ptr<BallBagCtl>> ballBagCtlList;
  std::vector<std::weak_ptr<plat::Renderable>> meshRendererList;
  std::weak_ptr<plat::GameObject> go_guideLine;
  std::weak_ptr<plat::GameObject> mainProtectCollider;
  FadeGroup cg_hero_logo;
  /// Stand-in for the condition rows until the hero panel work adds them: the condition each
  /// row shows (empty rows hold nothing).
  std::vector<std::optional<CheckpointCond>> checkpointCondSlotList =
      std::vector<std::optional<CheckpointCond>>(kCondSlotCount);
  plat::Tween tw;

  /// Listens to AllBallStop and UO_SelectTableSkin until destroyed.
  void Awake() override;
  /// First activation: the guard only in the tutorial level, the cloth, hero conditions.
  void Start() override;
  void OnDestroy() override;

  /// The cloth of the loaded level: its own for normal levels 1-10, else the selected skin.
  void SetMaterial();
  void HideRenderer();
  /// Makes this table a trajectory preview's copy: it listens to no game event.
  void MakeSimulationCopy();
  void ShowRenderer();
  std::vector<std::weak_ptr<BallBagCtl>> GetAllBallBagCtl() const { return ballBagCtlList; }
  void SetGuideLine(bool isActive);
  void LoadCheckpointCond();
  void ShowCheckpointCond();
  void HideCheckpointCond();

  void Event_AllBallStop(const EventPayload& payload);
  void Event_SelectTableSkin(const EventPayload& payload);
};
