#pragma once
// The game's rules on top of one ball's physics body: slowing, stopping, contacts, pocketing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "foundation/SE.h"
#include "leveldata/Ball.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Rigidbody;
}  // namespace plat
class BallBagCtl;
class BallIncidentalCtl;
class EdgeCtl;

/// Controller of one ball (base of BallCtl and MainBallCtl). Everything that decides where the
/// ball goes runs in fixed steps: the speed and spin cuts, and the 0.1 s rest checks, which are
/// counted in fixed steps rather than frame time so that the outcome never depends on the frame
/// rate. Only the move flag (which gates the next shot, not the motion) follows frame time.
class BallCtlBase : public plat::Component {
 public:
  /// Set on the copies used by the trajectory preview (see MakeSimulationCopy): such a copy
  /// listens to no game event, plays no sound, judges nothing and is placed exactly where asked.
  bool isPhysiceSimulate = false;
  /// The ball's body (on the same object, so it lives as long as this controller).
  plat::Rigidbody* rgd = nullptr;
  /// The ball's record; SetPos writes the new X and Z into it.
  ::Ball Ball;
  /// The companion object that follows the ball and takes taps.
  std::weak_ptr<::BallIncidentalCtl> ballIncidentalCtl;
  /// Linear and angular speed seen at the previous fixed step.
  double lastSpeed = 0;
  double lastRotate = 0;
  /// Seconds of slowing down accumulated toward the next speed or spin cut.
  double speedTime = 0;
  double rotateTime = 0;
  /// Speed and spin below which the cuts start.
  double speedAttenuation = 10;
  double rotateAttenuation = 40;
  /// Cushions touched during the current shot, in order, repeats included.
  std::vector<std::weak_ptr<EdgeCtl>> collisionEdgeList;
  /// Records of the balls touched during the current shot, in order, repeats included.
  std::vector<::Ball> collisionBallList;
  /// Every ball or cushion touched (also outside shots), in order, repeats included.
  std::vector<std::weak_ptr<plat::GameObject>> collisionAllList;
  /// The ball moves; cleared 0.1 s after it is fully at rest.
  bool IsMove = false;
  /// A drop into a pocket has started (a ball goes down once; cleared when it is placed again).
  bool InBag() const { return inBag_; }

  /// Places the ball at (X, 0, Z) of `ball` (or the nearest free spot), turns it, keeps a copy
  /// of the record and starts listening to the game's events (a preview copy: none of this but
  /// the exact placement and the record).
  void Init(const ::Ball& ball);
  /// Marks the ball as a trajectory-preview copy and drops any event it already listens to.
  void MakeSimulationCopy();
  /// A kept preview copy forgets its last preview: every field back to a new controller's.
  virtual void ResetSimulationCopy();
  /// Takes over the motion rules' state of `from` (step count, pending cuts and sleeps, the
  /// speeds and times they compare against), so a preview copy runs on from the same point.
  void CopyRulesState(const BallCtlBase& from);
  /// Moves the ball to the free spot nearest `pos` and writes the result into Ball.X / Ball.Z.
  void SetPos(plat::Vec3 pos);
  /// Starts the drop into the pocket: drawn to its drop point over the following fixed steps,
  /// then it falls down the tube. Run by the ball's own fixed steps, so a preview copy in a
  /// world stepped by hand drops exactly as the real ball does.
  void IntoBag(BallBagCtl* ballBagCtl);
  /// Puts the ball at rest for a new shot: the body asleep without velocity or pending force,
  /// and the slowing timers and delayed cuts of the last shot forgotten, so every shot starts
  /// from the state a newly built ball has (replays and undo rebuild the table).
  void Rest();
  /// Empties the three contact lists.
  void ClearCollision();
  /// A shot starts: the contact lists are emptied.
  virtual void Event_Pow(const EventPayload& payload);
  /// Clears IsMove when the body is still fully at rest.
  void SetBallState_Stop();
  /// Slow enough to count as stopped (squared speed and spin at or below the stop limits).
  bool CheckStopCond() const;
  /// When stopped, asks for RgdSleep 0.1 s of simulation later.
  void CheckBallStop();
  /// Puts the body to sleep when the stop condition still holds.
  void RgdSleep();
  /// The speed cut: x0.4 at squared speed <= 0.5, x0.7 up to the limit, else nothing.
  void SpeedAttenuationCtl();
  /// The spin cut: x0.4 at spin <= 5, x0.7 up to the limit, else nothing.
  void RotateAttenuationCtl();

  /// Sound of a ball-ball contact for the two balls' squared speeds: collide_01 (hardest)
  /// to "collide_08" (softest).
  static SE CollideSound(double sqrSpeedA, double sqrSpeedB);
  /// Sound of a ball entering a pocket at squared speed `sqrSpeed`: "inpocket_01".."inpocket_07".
  static SE InPocketSound(double sqrSpeed);
  /// Seconds a ball entering a pocket at `speed` takes to reach the drop point.
  static double DropDuration(double speed);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const plat::Collision& collision) override;

 protected:
  /// Registers and removes the game's event handlers of this kind of ball.
  virtual void Subscribe();
  virtual void Unsubscribe();
  /// The ball's world position.
  plat::Vec3 Position() const;
  /// Moves the ball (body and transform) at once.
  void Teleport(plat::Vec3 pos);

 private:
  enum class Delayed { SpeedCut, RotateCut, Sleep };
  struct Pending {
    int64_t dueStep;
    Delayed what;
  };
  /// Schedules `what` after the fixed steps that make up `seconds`.
  void After(double seconds, Delayed what);
  void RunDue();
  /// One fixed step of a drop in progress (after the motion rules of that step).
  void StepDrop();

  /// A drop into a pocket: the slide from `from` to `to` over `steps` fixed steps, counted
  /// from the ball's step `base`, then the fall with the speed and spin it came with.
  struct Drop {
    int64_t base = 0;
    int64_t steps = 1;
    plat::Vec3 from, to, velocity, angularVelocity;
  };

  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // the calls RunDue runs now (kept, so a step allocates nothing)
  int64_t stepCount_ = 0;  // fixed steps this ball has run
  bool listening_ = false;
  bool dropping_ = false;  // sliding to a pocket's drop point
  bool inBag_ = false;
  Drop drop_;  // valid while dropping_
};
