#pragma once
// The game's window on the desktop: its first size and place, fullscreen, and remembering both.
#include <optional>

#include "platform/render/WindowFrame.h"

struct SDL_Window;

/// Works on the renderer's window. The size and the fullscreen state live in the profile, so
/// the next start opens the window as it was left.
class DesktopWindow {
 public:
  /// The game is a portrait game: its window keeps the phone's 9:16 by default.
  static constexpr double kAspect = 9.0 / 16.0;

  explicit DesktopWindow(SDL_Window* window) : window_(window) {}
  /// Sizes the window (the command line's size, else the remembered one, else the tallest
  /// 9:16 that fits the usable screen), centres it, restores fullscreen and shows it.
  void Open(std::optional<plat::WindowFrame::Size> requested);
  /// Fullscreen on or off (F11, Alt+Enter); remembered at once.
  void ToggleFullscreen();
  /// Follows a size change of the window (remembers the windowed size).
  void Resized();
  /// Writes the windowed size and the fullscreen state into the profile (saved when changed).
  void Remember();

 private:
  SDL_Window* window_;
  plat::WindowFrame::Size windowed_;  ///< the last size while not fullscreen
};
