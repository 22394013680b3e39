#pragma once
// Pausing the game for one or more reasons at once (the window out of sight, the pause window).

/// While any reason holds, the time scale is 0 (physics, routines, tweens and delayed calls
/// stop) and the music is ducked; when the last reason ends, the time scale in force before the
/// pause comes back (a replay paused by its own button stays paused). Each game (context) has
/// its own reasons.
class GamePause {
 public:
  /// Why the game is paused; reasons combine.
  enum class Reason : unsigned { Focus = 1, Menu = 2 };

  /// Starts or ends one reason; repeating the current state changes nothing.
  static void Set(Reason reason, bool on);
  static bool Has(Reason reason) { return (S().reasons & unsigned(reason)) != 0; }
  static bool Paused() { return S().reasons != 0; }
  /// Forgets every reason without touching the time scale (a new main scene, tests).
  static void Reset() { S().reasons = 0; }

 private:
  /// One game's pause.
  struct State {
    unsigned reasons = 0;
    double savedScale = 1;  // the time scale before the pause
  };
  /// The running game's State.
  static State& S();
};
