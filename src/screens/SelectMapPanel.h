#pragma once
// The map list of one kind (normal or hero), reached from the level choice.
#include <memory>
#include <vector>

#include "leveldata/CheckpointType.h"
#include "platform/ui/Sprite.h"
#include "screens/PanelBase.h"

namespace plat {
class GameObject;
class Image;
class Renderer;
class Text;
}  // namespace plat

class MapSlot;

/// A card for each configured map of `checkpointType` (up to four); the cards pop in one after
/// another in random order.
class SelectMapPanel : public PanelBase {
 public:
  std::weak_ptr<plat::Image> image_bg;
  /// The kind shown (set by the title's mode buttons and by Show); its cards read it.
  CheckpointType checkpointType = CheckpointType::Normal;
  std::vector<std::weak_ptr<MapSlot>> mapSlotList;
  /// Backdrop colour per kind (index = CheckpointType).
  std::vector<plat::Color> bgSpriteList;
  std::weak_ptr<plat::Text> text_title;

  static SelectMapPanel* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  /// Opens the list of `type` (fade 0.2 s).
  void Show(CheckpointType type);
  using PanelBase::Show;
  /// Back to the title.
  void OnBtn_Return();
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Cards start clear at scale 0, then each fades in and grows with a bounce, one every
  /// 0.03 s in random order.
  void Reveal();
};
