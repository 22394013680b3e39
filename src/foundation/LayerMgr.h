#pragma once
// Physics layer numbers used by the game.
#include <cstdint>

/// Layer constants; which layers collide is set up with the scene.
class LayerMgr {
 public:
  /// The cue ball while it rests and during a shot until it reaches the ghost-ball point.
  static constexpr int32_t Hide = 8;
  /// Reserved; nothing sets or tests it.
  static constexpr int32_t Collision = 9;
  /// Trigger zones; left out of the aiming and auto-aim sphere casts.
  static constexpr int32_t Tigger = 10;
  /// Reserved; nothing sets or tests it.
  static constexpr int32_t Other = 11;
  /// The table bed; left out of the aiming and auto-aim sphere casts.
  static constexpr int32_t TableBottom = 12;
  /// A pocketed ball once its drop animation ends; left out of the aiming sphere cast.
  static constexpr int32_t Tube = 13;
  /// The cue ball from the ghost-ball point until all balls stop; its copy in the preview.
  static constexpr int32_t MainBall = 14;
  /// The collider that guards the cue ball.
  static constexpr int32_t MainBallProtect = 15;
};
