#pragma once
// The title's backdrop: a corner of the table under a warm lamp, with a rack of balls, the cue
// ball and a cue lying ready, all drawn by code.
#include <cstdint>
#include <vector>

#include "platform/ui/Graphic.h"

namespace plat {
class GameObject;
}

/// Fills its element with the scene, painted at the screen's resolution once per size (kept in
/// the renderer's texture cache) and copied opaque every frame after. It catches the pointer,
/// so nothing behind the title takes a press.
class TitleScene : public plat::Graphic {
 public:
  /// Adds the scene as a full-size element under `parent`, drawn before its later children.
  static TitleScene* Add(plat::GameObject* parent);
  /// The scene as opaque RGBA pixels of `width`×`height` (empty when either is not positive).
  static std::vector<uint8_t> Paint(int width, int height);

  void Draw(plat::UiDrawContext& ctx, const plat::UiMapping& map, plat::Rect screenRect,
            float alpha) override;
};
