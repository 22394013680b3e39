#pragma once
// A window that only covers the screens so touches cannot reach them.
#include "screens/WindowBase.h"

/// Laid over everything while a shot is played; it has no behaviour of its own (its
/// full-screen image catches the pointer).
class LockMaskWindow : public WindowBase {};
