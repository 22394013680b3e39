#pragma once
// One ring of the landing area: a zone that notices the cue ball, and its picture on the cloth.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "platform/render/Renderable.h"

class AreaCtl;

/// A ring of the landing area, a child of the area. Ring 0 is the innermost disc, rings 1 and 2
/// the bands around it. The ring's zone is a sphere around the area's centre; the cue ball is
/// inside while the two spheres overlap. The zone is checked on the table plane every fixed step
/// instead of through a physics trigger, so the landing area never touches the physics world
/// (the trajectory preview's world, which has no area, then steps exactly like the real one).
class AreaRingCtl : public plat::Renderable {
 public:
  /// The ring's zone: a sphere of `radius` around the area's centre, checked while `enabled`.
  struct Zone {
    double radius = 0;
    bool enabled = false;
  };

  /// Ring `index` with its colour at rest.
  explicit AreaRingCtl(int32_t index);

  /// 0 (innermost), 1, 2 (outermost).
  int32_t ringIndex = 0;
  std::weak_ptr<AreaCtl> areaCtl;
  /// Colour of the ring's picture.
  plat::Color ringImage;
  /// Opacity of the glow shown when the ring is scored, and of the second, softer glow.
  double highlightImage = 0;
  double highlightImage2 = 0;
  /// The ring's size: its outer diameter in world units (0 until first shown).
  double rect = 0;
  Zone sphereCollider;
  /// The ring colour at creation, restored when the cue ball leaves.
  plat::Color oldColor;
  std::vector<plat::Tween> twList;
  /// A target ball was pocketed in the current shot.
  bool isTargetBallDrop = false;
  /// The pulsing display is on, and its phase.
  bool openBreathingLamp = false;
  double breathingLampTime = 0;

  /// The colour a ring takes while the cue ball is in it.
  static plat::Color InColor(int ringIndex);
  /// The colour a ring shows at rest.
  static plat::Color RestColor(int ringIndex);

  /// Takes its size from the area's ring sizes (ring 2 also sizes the area itself).
  void UpdateSize();
  /// The cue ball entered: tween to the ring's colour over 0.2 s.
  void InAnimation();
  /// The cue ball left: back to `oldColor`, over 0.2 s when `animation`, else at once.
  void OutAnimation(bool animation);
  /// The glow fades in over 0.5 s; CancelLuminescence hides it at once.
  void Luminescence();
  void CancelLuminescence();
  /// Starts pulsing from phase 0; closing stops it and restores `oldColor`.
  void OpenBreathingLamp();
  void CloseBreathingLamp();
  /// The second glow to 0.6 over 0.5 s; dark: to 0 over 2 s (linear).
  void RingBrightAnimaiton();
  void RingDarkAnimaiton();

  /// The zone is on only in a shot that has legally pocketed a target ball; the pulse.
  void Update() override;
  /// Enter and leave notices for the cue ball.
  void FixedUpdate() override;
  /// Listens to AreaPlayEnd and TargetBallDrop while shown.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;

  void Event_TargetBallDrop(const EventPayload& payload);
  void Event_AreaPlayEnd(const EventPayload& payload);

 private:
  /// Radius of the ring's inner edge (0 for ring 0).
  double InnerRadius() const;
  void KillTweens();
  /// Tweens `ringImage` to `to` over `seconds`.
  void TweenColor(plat::Color to, double seconds);
  std::shared_ptr<AreaCtl> Area() const;

  bool inside_ = false;
  bool listening_ = false;
};
