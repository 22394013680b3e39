#pragma once
// The chest button of the crown and star strips.
#include <memory>

#include "platform/core/Math.h"

namespace plat {
class Button;
class GameObject;
class Renderer;
}  // namespace plat

/// Builds a chest: a glow behind it, sparkles, the body and the lid (each a child by name:
/// "BackLight", "Light", "Body", "Lid"), with a button over it.
class ChestArt {
 public:
  static plat::Button* Make(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);
};
