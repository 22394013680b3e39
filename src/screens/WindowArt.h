#pragma once
// The shared look of the small windows: a dimmed backdrop, a framed panel and its buttons.
#include <functional>
#include <string>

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
  /// A full-screen window object under `canvas` (inactive) whose dim backdrop takes every touch.
  static plat::GameObject* Root(plat::GameObject* canvas, const std::string& name);
  /// The framed panel with its title, centred in the window.
  static plat::Image* Panel(plat::GameObject* root, plat::Renderer* r, plat::Vec2 size,
                            const std::string& title);
  static plat::Text* Label(plat::GameObject* parent, plat::Renderer* r, const std::string& text,
                           plat::Vec2 pos, double fontSize, plat::Color color);
  /// A button whose click runs `onClick`.
  static plat::Button* Action(plat::GameObject* parent, plat::Renderer* r,
                              const std::string& name, const std::string& label, plat::Vec2 pos,
                              plat::UiArt::ButtonKind kind, std::function<void()> onClick,
                              plat::Vec2 size = {340, 120});
};
