#pragma once
// The cue: shot direction, aim line, ghost ball, incidence line, the drawn cue and the shot.
#include <cstdint>
#include <memory>
#include <string>

#include "aiming/PreviewAimingView.h"
#include "foundation/EventMgr.h"
#include "foundation/SE.h"
#include "platform/core/Math.h"
#include "tableplay/CueView.h"

namespace plat {
class Camera;
class GameObject;
class RectTransform;
}  // namespace plat

/// Aiming controller of the play screen (on "UI/GamePanel/ClubsCtl"). Owns the shot direction,
/// finds the ghost-ball point with a sphere cast, colours the aim by legality, turns drags and
/// taps into direction changes, places the cue image behind the cue ball and fires the shot.
/// The visuals (lines, ghost ball, cue image) are attached by AimingUI; every one of them is
/// optional, so the geometry runs the same without them. Table play reaches it as a CueView.
class ClubsCtl : public CueView {
 public:
  /// Resource path prefix of the cue images ("Prefabs/Clubs/" + cue id).
  static constexpr const char* kClubsPrefab = "Prefabs/Clubs/";
  /// The aim line's colour over a ball that may not be pocketed now.
  static constexpr plat::Color kIllegalLineColor{1, 0, 0, 0.3f};
  /// The scene's ClubsCtl, looked up once and cached; nullptr when absent.
  static ClubsCtl* Instance();

  /// One straight line of the aim (drawn by AimLineCtl).
  class Line {
   public:
    virtual ~Line() = default;
    /// Draws from start to end (pulled back before anything solid); fixedWidth -1: the width
    /// follows the length.
    virtual void SetPos(plat::Vec3 startPos, plat::Vec3 endPos, double fixedWidth) = 0;
    /// Shows or hides the line; hiding puts both points at the origin.
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetColors(plat::Color start, plat::Color end) = 0;
    /// Back to the colours the line was made with.
    virtual void ResetColors() = 0;
    /// Switches drawing off (replays) or on; the line keeps its points either way.
    virtual void SetRendererEnabled(bool on) = 0;
  };

  /// Current shot direction, a unit vector on the table plane.
  plat::Vec3 powDire{0, 0, 1};
  /// The ghost ball: where the cue ball's centre is when it first touches something.
  plat::Vec3 auxiliarySpherePos;
  bool auxiliarySphereShown = false;
  /// The ghost ball's colour: white for a legal aim, red for an illegal one.
  plat::Color auxiliarySphereColor = plat::Color::White();
  /// The last aim-line update ended on a ball (fine rotation while dragging).
  bool isAimBall = false;
  /// The last aim-line update ended on a ball that may not be pocketed now.
  bool aimIllegal = false;
  /// The spin point handed to the shot (written by the spin picker): offset of the strike from
  /// the ball's centre in world units, x across the shot, y up; (0, 0) is centred.
  plat::Vec2 aimingPoint;
  /// Replay look: lines and ghost ball are not drawn (positions are still computed).
  bool replayLook = false;

  /// Visuals (all optional). The main aim line and the incidence line.
  std::weak_ptr<Line> aimLineCtl;
  std::weak_ptr<Line> auxiliaryLine_incidence;
  /// Screen-space holder of the cue image: placed on the cue ball, turned to the shot.
  std::weak_ptr<plat::RectTransform> clubs;
  /// The holder's parent, which clips the cue to the table's rows (rails included): the cue
  /// lies over the table and never over the HUD's bands above and below it.
  std::weak_ptr<plat::RectTransform> clubsClip;
  /// Parent of the cue image, and the image of the current cue.
  std::weak_ptr<plat::GameObject> clubsContainer;
  std::weak_ptr<plat::GameObject> go_clubs;
  /// The ghost ball's world object.
  std::weak_ptr<plat::GameObject> auxiliary_sphere;
  /// Cue used while a replay plays back (the recorded player's cue); else the player's own.
  int32_t videoClubsID = 0;

  /// The play screen and the preview as the cue asks them (set by AimingUI).
  std::shared_ptr<AimingView> view = PreviewAimingView::Make();

