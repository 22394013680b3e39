#pragma once
// The desktop program's keys and window events, after the interface has had its turn.
#include "platform/ui/InputEvent.h"

/// Escape goes back (BackNav); Left and Right turn the cue finely while the player aims (Shift:
/// ten times as far); F11 and Alt+Enter ask the program for fullscreen; losing the keyboard
/// focus or the window being hidden pauses the game until both are back (each game keeps its
/// own window state).
class DesktopControls {
 public:
  /// Degrees one arrow press turns the cue; Shift multiplies by kShiftFactor.
  static constexpr double kTurnDegrees = 0.2;
  static constexpr double kShiftFactor = 10;

  /// What the program does with an event.
  enum class Outcome { Unused, Used, ToggleFullscreen };
  static Outcome Handle(const plat::InputEvent& e);
  /// Turns the cue by `degrees` (positive: counter-clockwise on screen) when the player is
  /// aiming; false when nothing turned.
  static bool TurnCue(double degrees);
  /// True while the window is out of focus or hidden.
  static bool OutOfSight() { return S().focusLost || S().hidden; }
  /// True while the window is hidden or minimised (nothing needs drawing).
  static bool Hidden() { return S().hidden; }
  /// Forgets the window state (a new main scene, tests).
  static void Reset() { S() = {}; }

 private:
  /// One game's window state.
  struct State {
    bool focusLost = false;
    bool hidden = false;
  };
  /// The running game's State.
  static State& S();
  static void UpdatePause();
};
