/*
 * Sizes and places the game's window through WindowFrame and hands its state to UserDataMgr. The
 * methods share `windowed_`: Open sets it, ToggleFullscreen and Resized refresh it only while the
 * window is not fullscreen, and Remember stores it. With a null window each method does nothing.
 */
#include "app/DesktopWindow.h"

#include <SDL.h>

#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"

using plat::WindowFrame;

void DesktopWindow::Open(std::optional<WindowFrame::Size> requested) {
  if (!window_) return;
  const UserData& u = UserDataMgr::UserData();
  plat::Rect usable = WindowFrame::UsableArea(window_);
  WindowFrame::Size extra = WindowFrame::FrameExtra(window_);
  // Room left for the content: a usable 1920x1040 with a 2x40 frame gives 1918x1000.
  WindowFrame::Size area{int(usable.width) - extra.width, int(usable.height) - extra.height};
  WindowFrame::Size size = requested ? *requested
                                     : WindowFrame::Choose(area, {u.WindowWidth, u.WindowHeight},
                                                           kAspect);
  WindowFrame::Place(window_, size);
  windowed_ = size;
  SDL_ShowWindow(window_);
  // The window manager's frame is known once the window is on screen: size and place it
  // again so that the title bar stays on the screen too.
  SDL_PumpEvents();
  WindowFrame::Size frame = WindowFrame::FrameExtra(window_);
  // A requested size is kept even if the frame has grown; only a chosen one is fitted again.
  if (!requested) {
    area = {int(usable.width) - frame.width, int(usable.height) - frame.height};
    size = WindowFrame::Choose(area, {u.WindowWidth, u.WindowHeight}, kAspect);
  }
  WindowFrame::Place(window_, size);
  windowed_ = size;
  plat::Log::Debug("Window: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  " on a usable screen of " + std::to_string(int(usable.width)) + "x" +
                  std::to_string(int(usable.height)));
  if (u.WindowFullscreen) WindowFrame::SetFullscreen(window_, true);
}

void DesktopWindow::ToggleFullscreen() {
  if (!window_) return;
  bool on = !WindowFrame::Fullscreen(window_);
  // Read before the switch, while the window still has its windowed size.
  if (on) windowed_ = WindowFrame::Current(window_);
  WindowFrame::SetFullscreen(window_, on);
  Remember();
}

void DesktopWindow::Resized() {
  // Skipping fullscreen sizes keeps the one to return to.
  if (window_ && !WindowFrame::Fullscreen(window_)) windowed_ = WindowFrame::Current(window_);
}

void DesktopWindow::Remember() {
  if (!window_) return;
  UserDataMgr::SetWindow(windowed_.width, windowed_.height, WindowFrame::Fullscreen(window_));
}