  /// Layers the aiming casts look at: everything but triggers, the bed and the pocket tubes.
  static uint32_t AimLayerMask();
  /// `dir` turned by `angle` degrees about the world up axis.
  static plat::Vec3 RotateVer(plat::Vec3 dir, double angle);
  /// The strike sound for a truncated power: "hit_01" (softest) .. "hit_08".
  static SE HitSound(double power);
  /// Power truncated to hundredths the way the shot records it.
  static double TruncatePower(double powValue);
  /// Degrees the cue holder turns on screen (counter-clockwise) for a shot direction.
  static double ClubsAngle(plat::Vec3 dire);
  /// Degrees of yaw one drag poll turns the cue by: screen delta `dire`, touch at `touch`,
  /// cue holder at `holder` (screen pixels, y down), fine rotation when `aimBall`.
  static double DragYaw(plat::Vec3 dire, plat::Vec2 touch, plat::Vec2 holder, bool aimBall);

  /// Recomputes cue image, aim line, ghost ball and incidence line for powDire; false when
  /// there is no cue ball or the aim ends on a ball that is not a legal target.
  bool UpdateAimLine() override;
  /// Sets the direction (isPoint: toward that world point from the cue ball's centre), redraws
  /// the aim and, when it is legal, asks for a trajectory preview at half power.
  void SetPowDire(plat::Vec3 dire, bool isPoint) override;
  void ResetAimingPoint() override { aimingPoint = {0, 0}; }
  plat::Vec3 GhostBallPosition() const override { return auxiliarySpherePos; }
  plat::Vec3 GetPowDire() const { return powDire; }
  /// Fires the shot: an impulse at the strike point, then Pow with a PowParameter.
  void Pow(double powValue);
  /// The impulse of a shot along powDire at truncated power `p` with cue `clubsId` (flat).
  plat::Vec3 ShotImpulse(double p, int32_t clubsId) const;
  /// Where the cue strikes for the impulse: GetHitBallPoint lowered by 0.032.
  plat::Vec3 StrikePoint() const;
  /// The point on the cue ball the cue strikes, from the spin point.
  plat::Vec3 GetHitBallPoint() const;
  /// Places the cue holder on the screen point of `worldPos` and turns it to the shot; the
  /// clip around it is fitted to the table's rows through the same camera first.
  void UpdateClubs(plat::Vec3 worldPos);
  /// Vertical pivot of the cue holder: larger draws the cue further back (1.05 at rest).
  void SetClubsPivot(double y);
  /// Rebuilds the cue image for the player's current cue.
  void UpdateUI_ClubsSprite();
  void ShowAuxiliary_Sphere(plat::Vec3 pos);
  void HideAuxiliary_Sphere();
  /// Drag callback: `dire` is the screen movement since the last poll, `touch` the touch now.
  void TouchDragCall(plat::Vec3 dire, plat::Vec2 touch);
  /// Tap callback: the cue points from the ball's centre to the tapped table spot.
  void TouchClickCall(plat::Vec2 touch);
  /// Whether a touch at this screen point aims: the panel accepts input, the touch is on the
  /// table and not on a ball's companion object.
  bool IsAimingTouch(plat::Vec2 screen) const;
  /// A press on the table's touch area: the balls' companions under it hear of it through the
  /// game manager (the area lies over them); true when it aims (IsAimingTouch).
  bool AcceptsTouch(plat::Vec2 screen);
  /// Shows the controller and the main aim line.
  void ResetData();
  /// Shows or hides the cue, both lines and the ghost ball (hiding also hides the preview).
  void SetOperateUIActive(bool active);
  /// Switches the replay look on or off (see replayLook).
  void SetReplayLook(bool replay);

  /// Subscribes to ClearCheckpoint, Pow, AreaPlayEnd, UO_UseLengtheningLine, UO_SelectClubs.
  void Awake() override;
  /// Rebuilds the cue image each time the controller is shown.
  void OnEnable() override;
  /// Places the cue holder again when the camera shows its ball elsewhere on the screen (a
  /// window resized or turned fullscreen), so the cue stays on the ball without a new aim.
  void LateUpdate() override;
  void OnDestroy() override;
  void Event_ClearCheckpoint(const EventPayload& payload);
  void Event_Pow(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);
  void Event_UseLengtheningLine(const EventPayload& payload);
  void Event_SelectClubs(const EventPayload& payload);

 private:
  /// Fits clubsClip to the table's rows as `camera` shows them.
  void FitClubsClip(const plat::Camera& camera);
  /// The cue holder's screen position (pixels) and the world point it stands for, when placed.
  plat::Vec2 holderScreen_;
  plat::Vec3 holderWorld_;
  bool holderPlaced_ = false;
};
