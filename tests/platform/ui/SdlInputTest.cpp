// SDL's window and key events as the program sees them.
#include "platform/ui/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

using plat::InputEvent;
using plat::SdlInput;
using T = InputEvent::Type;

// Several SDL events fold into one: minimized and hidden both become Hidden, restored and shown
// both become Shown. Moves and size changes give an empty result.
TEST(SdlInput, WindowEventsBecomeFocusAndVisibilityEvents) {
  struct Case {
    Uint8 sdl;
    std::optional<T> want;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, T::FocusLost}, {SDL_WINDOWEVENT_FOCUS_GAINED, T::FocusGained},
      {SDL_WINDOWEVENT_MINIMIZED, T::Hidden},     {SDL_WINDOWEVENT_HIDDEN, T::Hidden},
      {SDL_WINDOWEVENT_RESTORED, T::Shown},       {SDL_WINDOWEVENT_SHOWN, T::Shown},
      {SDL_WINDOWEVENT_MOVED, std::nullopt},      {SDL_WINDOWEVENT_SIZE_CHANGED, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.sdl));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.sdl;
    auto got = SdlInput::Translate(e, nullptr, 100, 100);
    // Comparing presence first, and stopping on a mismatch, means that a result below guarantees a
    // value in c.want to dereference.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->type, *c.want);
    }
  }
}

// A modifier from either side of the keyboard sets the same flag: left Alt gives alt, right Shift
// gives shift. A key with no entry of its own, such as q, still yields an event, with Key::Other.
TEST(SdlInput, KeysCarryTheirModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    InputEvent::Key key;
    bool shift, alt;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, InputEvent::Key::Escape, false, false},
      {SDLK_F11, KMOD_NONE, InputEvent::Key::F11, false, false},
      {SDLK_RETURN, KMOD_LALT, InputEvent::Key::Enter, false, true},
      {SDLK_LEFT, KMOD_RSHIFT, InputEvent::Key::Left, true, false},
      {SDLK_UP, KMOD_NONE, InputEvent::Key::Up, false, false},
      {SDLK_q, KMOD_NONE, InputEvent::Key::Other, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    e.key.keysym.mod = c.mod;
    auto got = SdlInput::Translate(e, nullptr, 100, 100);
    // Stops here on an empty result, since the checks below dereference it.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->key, c.key);
    EXPECT_EQ(got->shift, c.shift);
    EXPECT_EQ(got->alt, c.alt);
  }
}
