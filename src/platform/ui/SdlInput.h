#pragma once
// Turns SDL events into the toolkit's input events.
#include <optional>

#include "platform/ui/InputEvent.h"

union SDL_Event;
struct SDL_Window;

namespace plat {

/// Translates mouse, touch, wheel, key and text events; pointer positions are converted to
/// output pixels (`outputW`×`outputH`, which differ from window points on high-density
/// screens). Mouse events synthesised from touches are dropped (the touch itself counts).
class SdlInput {
 public:
  static std::optional<InputEvent> Translate(const SDL_Event& e, SDL_Window* window, int outputW,
                                             int outputH);
};

}  // namespace plat
