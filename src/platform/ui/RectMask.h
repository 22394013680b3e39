#pragma once
// Clips the drawing and the pointer of an element's children to its rectangle.
#include "platform/core/Component.h"

namespace plat {

/// Children are drawn and hit only inside this element's rectangle (scroll view ports).
class RectMask : public Component {};

}  // namespace plat
