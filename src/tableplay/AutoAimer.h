#pragma once
// Auto-aim: turns the cue toward a ball the player can pocket.

class BallCtl;
class GameMgr;

/// Chooses the cue's direction on the table of one GameMgr (which forwards its AutoAim calls
/// here). Candidates are shuffled with the level's own random stream, so a level aims the same
/// way every time it is played.
class AutoAimer {
 public:
  explicit AutoAimer(GameMgr& mgr) : mgr_(mgr) {}

  /// For the coming shot: a target ball that can be cut into a near pocket along free paths,
  /// else straight at a target ball, else toward world back. Hero levels keep the aim.
  void Aim();
  /// Toward a tapped ball: into a pocket when it can, else at its centre.
  void Aim(const BallCtl* ballCtl);
  /// Aims the cue ball so that `ballCtl` goes into the first pocket it can reach; false if none.
  bool SelectBallBag(const BallCtl* ballCtl);
  /// A ball auto-aim may choose: of the target kind, or any but the black ball before one is set.
  static bool IsCandidate(const BallCtl& ball);

 private:
  GameMgr& mgr_;
};
