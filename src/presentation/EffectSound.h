#pragma once
// The one door from the effects to the game's sounds.
#include "foundation/SE.h"

/// Plays effect sounds through the scene's AudioMgr; without one (tests, galleries) it is
/// silent. SE::none plays nothing.
class EffectSound {
 public:
  static void Play(SE se);
};
