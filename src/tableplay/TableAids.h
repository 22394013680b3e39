#pragma once
// The play screen's aids on the table: longer aim line, undo, moving the cue ball.

class GameMgr;

/// Decides for one GameMgr (which forwards its Use* calls here) whether an aid may act now and
/// spends it through the profile (UserDataMgr refuses at a count of 0; the event it raises then
/// lets GameMgr apply the aid). An aid acts only while a level waits for the next shot and no
/// replay plays. The cue-ball move is granted first and paid only once the ball really moves.
class TableAids {
 public:
  explicit TableAids(GameMgr& mgr) : mgr_(mgr) {}

  /// The longer line: refused while it is already on for this shot.
  bool UseLengtheningLine();
  /// The undo: refused without a shot to take back, or when this shot was already undone.
  bool UseRegretBall();
  /// Moving the cue ball: refused while the move is already allowed or none is left.
  bool UseMoveMainBall();
  /// A granted move waits to be paid.
  bool MoveAidPending() const { return moveAidPending_; }
  /// The cue ball was placed by hand: a granted move is paid when it `moved`.
  void MainBallPlaced(bool moved);
  /// A shot, an undo or a new level withdraws a granted move for free.
  void WithdrawMove() { moveAidPending_ = false; }

 private:
  bool Allowed() const;

  GameMgr& mgr_;
  bool moveAidPending_ = false;
};
