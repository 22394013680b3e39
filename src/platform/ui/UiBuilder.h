#pragma once
// Builds interface elements in the game's look (screens, the gallery, tests).
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiArt.h"

namespace plat {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Renderer;
class Scene;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class ToggleGroup;

/// Makes ready-wired elements. Positions are anchored positions from the parent's centre
/// (UI units, y up). Without a renderer, images are flat colours (tests, no pictures).
class UiBuilder {
 public:
  UiBuilder(Scene& scene, Renderer* renderer) : scene_(scene), r_(renderer) {}

  /// A screen-space canvas root (reference 1080×1920, fitted by width).
  Canvas* MakeCanvas(const std::string& name, int sortOrder = 0);
  /// A plain element.
  RectTransform* MakeRect(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {});
  /// An element filling its parent.
  RectTransform* MakeFill(GameObject* parent, const std::string& name);
  Image* MakeImage(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                   std::shared_ptr<Sprite> sprite, Color color = Color::White());
  /// Gives an image its picture and tint; a picture with borders is drawn sliced.
  static void SetPicture(Image& img, std::shared_ptr<Sprite> sprite, Color color);
  Text* MakeText(GameObject* parent, const std::string& name, const std::string& text,
                 Vec2 size, Vec2 pos, double fontSize = 40, Color color = Color::White());
  Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                     Vec2 size, Vec2 pos, UiArt::ButtonKind kind = UiArt::ButtonKind::Gold);
  Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label,
                     Vec2 pos, ToggleGroup* group = nullptr);
  Slider* MakeSlider(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos);
  /// A scroll view with a masked viewport and a content of `contentSize`; scrollbars on the
  /// scrolling axes.
  ScrollRect* MakeScrollView(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                             Vec2 contentSize, bool horizontal, bool vertical);
  InputField* MakeInput(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                        const std::string& placeholder);
  Dropdown* MakeDropdown(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                         std::vector<std::string> options);
  /// A window panel (navy, gold rim) with a title.
  Image* MakeWindowPanel(GameObject* parent, const std::string& name, Vec2 size,
                         const std::string& title);

 private:
  std::shared_ptr<Sprite> Art(std::shared_ptr<Sprite> (*make)(Renderer&));
  Scene& scene_;
  Renderer* r_;
};

}  // namespace plat
