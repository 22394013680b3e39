#pragma once
// The chest button of the crown and star strips.
#include <memory>

#include "platform/core/Math.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Renderer;
class RectTransform;
class Text;
}  // namespace plat

/// Builds a chest: a glow behind it, sparkles, the body and the lid (each a child by name:
/// "BackLight", "Light", "Body", "Lid"), with a button over it.
class ChestArt {
 public:
  /// The pieces of a chest strip.
  struct Strip {
    plat::GameObject* root = nullptr;
    plat::RectTransform *bar = nullptr, *mask = nullptr;
    plat::Text* text = nullptr;
    /// The icon left of the bar (a crown or a star).
    plat::Image* icon = nullptr;
    plat::Button* chest = nullptr;
  };

  static plat::Button* Make(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos);
  /// A chest strip named `name` under `parent` at `pos`: a plate with an icon, a bar whose
  /// mask grows from its left end, the count over the bar and the chest at the right.
  static Strip MakeStrip(plat::GameObject* parent, plat::Renderer* r, const char* name, plat::Vec2 pos);
};
