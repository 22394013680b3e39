/*
 * Maps one SDL event to at most one toolkit event and keeps no state between calls. Mouse
 * positions arrive in window points and are scaled to output pixels, while finger positions arrive
 * as fractions of the window. Events with no counterpart give an empty result.
 */
#include "platform/ui/SdlInput.h"

#include <SDL.h>

namespace plat {
namespace {

InputEvent::Key MapKey(SDL_Keycode k) {
  using K = InputEvent::Key;
  // Key codes follow the keyboard layout, so the letter cases match the letter typed, not a
  // physical place on the keyboard.
  switch (k) {
    case SDLK_BACKSPACE: return K::Backspace;
    case SDLK_DELETE: return K::Delete;
    case SDLK_LEFT: return K::Left;
    case SDLK_RIGHT: return K::Right;
    case SDLK_UP: return K::Up;
    case SDLK_DOWN: return K::Down;
    case SDLK_F11: return K::F11;
    case SDLK_HOME: return K::Home;
    case SDLK_END: return K::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return K::Enter;
    case SDLK_ESCAPE: return K::Escape;
    case SDLK_TAB: return K::Tab;
    case SDLK_a: return K::A;
    case SDLK_c: return K::C;
    case SDLK_v: return K::V;
    case SDLK_x: return K::X;
    default: return K::Other;
  }
}

}  // namespace

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& e, SDL_Window* window, int ow,
                                              int oh) {
  // Without a window both sizes stay equal and the factors below are 1.
  int ww = ow, wh = oh;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  // An output 1600 wide over a window 800 wide gives kx 2, so mouse x 100 becomes 200.
  double kx = ww > 0 ? double(ow) / ww : 1, ky = wh > 0 ? double(oh) / wh : 1;
  InputEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A tap also arrives as finger events, handled below, so letting its mouse copy through
      // would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return {};
      ev = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down({e.button.x * kx, e.button.y * ky})
                                         : InputEvent::Up({e.button.x * kx, e.button.y * ky});
      return ev;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
      return InputEvent::Move({e.motion.x * kx, e.motion.y * ky});
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger 0 of the touch screen is the primary pointer; others count from 1.
      int id = int(e.tfinger.fingerId);
      // Already a 0..1 fraction, so it takes the output size and not kx, ky.
      Vec2 p{e.tfinger.x * ow, e.tfinger.y * oh};
      auto t = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
               : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                        : InputEvent::Type::PointerMove;
      return InputEvent::Pointer(t, p, id < 0 ? 0 : id);
    }
    case SDL_MOUSEWHEEL: {
      // The event's x and y are scroll amounts; the pointer's place has to be asked for
      // separately, in window points.
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      ev.type = InputEvent::Type::Wheel;
      ev.pos = {mx * kx, my * ky};
      ev.delta = {double(e.wheel.x), double(e.wheel.y)};
      return ev;
    }
    case SDL_KEYDOWN:
      ev = InputEvent::KeyPress(MapKey(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0,
                                (e.key.keysym.mod & KMOD_CTRL) != 0,
                                (e.key.keysym.mod & KMOD_ALT) != 0);
      return ev;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return InputEvent::Window(InputEvent::Type::FocusLost);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return InputEvent::Window(InputEvent::Type::FocusGained);
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimised and hidden windows are reported alike, as are restored and shown ones.
        case SDL_WINDOWEVENT_HIDDEN: return InputEvent::Window(InputEvent::Type::Hidden);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return InputEvent::Window(InputEvent::Type::Shown);
        default: return {};
      }
    case SDL_TEXTINPUT: return InputEvent::Text(e.text.text);
    case SDL_TEXTEDITING:
      // Text still being composed in an input method; finished text comes as SDL_TEXTINPUT.
      ev.type = InputEvent::Type::TextEditing;
      ev.text = e.edit.text;
      return ev;
    default: return {};
  }
}

}  // namespace plat
