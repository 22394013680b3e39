#pragma once
// The back key (Escape): one step back through the screens each time it is pressed.

/// Each press does the first of these that applies: close the top window (each window decides
/// what closing means: a result window collects, the retry window quits); in a replay go back
/// to the replay browser, from the browser to the title; on the play screen open its pause
/// window; on the level choice or the map list go to the title; on the title ask whether to quit.
/// Screens that are still fading take no back step.
class BackNav {
 public:
  /// What a press did.
  enum class Step { None, ClosedWindow, LeftReplay, Paused, ToTitle, AskedQuit };

  static Step Back();
  /// Ends the level: the play screen fades out, the level choice fades in and the table is
  /// cleared.
  static void LeaveLevel();
  /// Shows the screen a player goes back to from a level.
  static void ShowLevelChoice();
};
