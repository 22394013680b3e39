#pragma once
// The interface's pictures, drawn by code once per renderer and cached by name.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace plat {

class Renderer;

/// Pictures of the game's look: soft-shadowed rounded buttons and panels (nine-sliced),
/// frames, check boxes, slider parts, stars and a gold glyph sheet of digits. Each is made on
/// first use and then shared.
class UiArt {
 public:
  enum class ButtonKind { Gold, Green, Navy };
  /// A rounded button face with a soft shadow (sliced; border 40 px).
  static std::shared_ptr<Sprite> Button(Renderer& r, ButtonKind kind);
  /// A window panel: navy with a gold rim and a soft shadow (sliced).
  static std::shared_ptr<Sprite> Panel(Renderer& r);
  /// A felt-green full-screen panel backdrop with a dark vignette (sliced).
  static std::shared_ptr<Sprite> FeltPanel(Renderer& r);
  /// A thin gold outline frame (sliced).
  static std::shared_ptr<Sprite> Frame(Renderer& r);
  /// A dark inset well (slider tracks, input boxes; sliced).
  static std::shared_ptr<Sprite> Well(Renderer& r);
  /// A soft round knob (slider handle), a check box and its check mark.
  static std::shared_ptr<Sprite> Knob(Renderer& r);
  static std::shared_ptr<Sprite> CheckBox(Renderer& r);
  static std::shared_ptr<Sprite> CheckMark(Renderer& r);
  /// A five-pointed star, earned (gold) or not (dim outline).
  static std::shared_ptr<Sprite> Star(Renderer& r, bool earned);
  /// Gold glyph sheet of "0123456789+x%/" in equal cells; `GlyphRect` gives a cell in pixels.
  static std::shared_ptr<Sprite> GlyphSheet(Renderer& r);
  static Rect GlyphRect(char c);
  /// One glyph of the sheet as a sprite (unknown characters give '0').
  static std::shared_ptr<Sprite> Glyph(Renderer& r, char c);
  static constexpr const char* kGlyphs = "0123456789+x%/";
  static constexpr int kGlyphW = 64, kGlyphH = 88;
};

}  // namespace plat
