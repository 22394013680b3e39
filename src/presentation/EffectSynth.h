#pragma once
// Recipes of the game's sound effects.
#include <optional>
#include <vector>

#include "foundation/SE.h"

/// Makes the raw mono samples (44.1 kHz) of one effect; levels are set afterwards by AudioBank.
/// Every recipe is deterministic: the same member always gives the same samples.
class EffectSynth {
 public:
  /// The samples of `se`; nullopt for SE::none and values without a member.
  static std::optional<std::vector<float>> Render(SE se);
};
