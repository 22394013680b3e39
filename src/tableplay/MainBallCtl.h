#pragma once
// Controller of the cue ball: it passes through everything until it reaches the aimed
// ghost-ball point, where it is snapped exactly onto it and becomes solid.
#include <memory>

#include "tableplay/BallCtlBase.h"

/// The cue ball. The snap is checked every fixed step (not every frame) so that where the cue
/// ball becomes solid never depends on the frame rate.
class MainBallCtl : public BallCtlBase {
 public:
  /// Cue ball position when the current shot started.
  plat::Vec3 initialPos;
  /// The cue ball has reached its ghost-ball point in this shot (or was pocketed).
  bool IsCollision = false;
  /// The ghost-ball point of the current shot.
  plat::Vec3 auxiliarySpherePos;
  /// The cue ball reached the bottom of a pocket tube (set by the pocket bottom).
  bool IsIntoBag = false;
  /// Trail shown while the cue ball moves.
  std::weak_ptr<plat::GameObject> trailing;

  /// The cue ball's spin cap: the object balls' cap plus three times the cue's spin rating.
  void SetMaxRotate();
  /// Also the shot's start, ghost-ball point and pocket state, and the spin cap of today's cue.
  void ResetSimulationCopy() override;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  /// Shot start: contact lists emptied, start and ghost-ball point remembered, layer Hide.
  void Event_Pow(const EventPayload& payload) override;
  void Event_AllBallStop(const EventPayload& payload);
  void Event_SelectClubs(const EventPayload& payload);

 protected:
  /// Also AllBallStop and UO_SelectClubs, besides Pow.
  void Subscribe() override;
  void Unsubscribe() override;
};
