#pragma once
// One input event as the interface toolkit sees it (from SDL, a script or a test).
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace plat {

/// A pointer (mouse or finger), key or text event in output pixels, origin top-left, y down.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,        ///< `delta` holds the wheel steps (y up positive)
    KeyDown,      ///< `key` holds the key
    TextInput,    ///< `text` holds committed UTF-8 text
    TextEditing,  ///< `text` holds the IME composition (empty: composition ended)
  };
  /// Keys the toolkit understands; anything else is Other.
  enum class Key { Other, Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, A, C, V, X };

  Type type = Type::PointerMove;
  Vec2 pos;         ///< pointer position in pixels
  Vec2 delta;       ///< wheel steps
  int pointerId = 0;  ///< 0 for the mouse and the first finger (the primary pointer)
  Key key = Key::Other;
  bool shift = false, ctrl = false;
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
  static InputEvent KeyPress(Key k, bool shift = false, bool ctrl = false) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = k;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
  }
};

}  // namespace plat
