#pragma once
// The colours of the game's interface: deep felt green and navy with warm gold accents.
#include "platform/core/Math.h"

namespace plat {

/// One palette for every screen, so panels, buttons and icons match.
struct UiStyle {
  static constexpr Color Felt = Color::Bytes(20, 88, 62);
  static constexpr Color FeltDark = Color::Bytes(10, 52, 38);
  static constexpr Color Navy = Color::Bytes(16, 30, 54);
  static constexpr Color NavyLight = Color::Bytes(34, 56, 92);
  static constexpr Color Gold = Color::Bytes(226, 184, 96);
  static constexpr Color GoldLight = Color::Bytes(252, 224, 150);
  static constexpr Color GoldDark = Color::Bytes(150, 104, 40);
  static constexpr Color Cream = Color::Bytes(250, 240, 214);
  static constexpr Color Ink = Color::Bytes(40, 28, 12);
  static constexpr Color Shadow{0, 0, 0, 0.45f};
};

}  // namespace plat
