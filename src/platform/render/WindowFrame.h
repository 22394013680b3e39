#pragma once
// Size, place and fullscreen state of the game's window on the desktop.
#include "platform/core/Math.h"

struct SDL_Window;

namespace plat {

/// Window sizes are in the desktop's window units (points on high-density screens, where the
/// drawable has more pixels than the window has units).
class WindowFrame {
 public:
  /// A window's inner size.
  struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
  };

  /// The tallest size of `aspect` (width ÷ height) that fits inside `area`.
  static Size TallestFit(Size area, double aspect);
  /// A remembered size when it is given (both sides > 0), scaled down to fit `area` keeping its
  /// shape; otherwise TallestFit. Never smaller than 64 units a side.
  static Size Choose(Size area, Size remembered, double aspect);

  /// Where a portrait game of `aspect` draws in an output of `w`×`h` pixels: all of it when
  /// the output is as narrow or narrower, else the tallest such area in the middle.
  static Rect PortraitArea(int w, int h, double aspect);

  /// The usable part of the window's display (without panels and docks).
  static Rect UsableArea(SDL_Window* window);
  /// Room the window manager's frame takes around `window` (0 when unknown).
  static Size FrameExtra(SDL_Window* window);
  /// Gives the window the inner `size` and centres it, frame included, in the usable area.
  static void Place(SDL_Window* window, Size size);
  /// Fullscreen on the desktop's resolution, or back to the window.
  static bool Fullscreen(SDL_Window* window);
  static void SetFullscreen(SDL_Window* window, bool on);
  /// The window's inner size now.
  static Size Current(SDL_Window* window);
};

}  // namespace plat
