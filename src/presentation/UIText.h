#pragma once
// A text drawn with picture glyphs instead of a font.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace plat {
class GameObject;
class RectTransform;
struct Sprite;
class Text;
}  // namespace plat

/// Draws the string held by the text component on its own object with one glyph image per
/// character (sprite fileNamePrefix + character of the sheet path_imageFile), made from the
/// glyph template as children; the object's layout settings arrange them in a row and its own
/// rectangle is as wide as the glyphs together. The text component itself is not drawn.
/// Characters without a glyph are skipped (one log line per rebuilt text names them).
class UIText : public plat::Component {
 public:
  /// Template of one glyph image (a rectangle with an image).
  std::string path_imageTemplate = "Prefabs/UIText/UITextImage";
  /// Sprite sheet of the glyphs and the prefix of their sprite names.
  std::string path_imageFile = "UI/artwords01";
  std::string fileNamePrefix = "artwords01_";

  /// Sets the string to draw; the glyphs follow on the next frame.
  void SetText(const std::string& content);
  /// The string of the text component ("" without one).
  std::string GetText() const;
  /// The glyph images shown now, in string order.
  std::vector<plat::GameObject*> Glyphs() const;

  void Awake() override;
  /// Rebuilds the glyphs when the string has changed since the last rebuild.
  void Update() override;

 private:
  void Rebuild();

  bool hasImageTemplate_ = false;  // the glyph template exists
  std::vector<std::weak_ptr<plat::GameObject>> imageGoList;
  std::map<std::string, std::shared_ptr<plat::Sprite>> spriteDict;
  std::weak_ptr<plat::Text> text_content;
  std::string oldContent;
  std::weak_ptr<plat::RectTransform> rect;
};
