#pragma once
// The rules that judge a shot, as pure functions from what happened to a verdict. Table play
// gathers the facts and applies the verdict (records, sounds, effects, windows).
#include <optional>

#include "leveldata/BallType.h"

/// Judges the three moments of a shot: a target-kind ball went down, every ball stopped, and
/// the landing area is done. Nothing here touches a scene.
class ShotReferee {
 public:
  /// An object ball went down while `target` was the shot's kind.
  struct Classified {
    /// The target kind from now on (chosen by the first solid or striped ball pocketed).
    BallType target = BallType::None;
    /// The ball counts as a target ball; otherwise it is a foul.
    bool isTarget = false;
  };
  static Classified ClassifyDrop(BallType target, BallType ball);

  /// A ball of the target kind went down.
  struct TargetDrop {
    /// The shot was still legal when the ball dropped.
    bool legal = true;
    /// The cue ball's last contact before this ball was a cushion.
    bool cueCameOffCushion = false;
    /// The ball touched a cushion during the shot.
    bool ballTouchedCushion = false;
    /// The cue ball touched the ball during the shot.
    bool touchedByCue = false;
    /// Target-kind balls down in this shot, this one included.
    int targetDrops = 1;
    /// The shot is the level's first.
    bool firstShot = false;
  };
  /// What a target drop counts for; all false in a shot that is already a foul.
  struct DropVerdict {
    bool combo = false;         // one more in the combo chain
    bool barbBall = false;      // off a cushion straight onto the ball
    bool turnOverBall = false;  // the ball came off a cushion
    bool relayBall = false;     // the cue ball never touched it
    bool severalBalls = false;  // two or more target balls down in one legal shot
    bool firstIntoBag = false;  // pocketed in the level's first shot
    bool intoBag = false;       // pocketed in a legal shot
    bool hollowBall = false;    // pocketed without touching a cushion
  };
  static DropVerdict JudgeTargetDrop(const TargetDrop& drop);

  /// The table when every ball has stopped.
  struct AtRest {
    /// Target kind the shot was played for (None before a kind is chosen).
    BallType target = BallType::None;
    /// A ball of the target kind went down in this shot.
    bool targetDropped = false;
    /// The shot is still legal, and its combo count.
    bool legal = true;
    int combo = 0;
    /// The level has a black ball, and where it is now.
    bool levelHasBlack = false;
    bool blackOnTable = false;
    bool blackWaiting = false;
    /// Balls of the object kinds on the table and waiting off it.
    bool pureOnTable = false;
    bool pureWaiting = false;
    bool flowerOnTable = false;
    bool flowerWaiting = false;
    /// Balls short of the count the level started with (counted before a black ball comes
    /// back), and balls waiting to come on.
    int missingBalls = 0;
    int waitingBalls = 0;
    /// The level was already won earlier in this shot.
    bool won = false;
  };
  /// What happens when every ball has stopped.
  struct StopVerdict {
    /// No target ball went down: the shot is a foul and loses its crown.
    bool foul = false;
    /// The running combo breaks (its chain is emptied and ComboInterrupt raised).
    bool comboBroken = false;
    /// The black ball went down early and comes back at its level position.
    bool returnBlack = false;
    /// Returning the black ball ends a legal shot's combo (the shot turns illegal and
    /// ComboInterrupt is raised).
    bool blackReturnBreaksCombo = false;
    /// The target kind changes (to the black ball once its kind is cleared).
    std::optional<BallType> newTarget;
    /// Waiting balls to bring onto the table, in their order.
    int bringIn = 0;
    /// The level is won.
    bool win = false;
  };
  static StopVerdict JudgeAllStopped(const AtRest& rest);

  /// The shot's end, once the landing area is done.
  struct ShotEnd {
    bool legal = true;
    /// Target-kind balls down in this shot.
    int targetDrops = 0;
    /// The level was won in this shot.
    bool won = false;
    /// The cue ball is down a pocket.
    bool cuePocketed = false;
  };
  /// How the shot closes.
  enum class Outcome {
    Win,       // the level is won
    TakeBack,  // a winning shot that also pocketed the cue ball: undone, and a life lost
    Next,      // the next shot is aimed
  };
  struct EndVerdict {
    /// Two or more target balls in one legal shot.
    bool manyBall = false;
    Outcome outcome = Outcome::Next;
    /// A life is lost (a foul, or the taken-back win).
    bool loseLife = false;
  };
  static EndVerdict JudgeShotEnd(const ShotEnd& end);
};
