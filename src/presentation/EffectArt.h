#pragma once
// Pictures of the effects, toasts and picture glyphs, drawn by code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace plat {
class Renderer;
struct Sprite;
}  // namespace plat

/// Sprite sheets made of code-drawn pictures, generated on first use and shared by the whole
/// program. A sprite gets its texture only once EnsureTexture runs for a renderer (EffectImage
/// does that on its first draw), so layouts and tests work without any renderer.
/// Sheets: "UI/artwords01" (glyphs "artwords01_0".."artwords01_9", "+", "-", ".", "x", "K",
/// "M", "G"), "UI/UIEffect/UIEffect_<n>" (frames of the frame-animated interface effects) and
/// "UI/UIEffect/UIEffect_10001/<word>" (the combo banner with its word),
/// "UI/UIEffect/AllComboWord/<word>" (the all-combo banner's word, one sprite),
/// "UI/UIEffect/Parts" (single pictures: glows, icons, the toast backing) and
/// "UI/UIEffect/ClubsShine" (a cue's shine, frame 0 empty).
class EffectArt {
 public:
  /// RGBA bytes, row-major, straight alpha.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  /// One sprite of a sheet and its name within it.
  struct Entry {
    std::string name;
    std::shared_ptr<plat::Sprite> sprite;
  };

  /// The sprites of the sheet at `path` in order; empty for an unknown sheet.
  static const std::vector<Entry>& Sheet(const std::string& path);
  /// The sprite `name` of sheet `path`, or nullptr.
  static std::shared_ptr<plat::Sprite> Find(const std::string& path, const std::string& name);
  /// The picture size of a sprite made here ((0, 0) for any other sprite).
  static plat::Vec2 NativeSize(const plat::Sprite& sprite);
  /// Gives a sprite made here a texture of `renderer` (again when its renderer has changed).
  static void EnsureTexture(plat::Renderer& renderer, plat::Sprite& sprite);
  /// The pixels of a sprite made here (nullptr for any other sprite).
  static const Picture* PictureOf(const plat::Sprite& sprite);
};
