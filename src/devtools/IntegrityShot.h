#pragma once
// One random full-power shot on the real table, checked for physical soundness.
#include <cstdint>
#include <string>

/// Fires a random full-power shot among randomly placed balls and checks, at every step, that
/// no two balls come closer than two radii minus `kOverlap`, no ball goes into a cushion or off
/// the cloth unless pocketed, every value stays finite, and everything comes to rest. Shared
/// by the integrity test and the breakbot tool; a shot is fully defined by its seed.
class IntegrityShot {
 public:
  /// How far two balls (or a ball and a cushion) may go into each other. The world stops a
  /// sub-step at each new contact, so even full power (0.35 units a sub-step) stays far inside.
  static constexpr double kOverlap = 0.3;

  struct Result {
    std::string problem;  ///< empty when the shot stayed sound
    double closest = 1e9; ///< smallest centre distance of two balls on the cloth
    double deepest = 0;   ///< furthest a ball on the cloth went past the playing area
    double rest = -1;     ///< seconds until everything rested (-1: never)
    int pocketed = 0;     ///< balls removed by the pocket bottoms
  };

  /// Runs the shot of `seed` with `balls` balls for at most `seconds`; checks after every
  /// sub-step, or after every whole fixed step (as the game steps) when `fixedSteps`.
  static Result Run(uint32_t seed, int balls, double seconds, bool fixedSteps = false);
};
