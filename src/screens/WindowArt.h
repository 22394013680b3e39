#pragma once
// The shared look of the small windows: a dimmed backdrop, a framed panel and its buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiArt.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Renderer;
class Text;
}  // namespace plat

/// Builders used by the windows' Create functions.
class WindowArt {
 public:
  /// A full-screen window object under `canvas` (inactive) whose dim backdrop takes every touch;
  /// the dim is the interface's backdrop (what lies below it is kept while it shows).
  static plat::GameObject* Root(plat::GameObject* canvas, const std::string& name);
  /// The framed panel with its title (a language-table id), centred in the window.
  static plat::Image* Panel(plat::GameObject* root, plat::Renderer* r, plat::Vec2 size,
                            int titleId);
  /// A label whose text the window writes itself (numbers, formats).
  static plat::Text* Label(plat::GameObject* parent, plat::Renderer* r, const std::string& text,
                           plat::Vec2 pos, double fontSize, plat::Color color);
  /// A label showing a language-table text (its "{0}" … filled from `args`).
  static plat::Text* Label(plat::GameObject* parent, plat::Renderer* r, int textId,
                           plat::Vec2 pos, double fontSize, plat::Color color,
                           std::vector<std::string> args = {});
  /// A button whose click runs `onClick`; its caption is a language-table text.
  static plat::Button* Action(plat::GameObject* parent, plat::Renderer* r,
                              const std::string& name, int labelId, plat::Vec2 pos,
                              plat::UiArt::ButtonKind kind, std::function<void()> onClick,
                              plat::Vec2 size = {340, 120}, std::vector<std::string> args = {});
  /// One button of a row: its object name, caption (a language-table id), look and action.
  struct RowButton {
    std::string name;
    int labelId;
    plat::UiArt::ButtonKind kind;
    std::function<void()> onClick;
  };
  /// Buttons of one `size` side by side at height `y`, `step` apart centre to centre and
  /// centred as a row; returned in order.
  static std::vector<plat::Button*> Row(plat::GameObject* parent, plat::Renderer* r, double y,
                                        double step, plat::Vec2 size,
                                        std::vector<RowButton> buttons);
  /// The x of button `i` of a centred row of `count` buttons `step` apart.
  static double RowX(size_t i, size_t count, double step);
};
