#pragma once
// One input event as the interface toolkit sees it (from SDL, a script or a test).
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace plat {

/// A pointer (mouse or finger), key, text or window event; positions in output pixels, origin
/// top-left, y down.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,        ///< `delta` holds the wheel steps (y up positive)
    KeyDown,      ///< `key` holds the key
    TextInput,    ///< `text` holds committed UTF-8 text
    TextEditing,  ///< `text` holds the IME composition (empty: composition ended)
    FocusLost,    ///< the window no longer receives the keyboard (another program has it)
    FocusGained,  ///< the window receives the keyboard again
    Hidden,       ///< the window was minimised or hidden: nothing of it is seen
    Shown,        ///< the window is seen again
  };
  /// Keys the toolkit understands; anything else is Other.
  enum class Key {
    Other, Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Escape, Tab, F11, A, C, V, X
  };

  Type type = Type::PointerMove;
  Vec2 pos;         ///< pointer position in pixels
  Vec2 delta;       ///< wheel steps
  int pointerId = 0;  ///< 0 for the mouse and the first finger (the primary pointer)
  Key key = Key::Other;
  bool shift = false, ctrl = false, alt = false;
  std::string text;

  static InputEvent Pointer(Type t, Vec2 p, int id) {
    InputEvent e;
    e.type = t;
    e.pos = p;
    e.pointerId = id;
    return e;
  }
  static InputEvent Down(Vec2 p, int id = 0) { return Pointer(Type::PointerDown, p, id); }
  static InputEvent Move(Vec2 p, int id = 0) { return Pointer(Type::PointerMove, p, id); }
  static InputEvent Up(Vec2 p, int id = 0) { return Pointer(Type::PointerUp, p, id); }
  static InputEvent Text(std::string t) {
    InputEvent e;
    e.type = Type::TextInput;
    e.text = std::move(t);
    return e;
  }
  static InputEvent KeyPress(Key k, bool shift = false, bool ctrl = false, bool alt = false) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = k;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    return e;
  }
  /// A window event without position (FocusLost, FocusGained, Hidden, Shown).
  static InputEvent Window(Type t) {
    InputEvent e;
    e.type = t;
    return e;
  }
};

}  // namespace plat
