#pragma once
// The cue: shot direction, the ghost-ball point found by a sphere cast, and the shot itself.
#include <cstdint>
#include <string>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// Aiming controller of the play screen (on "UI/GamePanel/ClubsCtl"). The drawn cue, lines and
/// touch input come with the play screen; this holds what the shot needs: the direction, the
/// ghost-ball point (a plain position) and the strike.
class ClubsCtl : public plat::Component {
 public:
  static constexpr const char* kPath = "UI/GamePanel/ClubsCtl";
  /// The scene's ClubsCtl, looked up once and cached; nullptr when absent.
  static ClubsCtl* Instance();

  /// Current shot direction, a unit vector on the table plane.
  plat::Vec3 powDire{0, 0, 1};
  /// The ghost ball: where the cue ball's centre is when it first touches something.
  plat::Vec3 auxiliarySpherePos;
  bool auxiliarySphereShown = false;
  /// The last aim-line update ended on a ball (fine rotation while dragging).
  bool isAimBall = false;
  /// The last aim-line update ended on a ball that may not be pocketed now.
  bool aimIllegal = false;
  /// Stand-in for the spin control's spin point until that control exists: offset of the
  /// strike from the ball's centre in world units, x across the shot, y up; (0, 0) is centred.
  plat::Vec2 aimingPoint;

  /// Layers the aiming casts look at: everything but triggers, the bed and the pocket tubes.
  static uint32_t AimLayerMask();
  /// `dir` turned by `angle` degrees about the world up axis.
  static plat::Vec3 RotateVer(plat::Vec3 dir, double angle);
  /// The strike sound for a truncated power: "hit_01" (softest) .. "hit_08".
  static std::string HitSoundName(double power);
  /// Power truncated to hundredths the way the shot records it.
  static double TruncatePower(double powValue);

  /// Recomputes the ghost-ball point for powDire; false when there is no cue ball or the aim
  /// ends on a ball that is not a legal target (no trajectory preview then).
  bool UpdateAimLine();
  /// Sets the direction (isPoint: toward that world point from the cue ball's centre).
  void SetPowDire(plat::Vec3 dire, bool isPoint);
  plat::Vec3 GetPowDire() const { return powDire; }
  /// Fires the shot: an impulse at the strike point, then Pow with a PowParameter.
  void Pow(double powValue);
  /// The point on the cue ball the cue strikes, from the spin point.
  plat::Vec3 GetHitBallPoint() const;
  void ShowAuxiliary_Sphere(plat::Vec3 pos);
  void HideAuxiliary_Sphere();

  /// Subscribes to ClearCheckpoint, Pow, AreaPlayEnd and UO_UseLengtheningLine.
  void Awake() override;
  void OnDestroy() override;
  void Event_ClearCheckpoint(const EventPayload& payload);
  void Event_Pow(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);
  void Event_UseLengtheningLine(const EventPayload& payload);
};
