#pragma once
// How the game's balls and pockets look: ball looks from the level data, ball and pocket icons.
#include <memory>

#include "leveldata/BallColor.h"
#include "leveldata/BallType.h"
#include "presentation/BallPainter.h"

namespace plat {
class Renderer;
class Sprite;
}  // namespace plat

/// The one place that turns a ball's kind and colour (or its number) into its painted look,
/// used by the table's balls, the interface's icons and the development pictures.
class BallArt {
 public:
  /// A ball's look: the cue ball plain white, stripes banded, the colours of LocalDataMgr.
  static BallLook LookOf(BallType type, BallColor color);
  /// The look of ball number 0 (cue ball), 1-7 (solids), 8 (black) or 9-15 (stripes); other
  /// numbers give the cue ball.
  static BallLook LookOfNumber(int number);
  /// An icon of ball `number` (as LookOfNumber), painted once per renderer.
  static std::shared_ptr<plat::Sprite> BallIcon(plat::Renderer& r, int number);
  /// Pocket icon: `index` 0..5 (corner pockets 0, 2, 3, 5; side pockets 1, 4).
  static std::shared_ptr<plat::Sprite> PocketIcon(plat::Renderer& r, int index);
};
