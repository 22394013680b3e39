#pragma once
// Ready-made player profiles for pictures of the screens around the levels.
#include <string>

/// Puts a made-up progress into the running game's profile and saves it (development runs
/// only; no player can reach it).
class DemoProfile {
 public:
  /// "veteran": normal levels 1–14 passed with crowns on 1–6 (the first crown chest full),
  /// hero levels 1–7 passed with 20 stars (the first hero map's chest full), 24 500 gold,
  /// cue 3 in use, cloths 1 and 2 owned and cloth 2 in use, full energy.
  /// False (nothing changed) for an unknown name.
  static bool Apply(const std::string& name);
};
