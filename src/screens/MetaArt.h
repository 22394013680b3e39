#pragma once
// Pictures of the level choice, map list and shop, painted by code and cached per renderer.
#include <memory>

#include "leveldata/CheckpointType.h"
#include "platform/ui/Sprite.h"

namespace plat {
class Renderer;
}

/// Map backdrops, the treasure chest and the lock badge. Each is made once per renderer.
class MetaArt {
 public:
  /// The backdrop of map `mapId` of `type`: cloth of the map's own colour with a worn
  /// winding road and a few scattered sights.
  static std::shared_ptr<plat::Sprite> MapPicture(plat::Renderer& r, CheckpointType type,
                                                  int mapId);
  /// A small cloth swatch of table skin `tableId` (the shop's table cells).
  static std::shared_ptr<plat::Sprite> TableSwatch(plat::Renderer& r, int tableId);
  /// The chest body (wood with gold bands) and its lid, drawn to sit on top of it.
  static std::shared_ptr<plat::Sprite> ChestBody(plat::Renderer& r);
  static std::shared_ptr<plat::Sprite> ChestLid(plat::Renderer& r);
  /// A white, lit disc with a rim and a soft shadow, made to be tinted (level buttons).
  static std::shared_ptr<plat::Sprite> SlotDisc(plat::Renderer& r);
  /// A padlock.
  static std::shared_ptr<plat::Sprite> Lock(plat::Renderer& r);
};
