#pragma once
// A text element drawn with the game's font.
#include <string>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace plat {

/// UTF-8 text in the element's rectangle: size in UI units, horizontal and vertical alignment,
/// wrapping at the rectangle's width, outline or shadow. Rendered textures are cached by the
/// text renderer, so an unchanged text costs one textured quad per frame.
class Text : public Graphic {
 public:
  enum class VAlign { Top, Middle, Bottom };

  std::string text;
  double fontSize = 36;
  TextAlign align = TextAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  bool bold = false;
  int outline = 0;  ///< outline width in UI units
  Color outlineColor = Color::Black();
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  /// An unwrapped text wider than 92 % of its rectangle is drawn at a smaller size that fits
  /// there (longer words of other languages stay inside their buttons).
  bool shrinkToFit = true;
  /// Characters made ready in this text's look whenever it is first drawn at a size (a
  /// counter's digits): a later text of them then finds its glyphs made and its fonts open,
  /// instead of making them in the frame it first shows. Made, never drawn; it is made even
  /// while `text` is empty.
  std::string prepared;

  Text() { raycastTarget = false; }
  void Draw(UiDrawContext& ctx, const UiMapping& map, Rect screenRect, float alpha) override;
  /// Width in UI units of the first `bytes` bytes of the text at this size (caret placement).
  double MeasurePrefix(TextRenderer& tr, const std::string& shown, size_t bytes,
                       double pixelsPerUnit) const;

 private:
  int preparedSize_ = 0;  // the pixel size `prepared` was last made at
};

}  // namespace plat
