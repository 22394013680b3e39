#pragma once
// Object tag texts used by the game.
#include <string>

/// Tag constants of scene objects.
class TagMgr {
 public:
  static inline const std::string MainBall{"MainBall"};  // the cue ball
  static inline const std::string Ball{"Ball"};          // every object ball
  static inline const std::string Edge{"Edge"};          // cushions
  static inline const std::string AutoAim{"AutoAim"};
  static inline const std::string Table{"Table"};
  static inline const std::string Area{"Area"};  // the landing area
  /// The selectable marker object under each ball.
  static inline const std::string BallIncidentalCtl{"BallIncidentalCtl"};
};
